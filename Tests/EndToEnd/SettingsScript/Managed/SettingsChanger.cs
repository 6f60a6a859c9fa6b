using TamsoEngine;

// Prints the quality level the player started with, raises it and stores it; turns fog on in a
// known colour; colours the screen text; and puts Near and Far, two quads at the origin, into a
// LOD group of two levels with the second, Far, forced.
public class SettingsChanger : MonoBehaviour
{
    void Start()
    {
        print("Quality at start " + QualitySettings.GetQualityLevel() + " of " + QualitySettings.names.Length);
        QualitySettings.IncreaseLevel();
        PlayerPrefs.Save();
        print("Quality now " + QualitySettings.GetQualityLevel() + ", " + QualitySettings.names[QualitySettings.GetQualityLevel()]);

        RenderSettings.fogColor = new Color(1f, 0.5f, 0f, 1f);
        RenderSettings.fog = true;
        print("Fog " + RenderSettings.fog + " in " + RenderSettings.fogColor);

        GUIText label = GameObject.Find("Label").GetComponent<GUIText>();
        label.color = new Color(1f, 1f, 0f, 1f);

        Mesh quad = new Mesh();
        quad.vertices = new Vector3[] {
            new Vector3(-1f, -1f, 0f), new Vector3(1f, -1f, 0f), new Vector3(1f, 1f, 0f), new Vector3(-1f, 1f, 0f)
        };
        quad.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
        quad.RecalculateBounds();
        Renderer near = GameObject.Find("Near").GetComponent<Renderer>();
        Renderer far = GameObject.Find("Far").GetComponent<Renderer>();
        near.GetComponent<MeshFilter>().sharedMesh = quad;
        far.GetComponent<MeshFilter>().sharedMesh = quad;
        LODGroup group = GameObject.Find("Group").AddComponent<LODGroup>();
        group.SetLODS(new LOD[] { new LOD(0.5f, new Renderer[] { near }), new LOD(0.01f, new Renderer[] { far }) });
        group.ForceLOD(1);
        print("LOD group of " + group.lodCount + " levels, size " + group.size);
    }
}
