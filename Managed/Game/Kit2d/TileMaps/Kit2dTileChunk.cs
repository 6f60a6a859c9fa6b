using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// One rectangle of a layer's tiles and the scene data made from them: its object, its render
// mesh, its collider and the collider's mesh. The tile array is empty, or holds one id per tile
// row-major from the bottom-left tile; -1 is no tile.
[Serializable]
public class Kit2dTileChunk
{
    public int[] tiles = new int[0];
    public GameObject gameObject;
    public Mesh mesh;
    public MeshCollider meshCollider;
    public Mesh colliderMesh;
    public bool dirty;

    public bool Dirty
    {
        get { return dirty; }
        set { dirty = value; }
    }

    public bool HasNoTiles()
    {
        return tiles == null || tiles.Length == 0;
    }

    public bool HasSceneData()
    {
        return gameObject != null || mesh != null || meshCollider != null || colliderMesh != null;
    }

    public void DestroySceneData(Kit2dTileGrid grid)
    {
        grid.ReleaseAsset(mesh);
        if (gameObject != null)
            Object.DestroyImmediate(gameObject);
        mesh = null;
        gameObject = null;
        DestroyColliderData(grid);
    }

    // A shared mesh the collider was given from elsewhere goes too.
    public void DestroyColliderData(Kit2dTileGrid grid)
    {
        grid.ReleaseAsset(colliderMesh);
        if (meshCollider != null)
        {
            Mesh shared = meshCollider.sharedMesh;
            if (shared != null && shared != colliderMesh)
                grid.ReleaseAsset(shared);
            Object.DestroyImmediate(meshCollider);
        }
        meshCollider = null;
        colliderMesh = null;
    }
}
