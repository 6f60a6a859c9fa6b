using TamsoEngine;

// Reports on the saved tile map the scene loads: its layers' settings from the data asset, the
// tiles it reads back, its chunk objects with their colliders and the painted corner, then where
// the sphere dropped on it is every 30 frames.
public class TileMapProbe : MonoBehaviour
{
    public Kit2dTileGrid map;
    public Rigidbody ball;
    int frames;

    void Start()
    {
        string layers = "";
        foreach (Kit2dTileLayerSettings settings in map.gridData.LayerSettingsArray())
            layers += " " + settings.name + " " + settings.id;
        Debug.LogMessage("tile map layers" + layers);
        string rows = "";
        foreach (Kit2dTileLayer layer in map.layers)
        {
            for (int y = 0; y < map.height; y++)
            {
                rows += " ";
                for (int x = 0; x < map.width; x++)
                    rows += (x > 0 ? "," : "") + layer.ReadTile(x, y);
            }
        }
        Debug.LogMessage("tile map rows" + rows);
        int colliders = 0;
        foreach (MeshCollider collider in map.meshRoot.GetComponentsInHierarchy<MeshCollider>())
            colliders += collider.sharedMesh != null ? 1 : 0;
        Debug.LogMessage("tile map chunks " + map.layers[0].CountFilledChunks() + " and " + map.layers[1].CountFilledChunks()
                         + ", colliders " + colliders);
        Color corner = map.colorGrid.ReadVertexColor(4, 2);
        Debug.LogMessage("tile map corner " + corner.r.ToString("F2") + " " + corner.g.ToString("F2") + " " + corner.b.ToString("F2"));
    }

    void Update()
    {
        if (++frames % 30 == 0)
            Debug.LogMessage("sphere at " + ball.position.x.ToString("F1") + ", " + ball.position.y.ToString("F1"));
    }
}
