using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

// A large grid of atlas sprites drawn as a few chunk meshes. The tile ids live in chunked layers;
// a refresh turns the changed chunks into scene objects with baked meshes, welded mesh colliders
// and prefab instances. A saved map is rebuilt on wake only when its atlas was rebuilt since.
public partial class Kit2dTileGrid : MonoBehaviour, Kit2dAtlasConsumer
{
    const int EditorPlatform = 0;
    const int EditorPlatformOther = 7;

    // Kept with the map; nothing reads it at run time.
    public string label = "";
    public Kit2dTileGridData gridData;
    public GameObject meshRoot;
    public Kit2dSpriteAtlas atlas;
    public Kit2dSpriteAtlas activeAtlas;
    public Kit2dTileLayer[] layers;
    public Kit2dTileColorGrid colorGrid;
    // Kept for tools; nothing reads it at run time.
    public Kit2dTileIdBuffer toolSelection;
    public int atlasStamp;
    public int width = 128;
    public int height = 128;
    public int chunkWidth = 32;
    public int chunkHeight = 32;
    public int refreshStamp;
    public bool rebuildOnWake;
    public bool computeNormals;
    Kit2dTileMeshBuffers meshBuffers;

    public Kit2dSpriteAtlas Atlas
    {
        get { return atlas; }
        set
        {
            atlas = value;
            activeAtlas = null;
            if (atlas != null)
                activeAtlas = atlas.ResolveVariant();
        }
    }

    public bool RebuildOnWake
    {
        get { return rebuildOnWake; }
    }

    public Kit2dTileLayer[] Layers
    {
        get { return layers; }
        set { layers = value; }
    }

    public Kit2dTileColorGrid ColorGrid
    {
        get { return colorGrid; }
        set { colorGrid = value; }
    }

    public Kit2dSpriteAtlas ResolveActiveAtlas()
    {
        if (activeAtlas == null && atlas != null)
            activeAtlas = atlas.ResolveVariant();
        return activeAtlas;
    }

    void Awake()
    {
        if (atlas != null)
            activeAtlas = atlas.ResolveVariant();
        bool keyMatches = activeAtlas == null || activeAtlas.buildStamp == atlasStamp;
        int platform = (int)Application.platform;
        if (platform == EditorPlatform || platform == EditorPlatformOther)
        {
            if (Application.isPlaying && rebuildOnWake)
                RefreshAll();
            else if (!keyMatches)
                RefreshAll();
            return;
        }
        if (rebuildOnWake)
        {
            Debug.LogErrorMessage("Tile map " + name + " is rebuilt on wake; save it built instead", this);
            RefreshAll();
        }
        else if (!keyMatches)
        {
            RefreshAll();
        }
    }

    public void Refresh()
    {
        Refresh(Kit2dTileBuildFlags.None);
    }

    public void RefreshAll()
    {
        Refresh(Kit2dTileBuildFlags.RebuildAll);
    }

    public void Rebuild()
    {
        Refresh(Kit2dTileBuildFlags.RebuildAll);
    }

    public bool IsUsingAtlas(Kit2dSpriteAtlas a)
    {
        return a == atlas || a == activeAtlas;
    }

    // Rebuilds what changed since the last refresh, or everything with RebuildAll. A map with a
    // data asset but no atlas has nothing to draw from: logged, and nothing is built.
    public void Refresh(Kit2dTileBuildFlags flags)
    {
        if (atlas != null)
            activeAtlas = atlas.ResolveVariant();
        if (gridData == null)
            return;
        if (activeAtlas == null)
        {
            Debug.LogErrorMessage("Tile map " + name + " has no atlas to build from", this);
            return;
        }
        gridData.ResizeTilePrefabs(activeAtlas.EntryCount());
        SyncLayers();
        activeAtlas.AssignMaterialSlots();
        bool editing = (flags & Kit2dTileBuildFlags.Editing) != 0;
        bool rebuildAll = (flags & Kit2dTileBuildFlags.RebuildAll) != 0 || activeAtlas.buildStamp != atlasStamp;
        if (rebuildAll)
            ClearPrefabInstances();
        Kit2dTileSceneSync.SyncSceneObjects(this, editing);
        Kit2dTileMeshBaker.BakeRenderMeshes(this, editing, rebuildAll);
        if (!editing)
        {
            Kit2dTileCollisionBaker.BakeColliders(this, rebuildAll);
            Kit2dTileSceneSync.SpawnPrefabs(this, rebuildAll);
        }
        foreach (Kit2dTileLayer layer in layers)
            layer.ResetDirty();
        if (colorGrid != null)
            colorGrid.ResetDirty();
        refreshStamp = Random.Range(0, int.MaxValue);
        atlasStamp = activeAtlas.buildStamp;
    }

    // The layer array in step with the settings: each record keeps the layer of its id, a record
    // without one gets a new layer, layers without a record are dropped.
    public void SyncLayers()
    {
        Kit2dTileLayerSettings[] settings = gridData.LayerSettingsArray();
        Kit2dTileLayer[] synced = new Kit2dTileLayer[settings.Length];
        for (int i = 0; i < settings.Length; i++)
        {
            synced[i] = layers != null ? FindLayer(settings[i].id) : null;
            if (synced[i] == null)
                synced[i] = new Kit2dTileLayer(settings[i].id, width, height, chunkWidth, chunkHeight);
        }
        layers = synced;
        if (colorGrid == null)
            colorGrid = new Kit2dTileColorGrid(width, height, chunkWidth, chunkHeight);
    }

    Kit2dTileLayer FindLayer(int id)
    {
        foreach (Kit2dTileLayer layer in layers)
        {
            if (layer != null && layer.id == id)
                return layer;
        }
        return null;
    }

    // The arrays the mesh baker writes a chunk into, kept between bakes.
    public Kit2dTileMeshBuffers MeshBuffers()
    {
        if (meshBuffers == null)
            meshBuffers = new Kit2dTileMeshBuffers();
        return meshBuffers;
    }

    // Every mesh of the map is made here.
    public Mesh CreateMesh()
    {
        return new Mesh();
    }

    // Every mesh of the map is released here.
    public void ReleaseAsset(Object asset)
    {
        if (asset != null)
            DestroyImmediate(asset);
    }

    public void NoteAssetChanged(Object asset)
    {
    }

    // The direct children of every chunk object: the prefab instances.
    public void ClearPrefabInstances()
    {
        if (layers == null)
            return;
        foreach (Kit2dTileLayer layer in layers)
        {
            if (layer.HasNoChunks())
                continue;
            foreach (Kit2dTileChunk chunk in layer.Chunks)
            {
                if (chunk.gameObject != null)
                    ClearChildren(chunk.gameObject);
            }
        }
    }

    public static void ClearChildren(GameObject go)
    {
        Transform parent = go.transform;
        List<Transform> children = new List<Transform>(parent.childCount);
        for (int i = 0; i < parent.childCount; i++)
            children.Add(parent.GetChild(i));
        foreach (Transform child in children)
            DestroyImmediate(child.gameObject);
    }

    // Everything under the mesh root, deepest last-made first, with the meshes it holds.
    public void ClearMeshRoot()
    {
        if (meshRoot == null)
            return;
        List<Transform> walked = new List<Transform> { meshRoot.transform };
        for (int i = 0; i < walked.Count; i++)
        {
            for (int c = 0; c < walked[i].childCount; c++)
                walked.Add(walked[i].GetChild(c));
        }
        for (int i = walked.Count - 1; i >= 1; i--)
        {
            GameObject go = walked[i].gameObject;
            MeshFilter filter = go.GetComponent<MeshFilter>();
            if (filter != null)
            {
                Mesh shared = filter.sharedMesh;
                filter.sharedMesh = null;
                ReleaseAsset(shared);
            }
            MeshCollider meshCollider = go.GetComponent<MeshCollider>();
            if (meshCollider != null)
            {
                Mesh shared = meshCollider.sharedMesh;
                meshCollider.sharedMesh = null;
                ReleaseAsset(shared);
            }
            DestroyImmediate(go);
        }
        refreshStamp++;
    }
}
