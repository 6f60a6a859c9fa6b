using TamsoEngine;
using Object = TamsoEngine.Object;

// The tree a tile map draws through: a top-level mesh root, one object per layer under it and one
// per chunk with tiles under its layer, stacked in depth and walked in the map's draw order; and
// the prefab instances of a chunk's prefab tiles.
public static class Kit2dTileSceneSync
{
    public const string MeshRootSuffix = " Tile Meshes";
    public const string ChunkPrefix = "Chunk ";
    public const char Separator = '_';
    public const float ChunkDepthStep = 0.000001f;

    // Start, end (exclusive) and step of the inner x walk and the outer y walk.
    public struct Walk
    {
        public int x0, x1, dx, y0, y1, dy;
    }

    public static Walk DrawOrderWalk(Kit2dTileDrawOrder order, int nx, int ny)
    {
        Walk w = new Walk { x0 = 0, x1 = nx, dx = 1, y0 = 0, y1 = ny, dy = 1 };
        switch (order)
        {
            case Kit2dTileDrawOrder.RightUp:
                break;
            case Kit2dTileDrawOrder.RightDown:
                w.y0 = ny - 1; w.y1 = -1; w.dy = -1;
                break;
            case Kit2dTileDrawOrder.LeftUp:
                w.x0 = nx - 1; w.x1 = -1; w.dx = -1;
                break;
            case Kit2dTileDrawOrder.LeftDown:
                w.x0 = nx - 1; w.x1 = -1; w.dx = -1;
                w.y0 = ny - 1; w.y1 = -1; w.dy = -1;
                break;
            default:
                Debug.LogErrorMessage("Tile map draw order " + (int)order + " is unknown; tiles are laid right and up");
                break;
        }
        return w;
    }

    public static Vector3 ChunkOffset(Kit2dTileGrid grid, int x, int y)
    {
        Vector3 size = grid.gridData.tileSize;
        return new Vector3(size.x * x, size.y * y, 0);
    }

    public static void SyncSceneObjects(Kit2dTileGrid grid, bool editing)
    {
        if (grid.meshRoot == null)
            grid.meshRoot = new GameObject(grid.name + MeshRootSuffix);
        grid.meshRoot.transform.position = grid.transform.position;
        Kit2dTileLayerSettings[] settings = grid.gridData.LayerSettingsArray();
        float z = 0;
        for (int i = 0; i < grid.layers.Length; i++)
        {
            if (i > 0)
                z -= settings[i].depthStep;
            SyncLayer(grid, grid.layers[i], settings[i], z, editing);
        }
    }

    static void SyncLayer(Kit2dTileGrid grid, Kit2dTileLayer layer, Kit2dTileLayerSettings settings, float z, bool editing)
    {
        bool noChunks = layer.HasNoChunks();
        if (noChunks && layer.gameObject != null)
        {
            Object.DestroyImmediate(layer.gameObject);
            layer.gameObject = null;
        }
        else if (!noChunks && layer.gameObject == null)
        {
            layer.gameObject = new GameObject("");
            layer.gameObject.transform.parent = grid.meshRoot.transform;
        }
        if (layer.gameObject != null)
        {
            if (!editing && !layer.gameObject.activeSelf)
                layer.gameObject.SetActive(true);
            layer.gameObject.name = settings.name;
            Place(layer.gameObject, new Vector3(0, 0, z), settings.engineLayer);
        }
        if (noChunks)
            return;
        Walk w = DrawOrderWalk(grid.gridData.drawOrder, layer.chunkColumns, layer.chunkRows);
        float depth = 0;
        for (int cy = w.y0; cy != w.y1; cy += w.dy)
        {
            for (int cx = w.x0; cx != w.x1; cx += w.dx)
            {
                SyncChunk(grid, layer, cx, cy, depth, settings.engineLayer, editing);
                depth -= ChunkDepthStep;
            }
        }
    }

    static void SyncChunk(Kit2dTileGrid grid, Kit2dTileLayer layer, int cx, int cy, float depth, int engineLayer, bool editing)
    {
        Kit2dTileChunk chunk = layer.ChunkAt(cx, cy);
        if (chunk.HasNoTiles())
        {
            if (chunk.HasSceneData())
                chunk.DestroySceneData(grid);
        }
        else if (chunk.gameObject == null)
        {
            CreateChunkObject(grid, layer, chunk, cx, cy);
        }
        if (chunk.gameObject == null)
            return;
        Vector3 offset = ChunkOffset(grid, cx * layer.chunkWidth, cy * layer.chunkHeight);
        Place(chunk.gameObject, offset + new Vector3(0, 0, depth), engineLayer);
        if (editing && chunk.colliderMesh != null)
            chunk.DestroyColliderData(grid);
    }

    static void CreateChunkObject(Kit2dTileGrid grid, Kit2dTileLayer layer, Kit2dTileChunk chunk, int cx, int cy)
    {
        GameObject go = new GameObject(ChunkPrefix + cy + Separator + cx);
        go.transform.parent = layer.gameObject.transform;
        MeshFilter filter = go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        MeshCollider meshCollider = go.AddComponent<MeshCollider>();
        chunk.gameObject = go;
        chunk.mesh = grid.CreateMesh();
        filter.mesh = chunk.mesh;
        chunk.meshCollider = meshCollider;
        meshCollider.sharedMesh = null;
        chunk.colliderMesh = null;
    }

    static void Place(GameObject go, Vector3 localPosition, int engineLayer)
    {
        Transform t = go.transform;
        t.localPosition = localPosition;
        t.localRotation = Quaternion.Identity;
        t.localScale = Vector3.One;
        go.layer = engineLayer;
    }

    // Outside editing, after the bakers: the instances of every chunk that changed, its old ones
    // removed first; a full rebuild has removed them all already and spawns every chunk's.
    public static void SpawnPrefabs(Kit2dTileGrid grid, bool rebuildAll)
    {
        Kit2dTileLayerSettings[] settings = grid.gridData.LayerSettingsArray();
        for (int i = 0; i < grid.layers.Length; i++)
        {
            Kit2dTileLayer layer = grid.layers[i];
            if (layer.HasNoChunks() || settings[i].hiddenInPlay)
                continue;
            for (int cy = 0; cy < layer.chunkRows; cy++)
            {
                for (int cx = 0; cx < layer.chunkColumns; cx++)
                {
                    Kit2dTileChunk chunk = layer.ChunkAt(cx, cy);
                    if (chunk.HasNoTiles() || !(rebuildAll || Kit2dTileMeshBaker.ChunkChanged(grid, chunk, cx, cy)))
                        continue;
                    if (!rebuildAll && chunk.gameObject != null)
                        Kit2dTileGrid.ClearChildren(chunk.gameObject);
                    SpawnChunkPrefabs(grid, chunk, cx * layer.chunkWidth, cy * layer.chunkHeight);
                }
            }
        }
    }

    // Clones are numbered from 1 per tile id, anew in every chunk.
    public static void SpawnChunkPrefabs(Kit2dTileGrid grid, Kit2dTileChunk chunk, int baseX, int baseY)
    {
        Kit2dTileGridData data = grid.gridData;
        Object[] prefabs = data.tilePrefabs;
        int[] counts = new int[prefabs.Length];
        bool[] prefabTiles = data.PrefabFlags(prefabs.Length);
        Vector3 size = data.tileSize;
        float shift = data.RowShiftX();
        int chunkWidth = grid.chunkWidth;
        for (int y = 0; y < grid.chunkHeight; y++)
        {
            for (int x = 0; x < chunkWidth; x++)
            {
                int id = chunk.tiles[y * chunkWidth + x];
                if (id < 0 || id >= prefabs.Length || !prefabTiles[id])
                    continue;
                counts[id]++;
                GameObject clone = Object.CloneObject(prefabs[id], Vector3.Zero, Quaternion.Identity) as GameObject;
                if (clone == null)
                    continue;
                clone.name = prefabs[id].name + Separator + counts[id];
                clone.transform.parent = chunk.gameObject.transform;
                float s = ((baseY + y) & 1) * shift;
                Place(clone, new Vector3(size.x * (x + s), size.y * y, 0), clone.layer);
            }
        }
    }
}
