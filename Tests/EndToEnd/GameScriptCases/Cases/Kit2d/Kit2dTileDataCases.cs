using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The tile map's layers and chunks, the layer settings and the refresh's decisions.
    public static class Kit2dTileDataCases
    {
        public static IEnumerator Layers(CaseTable t)
        {
            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(128, 128, 32, Kit2dTileFixtures.Data(), null);
            t.Equal("an empty settings list gives one default layer", grid.layers.Length, 1);
            t.Equal("of the default id", grid.layers[0].id, 1892887448);
            t.Equal("whose step is 0", grid.gridData.layerSettings[0].depthStep, 0f);
            Kit2dTileLayer layer = grid.layers[0];
            t.Equal("a default map has 4 × 4 chunk slots", layer.Chunks.Length, 16);
            t.Equal("none with tiles", layer.CountFilledChunks(), 0);
            t.Equal("ReadTile gives -1", layer.ReadTile(70, 99), -1);
            t.True("a colour grid of the map's chunks", grid.colorGrid != null && grid.colorGrid.blockColumns == 4);

            layer.WriteTile(33, 0, 5);
            Kit2dTileChunk written = layer.ChunkAt(1, 0);
            t.Equal("WriteTile(33, 0, 5) gives chunk (1, 0) its 1024 tiles", written.tiles.Length, 1024);
            t.Equal("5 at offset 1", written.tiles[1], 5);
            t.Equal("-1 elsewhere", written.tiles[0], -1);
            t.True("only that chunk dirty", written.Dirty && !layer.ChunkAt(0, 0).Dirty);
            t.Equal("the others stay empty", layer.CountFilledChunks(), 1);
            t.Equal("reads back", layer.ReadTile(33, 0), 5);
            layer.WriteTile(33, 0, -1);
            layer.Compact();
            t.True("-1 over the only tile and Compact empties the chunk", written.HasNoTiles());

            t.Equal("100 tiles across 32-tile chunks: 4 columns", new Kit2dTileLayer(1, 100, 40, 32, 32).chunkColumns, 4);
            Kit2dTileLayer edge = new Kit2dTileLayer(1, 100, 40, 32, 32);
            edge.WriteTile(99, 39, 2);
            t.Equal("an edge chunk is full-sized", edge.ChunkAt(3, 1).tiles.Length, 1024);
            edge.WriteTile(0, 0, 3);
            edge.ResetDirty();
            edge.WriteTile(0, 0, -1);
            edge.CompactDirty();
            t.True("CompactDirty compacts the dirty chunk and leaves the clean one",
                   edge.ChunkAt(0, 0).HasNoTiles() && !edge.ChunkAt(3, 1).HasNoTiles());
            Kit2dTileFixtures.Destroy(grid);

            Kit2dTileGridData data = Kit2dTileFixtures.Data(10, 20);
            Kit2dTileGrid two = Kit2dTileFixtures.Grid(8, 8, 4, data, null);
            two.layers[1].WriteTile(2, 3, 7);
            data.layerSettings.Reverse();
            two.SyncLayers();
            t.Equal("reordered settings reorder the layers", two.layers[0].id, 20);
            t.Equal("each keeping its tiles", two.layers[0].ReadTile(2, 3), 7);
            data.layerSettings.RemoveAt(1);
            two.SyncLayers();
            t.True("a removed record drops its layer", two.layers.Length == 1 && two.layers[0].id == 20);
            data.layerSettings.Add(new Kit2dTileLayerSettings { name = "new", id = 30 });
            two.SyncLayers();
            t.True("a new record gets an empty layer", two.layers[1].id == 30 && two.layers[1].CountFilledChunks() == 0);
            t.True("LayerSettingsArray copies", data.LayerSettingsArray() != data.LayerSettingsArray());
            t.True("properties outside the table are none", data.GetTileProperties(0) == null && data.GetTileProperties(-1) == null);
            data.ResizeTileProperties(3);
            t.True("a resized table fills its slots", data.GetTileProperties(2) != null && data.GetTileProperties(2).name == "");
            Kit2dTileFixtures.Destroy(two);
            yield return null;
        }

        public static IEnumerator Refresh(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dTileFixtures.TileAtlas(2);
            Kit2dTileGrid noData = Kit2dTileFixtures.Grid(8, 8, 4, null, null);
            noData.atlas = atlas;
            noData.refreshStamp = 5;
            noData.Refresh();
            t.True("without a data asset a refresh resolves the atlas", noData.activeAtlas == atlas);
            t.True("and builds nothing", noData.layers == null && noData.meshRoot == null && noData.refreshStamp == 5);
            Object.DestroyImmediate(noData.gameObject);

            GameProbe.ClearLog();
            Kit2dTileGrid noAtlas = Kit2dTileFixtures.Grid(8, 8, 4, Kit2dTileFixtures.Data(1), null);
            noAtlas.layers[0].WriteTile(1, 1, 0);
            noAtlas.Refresh();
            t.True("a data asset without an atlas is logged", GameProbe.LogText().Contains("has no atlas to build from"));
            t.True("and builds nothing", noAtlas.meshRoot == null && noAtlas.layers[0].ChunkAt(0, 0).Dirty);
            Object.DestroyImmediate(noAtlas.gameObject);

            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(8, 8, 4, Kit2dTileFixtures.Data(1), atlas);
            grid.layers[0].WriteTile(1, 1, 1);
            grid.layers[0].WriteTile(2, 1, -5);
            grid.layers[0].WriteTile(3, 1, 2);
            grid.Refresh();
            Kit2dTileChunk chunk = grid.layers[0].ChunkAt(0, 0);
            t.Equal("negative ids and ids past the entries are skipped by the mesh", chunk.mesh.vertexCount, 4);
            t.Equal("and by the collider", chunk.colliderMesh.vertexCount, 8);
            t.True("the refresh clears the dirty flags", !chunk.Dirty);
            t.Equal("the prefab table follows the entries", grid.gridData.tilePrefabs.Length, 2);
            t.Equal("the stamp is the atlas's", grid.atlasStamp, 77);
            int stamp = grid.refreshStamp;
            grid.ClearMeshRoot();
            t.Equal("clearing the mesh root counts one up", grid.refreshStamp, stamp + 1);
            t.Equal("and leaves the root alone", grid.meshRoot.transform.childCount, 0);
            Kit2dTileFixtures.Destroy(grid);
            yield return null;
        }

        // A saved map woken in the player: rebuilt only when its atlas was rebuilt since, or when
        // it asks to be, with an error.
        public static IEnumerator Wake(CaseTable t)
        {
            Kit2dSpriteAtlas atlas = Kit2dTileFixtures.TileAtlas(2);
            int[] stamps = { 77, 76, 77 };
            bool[] onWake = { false, false, true };
            bool[] rebuilt = { false, true, true };
            for (int i = 0; i < stamps.Length; i++)
            {
                GameProbe.ClearLog();
                GameObject go = new GameObject("Saved map");
                go.SetActive(false);
                Kit2dTileGrid grid = go.AddComponent<Kit2dTileGrid>();
                grid.width = grid.height = grid.chunkWidth = grid.chunkHeight = 4;
                grid.gridData = Kit2dTileFixtures.Data(1);
                grid.atlas = atlas;
                grid.atlasStamp = stamps[i];
                grid.rebuildOnWake = onWake[i];
                go.SetActive(true);
                string name = "stamp " + stamps[i] + (onWake[i] ? " rebuilt on wake" : "");
                t.Equal(name + ": refreshed", grid.meshRoot != null, rebuilt[i]);
                t.Equal(name + ": logged", GameProbe.LogText().Contains("is rebuilt on wake"), onWake[i]);
                if (grid.meshRoot != null)
                    Object.DestroyImmediate(grid.meshRoot);
                Object.DestroyImmediate(go);
            }
            Object.DestroyImmediate(atlas.gameObject);
            yield return null;
        }
    }
}
