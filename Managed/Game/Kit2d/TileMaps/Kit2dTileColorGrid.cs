using System;
using TamsoEngine;

// The colours painted on the corners of a tile map's cells: (width + 1) × (height + 1) vertices
// kept in blocks of the map's chunks, so that painting marks only the chunks it touches. A block
// holding nothing but the fill colour keeps no colours. A vertex on the boundary of two blocks is
// stored in both; it is addressed in the lower one, as its last column or row.
[Serializable]
public class Kit2dTileColorGrid
{
    public Kit2dTileColorBlock[] blocks = new Kit2dTileColorBlock[0];
    public Color fillColor = Color.White;
    public int blockColumns;
    public int blockRows;
    public int blockWidth;
    public int blockHeight;

    public Kit2dTileColorGrid()
    {
    }

    public Kit2dTileColorGrid(int width, int height, int blockWidth, int blockHeight)
    {
        Configure(width, height, blockWidth, blockHeight);
    }

    // Blocks are made on the first paint.
    public void Configure(int width, int height, int blockWidth, int blockHeight)
    {
        blockColumns = (width + blockWidth - 1) / blockWidth;
        blockRows = (height + blockHeight - 1) / blockHeight;
        this.blockWidth = blockWidth;
        this.blockHeight = blockHeight;
        blocks = new Kit2dTileColorBlock[0];
    }

    public void AllocateBlocks()
    {
        blocks = new Kit2dTileColorBlock[blockColumns * blockRows];
        for (int i = 0; i < blocks.Length; i++)
            blocks[i] = new Kit2dTileColorBlock();
    }

    public void DropBlocks()
    {
        blocks = new Kit2dTileColorBlock[0];
    }

    public bool HasNoBlocks()
    {
        return blocks == null || blocks.Length == 0;
    }

    public int CountFilledBlocks()
    {
        int filled = 0;
        if (blocks == null)
            return 0;
        foreach (Kit2dTileColorBlock block in blocks)
            filled += block != null && !block.HasNoColors() ? 1 : 0;
        return filled;
    }

    // The block that owns the vertex and the vertex's place in it.
    public Kit2dTileColorBlock LocateVertex(int x, int y, out int offset)
    {
        int bx = Mathf.MaxInt(x - 1, 0) / blockWidth;
        int by = Mathf.MaxInt(y - 1, 0) / blockHeight;
        offset = (blockWidth + 1) * (y - by * blockHeight) + (x - bx * blockWidth);
        return PeekBlock(bx, by);
    }

    public Kit2dTileColorBlock PeekBlock(int bx, int by)
    {
        if (HasNoBlocks())
            return null;
        return blocks[by * blockColumns + bx];
    }

    // The block, given its colours when it had none.
    public Kit2dTileColorBlock BlockAt(int bx, int by)
    {
        Kit2dTileColorBlock block = PeekBlock(bx, by);
        if (block != null)
            EnsureBlockColors(block);
        return block;
    }

    public void EnsureBlockColors(Kit2dTileColorBlock block)
    {
        if (!block.HasNoColors())
            return;
        block.colors = new Color32[(blockWidth + 1) * (blockHeight + 1)];
        FillBlock(block);
    }

    public Color ReadVertexColor(int x, int y)
    {
        if (HasNoBlocks())
            return fillColor;
        int offset;
        Kit2dTileColorBlock block = LocateVertex(x, y, out offset);
        if (block == null || block.HasNoColors())
            return fillColor;
        return block.colors[offset];
    }

    // A vertex on a block boundary is written in every block that stores it.
    public void WriteVertexColor(int x, int y, Color c)
    {
        if (HasNoBlocks())
            AllocateBlocks();
        int bx = Mathf.MaxInt(x - 1, 0) / blockWidth;
        int by = Mathf.MaxInt(y - 1, 0) / blockHeight;
        int lx = x - bx * blockWidth;
        int ly = y - by * blockHeight;
        Color32 stored = c;
        Store(bx, by, lx, ly, stored);
        bool columnEdge = x != 0 && x % blockWidth == 0 && bx + 1 < blockColumns;
        bool rowEdge = y != 0 && y % blockHeight == 0 && by + 1 < blockRows;
        if (columnEdge)
            Store(bx + 1, by, 0, ly, stored);
        if (rowEdge)
            Store(bx, by + 1, lx, 0, stored);
        if (columnEdge && rowEdge)
            Store(bx + 1, by + 1, 0, 0, stored);
    }

    void Store(int bx, int by, int lx, int ly, Color32 c)
    {
        Kit2dTileColorBlock block = BlockAt(bx, by);
        block.colors[(blockWidth + 1) * ly + lx] = c;
        block.dirty = true;
    }

    public void FillBlock(Kit2dTileColorBlock block)
    {
        if (block.colors == null)
            return;
        Color32 fill = fillColor;
        for (int i = 0; i < block.colors.Length; i++)
            block.colors[i] = fill;
    }

    // The blocks keep their dirty flags: chunk meshes show the new fill at their next full rebuild.
    public void Fill(Color c)
    {
        fillColor = c;
        if (blocks != null)
        {
            foreach (Kit2dTileColorBlock block in blocks)
            {
                if (block != null)
                    FillBlock(block);
            }
        }
        Compact();
    }

    public void CompactBlock(Kit2dTileColorBlock block)
    {
        if (block.HasNoColors())
            return;
        Color32 fill = fillColor;
        foreach (Color32 c in block.colors)
        {
            if (c.r != fill.r || c.g != fill.g || c.b != fill.b || c.a != fill.a)
                return;
        }
        block.colors = new Color32[0];
    }

    public void Compact()
    {
        if (blocks == null)
            return;
        foreach (Kit2dTileColorBlock block in blocks)
        {
            if (block != null)
                CompactBlock(block);
        }
    }

    public void ResetDirty()
    {
        if (blocks == null)
            return;
        foreach (Kit2dTileColorBlock block in blocks)
        {
            if (block != null)
                block.dirty = false;
        }
    }

    // The colour of a point of tile (tx, ty) at (u, v) across it, blended from its four corners,
    // each parameter clamped to [0, 1]; the fill colour for a tile whose block keeps no colours.
    public Color BlendedTileColor(int tx, int ty, float u, float v)
    {
        Kit2dTileColorBlock block = PeekBlock(tx / blockWidth, ty / blockHeight);
        if (block == null || block.HasNoColors())
            return fillColor;
        int lx = tx - tx / blockWidth * blockWidth;
        int ly = ty - ty / blockHeight * blockHeight;
        int stride = blockWidth + 1;
        Color c00 = block.colors[stride * ly + lx];
        Color c10 = block.colors[stride * ly + lx + 1];
        Color c01 = block.colors[stride * (ly + 1) + lx];
        Color c11 = block.colors[stride * (ly + 1) + lx + 1];
        return Color.Lerp(Color.Lerp(c00, c10, u), Color.Lerp(c01, c11, u), v);
    }
}
