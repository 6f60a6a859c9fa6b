using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

// A tile map's shared settings: the cell size and arrangement, the draw order, one settings
// record per layer, and per tile id a prefab to clone and the tile's properties.
public class Kit2dTileGridData : ScriptableObject
{
    public const int DefaultLayerId = 1892887448;
    public const string DefaultLayerName = "Layer 0";

    public Object[] tilePrefabs = new Object[0];
    public Kit2dTileProperties[] tileProperties = new Kit2dTileProperties[0];
    public List<Kit2dTileLayerSettings> layerSettings = new List<Kit2dTileLayerSettings>();
    // In the map's local units; z is not used.
    public Vector3 tileSize = Vector3.Zero;
    // The lower-left corner of cell (0, 0) relative to where tile (0, 0) is drawn.
    public Vector3 tileOrigin = Vector3.Zero;
    public Kit2dTileLayout layout = Kit2dTileLayout.Square;
    public Kit2dTileDrawOrder drawOrder = Kit2dTileDrawOrder.RightUp;

    // A map without layer settings gets its default layer first.
    public int LayerCount()
    {
        EnsureLayers();
        return layerSettings.Count;
    }

    // A fresh copy on every call.
    public Kit2dTileLayerSettings[] LayerSettingsArray()
    {
        EnsureLayers();
        return layerSettings.ToArray();
    }

    void EnsureLayers()
    {
        if (layerSettings == null || layerSettings.Count == 0)
            CreateDefaultLayer();
    }

    public void CreateDefaultLayer()
    {
        Kit2dTileLayerSettings settings = new Kit2dTileLayerSettings();
        settings.name = DefaultLayerName;
        settings.id = DefaultLayerId;
        settings.depthStep = 0;
        layerSettings = new List<Kit2dTileLayerSettings> { settings };
    }

    public Kit2dTileProperties GetTileProperties(int tileId)
    {
        if (tileProperties == null || tileId < 0 || tileId >= tileProperties.Length)
            return null;
        return tileProperties[tileId];
    }

    // Leading entries are kept; every empty slot of a made or resized table gets a record.
    public Kit2dTileProperties[] ResizeTileProperties(int count)
    {
        bool changed = false;
        if (tileProperties == null)
        {
            tileProperties = new Kit2dTileProperties[count];
            changed = true;
        }
        else if (tileProperties.Length != count)
        {
            System.Array.Resize(ref tileProperties, count);
            changed = true;
        }
        if (changed)
        {
            for (int i = 0; i < tileProperties.Length; i++)
            {
                if (tileProperties[i] == null)
                    tileProperties[i] = new Kit2dTileProperties();
            }
        }
        return tileProperties;
    }

    // Leading entries are kept, new ones are none.
    public void ResizeTilePrefabs(int count)
    {
        if (tilePrefabs == null)
            tilePrefabs = new Object[count];
        else if (tilePrefabs.Length != count)
            System.Array.Resize(ref tilePrefabs, count);
    }

    // The tile-width fraction an odd row is shifted across.
    public void RowShift(out float x, out float y)
    {
        x = layout == Kit2dTileLayout.Staggered ? 0.5f : 0;
        y = 0;
    }

    public float RowShiftX()
    {
        float x, y;
        RowShift(out x, out y);
        return x;
    }

    public bool HasPrefab(int tileId)
    {
        return tilePrefabs != null && tileId >= 0 && tileId < tilePrefabs.Length && tilePrefabs[tileId] != null;
    }

    // HasPrefab of every id below the count, looked up once for a whole chunk.
    public bool[] PrefabFlags(int count)
    {
        bool[] flags = new bool[count];
        for (int i = 0; i < count; i++)
            flags[i] = HasPrefab(i);
        return flags;
    }
}
