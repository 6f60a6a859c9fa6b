using TamsoEngine;

// Puts a terrain of the asset into the scene, then prints the active terrain and the ground
// height under a point three quarters along the ramp.
public class TerrainProbe : MonoBehaviour
{
    public TerrainData data;

    void Awake()
    {
        GameObject holder = new GameObject("Ramp Terrain");
        Terrain terrain = holder.AddComponent(typeof(Terrain)) as Terrain;
        terrain.terrainData = data;
        // Enabled again with its asset, so that the asset lists it among its users.
        terrain.enabled = false;
        terrain.enabled = true;
    }

    void Start()
    {
        Terrain terrain = Terrain.activeTerrain;
        print("Active terrain: " + (terrain != null ? terrain.gameObject.name : "none"));
        if (terrain != null)
            print("Sampled height: " + terrain.SampleHeight(new Vector3(48.0f, 0.0f, 32.0f)).ToString("F2"));
    }
}
