using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The tile map's colour grid.
    public static class Kit2dTileMapCases
    {
        static readonly Color Red = new Color(1, 0, 0, 1);
        static readonly Color Black = new Color(0, 0, 0, 1);

        public static IEnumerator ColorGrid(CaseTable t)
        {
            Kit2dTileColorGrid grid = new Kit2dTileColorGrid(64, 64, 32, 32);
            t.Equal("64 tiles of 32-tile blocks: two columns", grid.blockColumns, 2);
            t.True("a new grid has no blocks", grid.HasNoBlocks());
            t.Exact("and reads white", grid.ReadVertexColor(10, 10), Color.White);
            grid.Fill(Red);
            t.Exact("after Fill(red) red", grid.ReadVertexColor(10, 10), Red);

            grid.WriteVertexColor(32, 5, Black);
            t.Equal("the first paint makes every block", grid.blocks.Length, 4);
            Kit2dTileColorBlock b00 = grid.PeekBlock(0, 0), b10 = grid.PeekBlock(1, 0);
            t.Equal("(32, 5) in block (0, 0) at column 32", b00.colors[33 * 5 + 32], new Color32(0, 0, 0, 255));
            t.Equal("and in block (1, 0) at column 0", b10.colors[33 * 5], new Color32(0, 0, 0, 255));
            t.True("both dirty", b00.Dirty && b10.Dirty && !grid.PeekBlock(0, 1).Dirty);
            t.Equal("the others keep no colours", grid.CountFilledBlocks(), 2);
            t.Exact("reads back", grid.ReadVertexColor(32, 5), Black);
            t.Exact("its neighbour keeps the fill", grid.ReadVertexColor(31, 5), Red);

            grid.ResetDirty();
            grid.WriteVertexColor(32, 32, Black);
            int written = 0;
            for (int by = 0; by < 2; by++)
            {
                for (int bx = 0; bx < 2; bx++)
                    written += grid.PeekBlock(bx, by).Dirty ? 1 : 0;
            }
            t.Equal("(32, 32) writes four blocks", written, 4);
            t.Equal("block (1, 1) at (0, 0)", grid.PeekBlock(1, 1).colors[0], new Color32(0, 0, 0, 255));

            Kit2dTileColorGrid corner = new Kit2dTileColorGrid(64, 64, 32, 32);
            corner.WriteVertexColor(0, 0, Black);
            t.Equal("(0, 0) writes only block (0, 0)", corner.CountFilledBlocks(), 1);
            t.Equal("at (0, 0)", corner.PeekBlock(0, 0).colors[0], new Color32(0, 0, 0, 255));
            corner.WriteVertexColor(0, 0, Color.White);
            corner.Compact();
            t.Equal("painted back to the fill and compacted it keeps no colours", corner.CountFilledBlocks(), 0);
            t.True("the blocks stay", !corner.HasNoBlocks());

            Kit2dTileColorGrid tile = new Kit2dTileColorGrid(64, 4, 32, 32);
            tile.WriteVertexColor(1, 0, Black);
            tile.WriteVertexColor(2, 0, Color.White);
            tile.WriteVertexColor(1, 1, Black);
            tile.WriteVertexColor(2, 1, Color.White);
            Color middle = tile.BlendedTileColor(1, 0, 0.5f, 0.5f);
            t.Exact("the centre of a tile black left and white right is mid grey", middle, new Color(0.5f, 0.5f, 0.5f, 1));
            t.Exact("a point left of the tile clamps to its left edge", tile.BlendedTileColor(1, 0, -0.7f, 0.5f), Black);
            tile.WriteVertexColor(33, 0, Black);
            t.Exact("tile (32, 0) reads block (1, 0) from column 0", tile.BlendedTileColor(32, 0, 1, 0), Black);
            t.Exact("its left corner is the boundary vertex, still the fill", tile.BlendedTileColor(32, 0, 0, 0), Color.White);
            t.Exact("a tile of a block without colours answers the fill", new Kit2dTileColorGrid(64, 64, 32, 32).BlendedTileColor(3, 3, 0.5f, 0.5f), Color.White);
            yield return null;
        }
    }
}
