using TamsoEngine;

// Fills the level in through the rendering calls: a 2 x 2 quad of the white material tinted red
// by a property block; a 3 x 3 quad of red, green, blue and white corners cut into two submeshes
// of one triangle each; the sign's text; and the picture's pixel inset. Prints what it built and
// the screen's values.
public class QuadBuilder : MonoBehaviour
{
    static Mesh Quad(string name, float half)
    {
        Mesh mesh = new Mesh();
        mesh.name = name;
        mesh.vertices = new Vector3[] {
            new Vector3(-half, -half, 0f), new Vector3(half, -half, 0f), new Vector3(half, half, 0f), new Vector3(-half, half, 0f)
        };
        mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
        return mesh;
    }

    void Start()
    {
        Mesh tinted = Quad("Tinted Quad", 1f);
        tinted.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
        tinted.RecalculateBounds();
        GameObject.Find("Tinted").GetComponent<MeshFilter>().sharedMesh = tinted;
        MaterialPropertyBlock block = new MaterialPropertyBlock();
        block.AddColor("_Color", Color.Red);
        Renderer tintedRenderer = GameObject.Find("Tinted").GetComponent<Renderer>();
        tintedRenderer.SetPropertyBlock(block);

        Mesh coloured = Quad("Coloured Quad", 1.5f);
        coloured.colors32 = new Color32[] {
            new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255), new Color32(0, 0, 255, 255), new Color32(255, 255, 255, 255)
        };
        coloured.subMeshCount = 2;
        coloured.SetTriangles(new int[] { 0, 2, 1 }, 0);
        coloured.SetTriangles(new int[] { 0, 3, 2 }, 1);
        coloured.RecalculateBounds();
        GameObject.Find("Coloured").GetComponent<MeshFilter>().mesh = coloured;

        GameObject.Find("Sign").GetComponent<TextMesh>().text = "MAZE";
        GameObject.Find("Picture").GetComponent<GUITexture>().pixelInset = new Rect(20f, 20f, 64f, 64f);

        print("Quad built: " + tinted.vertexCount + " vertices, bounds " + tinted.bounds.Size + ", material " +
              tintedRenderer.sharedMaterial.name);
        print("Coloured quad: " + coloured.subMeshCount + " submeshes, " + coloured.colors32.Length + " colours");
        Resolution current = Screen.currentResolution;
        print("Screen: " + Screen.width + " x " + Screen.height + ", " + current.refreshRate + " Hz, dpi " + Screen.dpi +
              ", orientation " + Screen.orientation + ", " + Screen.resolutions.Length + " modes");
    }
}
