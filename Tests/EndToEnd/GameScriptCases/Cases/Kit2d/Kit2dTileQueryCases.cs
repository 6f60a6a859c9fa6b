using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // World positions to tile coordinates and back, and the colour at a position.
    public static class Kit2dTileQueryCases
    {
        public static IEnumerator Square(CaseTable t)
        {
            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(8, 6, 4, Kit2dTileFixtures.Data(1), null);
            float fx, fy;
            t.True("(2.5, 3.25) lies on the map", grid.TryGetTileCoordsAt(new Vector3(2.5f, 3.25f, 0), out fx, out fy));
            t.Exact("at those coordinates", new Vector2(fx, fy), new Vector2(2.5f, 3.25f));
            int x, y;
            grid.TryGetTileAt(new Vector3(2.5f, 3.25f, 0), out x, out y);
            t.True("in tile (2, 3)", x == 2 && y == 3);
            t.True("a negative fraction is off the map", !grid.TryGetTileAt(new Vector3(-0.5f, 1.5f, 0), out x, out y));
            t.True("and still gives its truncated values", x == 0 && y == 1);
            t.True("the right edge is on the map", grid.TryGetTileCoordsAt(new Vector3(8, 1, 0), out fx, out fy));
            grid.layers[0].WriteTile(7, 5, 3);
            t.Equal("GetTileIdAt reads the layer", grid.GetTileIdAt(new Vector3(7.5f, 5.5f, 0), 0), 3);
            t.Equal("and -1 on the far edges", grid.GetTileIdAt(new Vector3(8, 5.5f, 0), 0), -1);
            t.Equal("as on the top edge", grid.GetTileIdAt(new Vector3(7.5f, 6, 0), 0), -1);
            t.Equal("and for the layer count", grid.GetTileIdAt(new Vector3(7.5f, 5.5f, 0), 1), -1);
            t.Equal("and off the map", grid.GetTileIdAt(new Vector3(-1, 0, 0), 0), -1);

            grid.transform.position = new Vector3(10, 0, 0);
            grid.gridData.tileOrigin = new Vector3(-0.5f, -0.5f, 0);
            grid.TryGetTileAt(new Vector3(12.6f, 3, 0), out x, out y);
            t.True("the map's transform and the origin move the cells", x == 3 && y == 3);
            t.Exact("GetTileWorldPosition goes back", grid.GetTileWorldPosition(3, 3), new Vector3(12.5f, 2.5f, 0));

            t.Exact("no painted colours: white", grid.GetBlendedColorAt(new Vector3(11, 1, 0)), Color.White);
            grid.colorGrid.Fill(Color.Red);
            grid.colorGrid.WriteVertexColor(1, 1, Color.Black);
            t.Exact("off the map: the fill", grid.GetBlendedColorAt(new Vector3(30, 1, 0)), Color.Red);
            t.Exact("a painted corner", grid.GetBlendedColorAt(new Vector3(10.5f, 0.5f, 0)), Color.Black);
            t.Exact("half way to it", grid.GetBlendedColorAt(new Vector3(10, 0.5f, 0)), new Color(0.5f, 0, 0, 1));
            t.Exact("up to a tile left answers from tile 0, clamped", grid.GetBlendedColorAt(new Vector3(9.2f, 0.5f, 0)), Color.Red);
            Kit2dTileFixtures.Destroy(grid);
            yield return null;
        }

        public static IEnumerator Staggered(CaseTable t)
        {
            Kit2dTileGrid grid = Kit2dTileFixtures.Grid(8, 8, 4, Kit2dTileFixtures.Data(1), null);
            grid.gridData.layout = Kit2dTileLayout.Staggered;
            grid.gridData.tileSize = new Vector3(2, 1, 0);
            // Band cells are 1 × 2 in tile units; fx, fy as the cases name them.
            float[,] cases =
            {
                { 0.9f, 1.9f, 0, 1 },  // up-right diamond
                { 0.5f, 1.0f, 0, 0 },  // the band cell's centre
                { 1.9f, 2.1f, 1, 1 },  // down-right: row 2 - 1
                { 1.1f, 3.9f, 0, 3 },  // up-left
                { 2.1f, 2.1f, 1, 1 },  // down-left
                { 1.6f, 2.5f, 1, 2 },  // inside the even diamond
            };
            for (int i = 0; i < cases.GetLength(0); i++)
            {
                float fx, fy;
                bool on = grid.TryGetTileCoordsAt(new Vector3(cases[i, 0] * 2, cases[i, 1], 0), out fx, out fy);
                t.Exact("(" + cases[i, 0] + ", " + cases[i, 1] + ") picks its diamond", new Vector2(fx, fy), new Vector2(cases[i, 2], cases[i, 3]));
                t.True("(" + cases[i, 0] + ", " + cases[i, 1] + ") lies on the map", on);
            }
            Vector3 odd = grid.GetTileWorldPosition(3, 1), even = grid.GetTileWorldPosition(3, 0);
            t.Exact("an odd row's cell lies half a tile right", odd - even, new Vector3(1, 1, 0));
            Vector3 below = grid.GetTileWorldPosition(3, -1);
            t.Exact("-1 is odd too", below.x, odd.x);
            grid.gridData.tileSize = new Vector3(0, 1, 0);
            float zx, zy;
            t.True("a staggered map of zero width picks nothing", !grid.TryGetTileCoordsAt(Vector3.One, out zx, out zy) && zx == 0 && zy == 0);
            Kit2dTileFixtures.Destroy(grid);
            yield return null;
        }
    }
}
