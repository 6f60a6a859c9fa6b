using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The tile map's tree of layer and chunk objects, their depths and the prefab tiles.
    public static class Kit2dTileSceneCases
    {
        public static IEnumerator Objects(CaseTable t)
        {
            Kit2dTileGridData data = Kit2dTileFixtures.Data(1, 2, 3);
            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(4, 4, 2, data, Kit2dTileFixtures.TileAtlas(1));
            grid.transform.position = new Vector3(3, 4, 5);
            grid.gridData.drawOrder = Kit2dTileDrawOrder.RightDown;
            for (int y = 0; y < 4; y++)
            {
                for (int x = 0; x < 4; x++)
                    grid.layers[0].WriteTile(x, y, 0);
            }
            grid.layers[2].WriteTile(0, 0, 0);
            grid.Refresh();
            t.Exact("the mesh root takes the map's position", grid.meshRoot.transform.position, new Vector3(3, 4, 5));
            t.Text("and is named after it", grid.meshRoot.name, "Tiles Tile Meshes");
            float[] depths = { 0, -0.1f, -0.2f };
            for (int i = 0; i < 3; i++)
                t.Near("layer " + i + " depth", grid.layers[i].gameObject.transform.localPosition.z, depths[i], 4);
            t.Text("a layer object takes its settings' name", grid.layers[1].gameObject.name, "Layer 2");
            t.True("a layer without tiles has no chunk objects", grid.layers[1].ChunkAt(0, 0).gameObject == null);
            int[,] walk = { { 0, 1 }, { 1, 1 }, { 0, 0 }, { 1, 0 } };
            for (int k = 0; k < 4; k++)
            {
                GameObject go = grid.layers[0].ChunkAt(walk[k, 0], walk[k, 1]).gameObject;
                t.Near("RightDown walks chunk (" + walk[k, 0] + ", " + walk[k, 1] + ") as number " + k,
                       go.transform.localPosition, new Vector3(walk[k, 0] * 2, walk[k, 1] * 2, -0.000001f * k), 1e-9f);
            }
            Kit2dTileChunk chunk = grid.layers[0].ChunkAt(1, 0);
            t.Text("a chunk is named by its row and column", chunk.gameObject.name, "Chunk 0_1");
            t.True("a chunk object has a filter, a renderer and a collider",
                   chunk.gameObject.GetComponent<MeshFilter>() != null && chunk.gameObject.renderer != null && chunk.meshCollider != null);

            for (int y = 0; y < 4; y++)
            {
                for (int x = 0; x < 4; x++)
                    grid.layers[0].WriteTile(x, y, -1);
            }
            grid.layers[0].Compact();
            Mesh mesh = chunk.mesh;
            grid.Refresh();
            t.True("a layer whose chunks emptied loses its chunk objects", chunk.gameObject == null && chunk.meshCollider == null);
            t.True("and their meshes", mesh == null && chunk.mesh == null);
            t.True("and keeps its layer object", grid.layers[0].gameObject != null);

            GameProbe.ClearLog();
            Kit2dTileSceneSync.Walk w = Kit2dTileSceneSync.DrawOrderWalk((Kit2dTileDrawOrder)7, 3, 2);
            t.True("an unknown draw order walks right and up", w.x0 == 0 && w.x1 == 3 && w.dx == 1 && w.y0 == 0 && w.y1 == 2 && w.dy == 1);
            t.True("and is logged", GameProbe.LogText().Contains("draw order 7 is unknown"));
            w = Kit2dTileSceneSync.DrawOrderWalk(Kit2dTileDrawOrder.LeftUp, 3, 2);
            t.True("LeftUp walks x down", w.x0 == 2 && w.x1 == -1 && w.dx == -1 && w.y0 == 0 && w.dy == 1);

            grid.layers[2].WriteTile(1, 1, 0);
            grid.Refresh(Kit2dTileBuildFlags.Editing);
            t.True("editing removes the collision meshes", grid.layers[2].ChunkAt(0, 0).colliderMesh == null);
            Kit2dTileFixtures.Destroy(grid);
            yield return null;
        }

        public static IEnumerator Prefabs(CaseTable t)
        {
            GameObject rock = new GameObject("Rock");
            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(8, 4, 4, Kit2dTileFixtures.Data(1), Kit2dTileFixtures.TileAtlas(2));
            grid.gridData.tilePrefabs = new Object[] { null, rock };
            grid.gridData.layout = Kit2dTileLayout.Staggered;
            grid.gridData.tileSize = new Vector3(2, 1, 0);
            Kit2dTileLayer layer = grid.layers[0];
            layer.WriteTile(0, 0, 1);
            layer.WriteTile(1, 1, 1);
            layer.WriteTile(5, 0, 1);
            grid.Refresh();
            Transform first = layer.ChunkAt(0, 0).gameObject.transform, second = layer.ChunkAt(1, 0).gameObject.transform;
            t.Equal("two prefab tiles of a chunk, two clones", first.childCount, 2);
            t.Text("numbered 1", first.GetChild(0).name, "Rock_1");
            t.Text("and 2", first.GetChild(1).name, "Rock_2");
            t.Text("the next chunk's starts at 1", second.GetChild(0).name, "Rock_1");
            t.Exact("an even-row clone sits at its cell", first.GetChild(0).localPosition, Vector3.Zero);
            t.Exact("an odd-row clone half a tile further right", first.GetChild(1).localPosition, new Vector3(3, 1, 0));
            t.Equal("a chunk of only prefab tiles gets an empty mesh", layer.ChunkAt(1, 0).mesh.vertexCount, 0);
            t.True("and no collider of them", layer.ChunkAt(1, 0).meshCollider == null);

            layer.WriteTile(6, 1, 1);
            grid.Refresh();
            t.Equal("an incremental refresh replaces the clones of the chunk it rebakes", second.childCount, 2);
            t.Equal("and leaves the others'", first.childCount, 2);
            grid.RefreshAll();
            t.True("a full rebuild replaces all", first.childCount == 2 && second.childCount == 2);
            grid.Refresh(Kit2dTileBuildFlags.Editing | Kit2dTileBuildFlags.RebuildAll);
            t.Equal("editing draws the prefab tiles as sprites", layer.ChunkAt(1, 0).mesh.vertexCount, 8);
            Kit2dTileFixtures.Destroy(grid);
            Object.DestroyImmediate(rock);
            yield return null;
        }
    }
}
