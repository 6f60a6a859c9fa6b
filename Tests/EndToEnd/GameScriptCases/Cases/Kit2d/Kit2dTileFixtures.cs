using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Tile maps built in code for the tile tables: unit tiles of an atlas of quads, a data asset
    // of that tile size and a map woken without an atlas, so that it does nothing until refreshed.
    public static class Kit2dTileFixtures
    {
        // Unit quads "t0", "t1", ... centred on their cell corner, with unit box colliders.
        public static Kit2dSpriteAtlas TileAtlas(int count, params Material[] materials)
        {
            Kit2dSpriteEntry[] entries = new Kit2dSpriteEntry[count];
            for (int i = 0; i < count; i++)
                entries[i] = Kit2dFixtures.Quad("t" + i, 1, 1);
            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(entries, materials.Length > 0 ? materials : new[] { Kit2dFixtures.NewMaterial("Tiles") });
            atlas.buildStamp = 77;
            return atlas;
        }

        public static Kit2dTileGridData Data(params int[] layerIds)
        {
            Kit2dTileGridData data = ScriptableObject.CreateInstance<Kit2dTileGridData>();
            data.tileSize = new Vector3(1, 1, 0);
            foreach (int id in layerIds)
                data.layerSettings.Add(new Kit2dTileLayerSettings { name = "Layer " + id, id = id });
            return data;
        }

        public static Kit2dTileGrid Grid(int width, int height, int chunk, Kit2dTileGridData data, Kit2dSpriteAtlas atlas)
        {
            GameObject go = new GameObject("Tiles");
            Kit2dTileGrid grid = go.AddComponent<Kit2dTileGrid>();
            grid.width = width;
            grid.height = height;
            grid.chunkWidth = chunk;
            grid.chunkHeight = chunk;
            grid.gridData = data;
            grid.Atlas = atlas;
            if (data != null)
                grid.SyncLayers();
            return grid;
        }

        // The map, its tree and its atlas.
        public static void Destroy(Kit2dTileGrid grid)
        {
            if (grid.meshRoot != null)
            {
                grid.ClearMeshRoot();
                Object.DestroyImmediate(grid.meshRoot);
            }
            if (grid.atlas != null)
                Object.DestroyImmediate(grid.atlas.gameObject);
            Object.DestroyImmediate(grid.gameObject);
        }
    }
}
