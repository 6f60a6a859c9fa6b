using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The tile map's render mesh and collision mesh of a chunk, on small hand-made chunks.
    public static class Kit2dTileBakerCases
    {
        static Kit2dTileGrid FullChunk(Kit2dTileDrawOrder order)
        {
            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(2, 2, 2, Kit2dTileFixtures.Data(1), Kit2dTileFixtures.TileAtlas(4));
            grid.gridData.drawOrder = order;
            for (int i = 0; i < 4; i++)
                grid.layers[0].WriteTile(i % 2, i / 2, i);
            grid.Refresh();
            return grid;
        }

        public static IEnumerator RenderMesh(CaseTable t)
        {
            Kit2dTileGrid grid = FullChunk(Kit2dTileDrawOrder.RightUp);
            Mesh mesh = grid.layers[0].ChunkAt(0, 0).mesh;
            t.Equal("four tiles, four quads", mesh.vertexCount, 16);
            t.Exact("RightUp lays local (0, 0) first", mesh.vertices[0], new Vector3(-0.5f, -0.5f, 0));
            t.Equal("its indices first", mesh.GetTriangles(0)[0], 0);
            t.Exact("with its entry's texture coordinates", mesh.uv[3], new Vector2(1, 1));
            t.Exact("untinted vertices are white", mesh.colors[5], Color.White);
            Kit2dTileFixtures.Destroy(grid);
            grid = FullChunk(Kit2dTileDrawOrder.LeftDown);
            t.Exact("LeftDown lays the top-right tile first", grid.layers[0].ChunkAt(0, 0).mesh.vertices[0], new Vector3(0.5f, 0.5f, 0));
            Kit2dTileFixtures.Destroy(grid);

            Material[] three = { Kit2dFixtures.NewMaterial("m0"), Kit2dFixtures.NewMaterial("m1"), Kit2dFixtures.NewMaterial("m2") };
            Kit2dSpriteAtlas atlas = Kit2dTileFixtures.TileAtlas(2, three);
            foreach (Kit2dSpriteEntry entry in atlas.entries)
                entry.baseMaterial = three[2];
            grid = Kit2dTileFixtures.Grid(4, 4, 4, Kit2dTileFixtures.Data(1), atlas);
            grid.layers[0].WriteTile(1, 2, 1);
            grid.Refresh();
            Kit2dTileChunk chunk = grid.layers[0].ChunkAt(0, 0);
            t.Equal("only material 2 in use: one sub-mesh", chunk.mesh.subMeshCount, 1);
            Material[] shown = chunk.gameObject.renderer.sharedMaterials;
            t.True("and one material, 2", shown.Length == 1 && shown[0] == three[2]);
            t.Exact("the tile sits at its cell", chunk.mesh.vertices[0], new Vector3(0.5f, 1.5f, 0));
            grid.layers[0].WriteTile(3, 3, 0);
            grid.Refresh();
            t.True("a rebake with another tile count has only its own vertices",
                   chunk.mesh.vertexCount == 8 && chunk.mesh.vertices[4] == new Vector3(2.5f, 2.5f, 0) && chunk.mesh.GetTriangles(0).Length == 12);
            grid.layers[0].WriteTile(3, 3, -1);
            grid.Refresh();
            t.True("and back", chunk.mesh.vertexCount == 4 && chunk.mesh.vertices[0] == new Vector3(0.5f, 1.5f, 0));
            Kit2dTileFixtures.Destroy(grid);
            yield return null;
        }

        public static IEnumerator Tint(CaseTable t)
        {
            Color red = new Color(1, 0, 0, 1);
            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(8, 4, 4, Kit2dTileFixtures.Data(1), Kit2dTileFixtures.TileAtlas(1));
            grid.colorGrid.Fill(red);
            grid.colorGrid.WriteVertexColor(6, 1, Color.Black);
            grid.layers[0].WriteTile(0, 0, 0);
            grid.layers[0].WriteTile(5, 0, 0);
            grid.Refresh();
            Mesh unwritten = grid.layers[0].ChunkAt(0, 0).mesh;
            t.Exact("a tinted chunk whose block was never written takes the fill", unwritten.colors[0], red);
            t.Exact("on every vertex", unwritten.colors[3], red);
            // Tile (5, 0): local (1, 0) of block (1, 0); its top-right corner is vertex (6, 1).
            Color[] painted = grid.layers[0].ChunkAt(1, 0).mesh.colors;
            t.Exact("a vertex half a tile left of the centre takes the left corners", painted[0], red);
            t.Exact("the top-right vertex its corner's colour", painted[3], Color.Black);
            grid.gridData.layerSettings[0].tinted = false;
            grid.RefreshAll();
            t.Exact("an untinted layer is white", grid.layers[0].ChunkAt(1, 0).mesh.colors[3], Color.White);
            Kit2dTileFixtures.Destroy(grid);

            grid = Kit2dTileFixtures.Grid(4, 6, 3, Kit2dTileFixtures.Data(1), Kit2dTileFixtures.TileAtlas(1));
            grid.gridData.layout = Kit2dTileLayout.Staggered;
            grid.layers[0].WriteTile(0, 3, 0);
            grid.layers[0].WriteTile(0, 1, 0);
            grid.Refresh();
            t.Exact("map row 3, chunk row 0: shifted half a tile", grid.layers[0].ChunkAt(0, 1).mesh.vertices[0], new Vector3(0, -0.5f, 0));
            t.Exact("map row 1, chunk row 1: shifted too", grid.layers[0].ChunkAt(0, 0).mesh.vertices[0], new Vector3(0, 0.5f, 0));
            grid.gridData.layerSettings[0].hiddenInPlay = true;
            grid.RefreshAll();
            Kit2dTileChunk hidden = grid.layers[0].ChunkAt(0, 0);
            t.True("a hidden layer keeps cleared meshes and its colliders", hidden.mesh.vertexCount == 0 && hidden.colliderMesh != null);
            Kit2dTileFixtures.Destroy(grid);
            yield return null;
        }

        static Vector3[] Points(params float[] xyz)
        {
            Vector3[] points = new Vector3[xyz.Length / 3];
            for (int i = 0; i < points.Length; i++)
                points[i] = new Vector3(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
            return points;
        }

        public static IEnumerator Weld(CaseTable t)
        {
            int[] pair = { 0, 1, 1 };
            Vector3[] near = Kit2dTileCollisionBaker.WeldVertices(Points(0, 0, 0, 0.005f, 0.005f, 0.005f), ref pair);
            t.True("0.005 apart on every axis weld", near.Length == 1 && pair[1] == 0);
            pair = new[] { 0, 1, 1 };
            t.Equal("0.02 apart in x do not", Kit2dTileCollisionBaker.WeldVertices(Points(0, 0, 0, 0.02f, 0, 0), ref pair).Length, 2);
            int[] chain = { 0, 1, 2 };
            Vector3[] apart = Kit2dTileCollisionBaker.WeldVertices(Points(0, 0, 0, 0.001f, 5, 0, 0.002f, 0, 0), ref chain);
            t.True("a vertex sorted between two near ones does not keep them apart", apart.Length == 2 && chain[0] == chain[2]);
            int[] crossing = { 0, 1, 2, 3 };
            Vector3[] joined = Kit2dTileCollisionBaker.WeldVertices(Points(-0.005f, 0, 0, 0, -3, 0, 0, 0.001f, 5, 0, 0.002f, 0), ref crossing);
            t.True("a vertex joins one of the x before past a kept vertex of its own x far below", joined.Length == 3 && crossing[3] == crossing[0]);
            int[] odd = { 0, 1, 2 };
            t.Equal("a vertex that is not finite welds to nothing",
                    Kit2dTileCollisionBaker.WeldVertices(Points(float.NaN, 0, 0, float.NaN, 0, 0, float.PositiveInfinity, 0, 0), ref odd).Length, 3);
            long[] keys = { 5, -2, 5, long.MinValue, 0, long.MaxValue };
            int[] items = { 0, 1, 2, 3, 4, 5 };
            Kit2dTileKeySort.Sort(keys, items);
            t.True("keys sort as signed numbers", keys[0] == long.MinValue && keys[1] == -2 && keys[2] == 0 && keys[5] == long.MaxValue);
            t.True("carrying their items, ties in their order", items[0] == 3 && items[1] == 1 && items[3] == 0 && items[4] == 2);
            t.Equal("CompareCorners: within 0.01 is equal", Kit2dTileCollisionBaker.CompareCorners(new Vector3(1, 2, 3), new Vector3(1.01f, 2, 3)), 0);
            t.Equal("CompareCorners: y decides after x", Kit2dTileCollisionBaker.CompareCorners(new Vector3(1, 2, 3), new Vector3(1, 2.5f, 0)), -1);
            t.Equal("three identical triangles keep one",
                    Kit2dTileCollisionBaker.DropSharedFaces(new[] { 0, 1, 2, 1, 2, 0, 2, 0, 1 }).Length, 3);
            int[] kept = Kit2dTileCollisionBaker.DropSharedFaces(new[] { 4, 5, 6, 0, 1, 2, 2, 1, 0 });
            t.True("a coincident pair goes whatever its winding", kept.Length == 3 && kept[0] == 4);

            Kit2dSpriteAtlas atlas = Kit2dTileFixtures.TileAtlas(3);
            atlas.entries[1].collisionKind = (int)Kit2dCollisionKind.None;
            atlas.entries[2].collisionKind = (int)Kit2dCollisionKind.Mesh;
            atlas.entries[2].collisionPoints = Points(0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0);
            atlas.entries[2].collisionTrisFront = new[] { 0, 1, 2, 3, 4, 5 };
            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(8, 8, 4, Kit2dTileFixtures.Data(1), atlas);
            Kit2dTileLayer layer = grid.layers[0];
            layer.WriteTile(0, 0, 0);
            layer.WriteTile(5, 0, 0);
            layer.WriteTile(6, 0, 0);
            layer.WriteTile(0, 5, 0);
            layer.WriteTile(0, 6, 0);
            layer.WriteTile(5, 5, 2);
            grid.Refresh();
            Mesh one = layer.ChunkAt(0, 0).colliderMesh;
            t.True("one box keeps its 8 corners and 8 triangles", one.vertexCount == 8 && one.triangles.Length == 24);
            Mesh across = layer.ChunkAt(1, 0).colliderMesh;
            t.Equal("two boxes side by side share four corners", across.vertexCount, 12);
            t.Equal("and lose the faces that touch", across.triangles.Length, 36);
            Mesh up = layer.ChunkAt(0, 1).colliderMesh;
            t.True("two stacked boxes likewise", up.vertexCount == 12 && up.triangles.Length == 36);
            t.Equal("two mesh triangles are neither welded nor filtered", layer.ChunkAt(1, 1).colliderMesh.vertexCount, 6);

            layer.WriteTile(0, 0, 1);
            grid.Refresh();
            Kit2dTileChunk none = layer.ChunkAt(0, 0);
            t.True("a chunk without colliding tiles loses its collider and its mesh", none.meshCollider == null && none.colliderMesh == null);
            grid.gridData.layerSettings[0].collides = false;
            layer.WriteTile(5, 0, -1);
            grid.Refresh();
            t.Equal("a layer that does not collide keeps what it had", layer.ChunkAt(1, 0).colliderMesh.vertexCount, 12);
            Kit2dTileFixtures.Destroy(grid);
            yield return null;
        }
    }
}
