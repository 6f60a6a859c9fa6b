using System;
using TamsoEngine;

// One layer of a tile map: its tile ids in chunks and its object under the map's mesh root.
// Coordinates must lie on the layer; the operations do not check them.
[Serializable]
public class Kit2dTileLayer
{
    public Kit2dTileChunkSet chunkSet;
    public GameObject gameObject;
    public int id;
    public int width;
    public int height;
    public int chunkColumns;
    public int chunkRows;
    public int chunkWidth;
    public int chunkHeight;

    // An empty layer, as loading a saved map makes it before its fields are read.
    public Kit2dTileLayer()
    {
        chunkSet = new Kit2dTileChunkSet();
    }

    public Kit2dTileLayer(int id, int width, int height, int chunkWidth, int chunkHeight)
    {
        chunkSet = new Kit2dTileChunkSet();
        Configure(id, width, height, chunkWidth, chunkHeight);
    }

    public Kit2dTileChunk[] Chunks
    {
        get { return chunkSet.chunks; }
    }

    // Every chunk anew, each without tiles.
    public void Configure(int id, int width, int height, int chunkWidth, int chunkHeight)
    {
        this.id = id;
        this.width = width;
        this.height = height;
        this.chunkWidth = chunkWidth;
        this.chunkHeight = chunkHeight;
        chunkColumns = (width + chunkWidth - 1) / chunkWidth;
        chunkRows = (height + chunkHeight - 1) / chunkHeight;
        ResetChunkSlots();
    }

    public bool HasNoChunks()
    {
        return chunkSet == null || chunkSet.chunks == null || chunkSet.chunks.Length == 0;
    }

    // Every slot a new chunk without tiles and without scene objects.
    public void ResetChunkSlots()
    {
        Kit2dTileChunk[] chunks = new Kit2dTileChunk[chunkColumns * chunkRows];
        for (int i = 0; i < chunks.Length; i++)
            chunks[i] = new Kit2dTileChunk();
        chunkSet.chunks = chunks;
    }

    public Kit2dTileChunk ChunkAt(int cx, int cy)
    {
        return chunkSet.chunks[cy * chunkColumns + cx];
    }

    public int[] ChunkTiles(int cx, int cy)
    {
        return ChunkAt(cx, cy).tiles;
    }

    public Kit2dTileChunk LocateTile(int x, int y, out int offset)
    {
        int cx = x / chunkWidth;
        int cy = y / chunkHeight;
        offset = chunkWidth * (y - cy * chunkHeight) + (x - cx * chunkWidth);
        return ChunkAt(cx, cy);
    }

    public void EnsureChunkTiles(Kit2dTileChunk chunk)
    {
        if (!chunk.HasNoTiles())
            return;
        chunk.tiles = new int[chunkWidth * chunkHeight];
        for (int i = 0; i < chunk.tiles.Length; i++)
            chunk.tiles[i] = -1;
    }

    public void WriteTile(int x, int y, int tileId)
    {
        int offset;
        Kit2dTileChunk chunk = LocateTile(x, y, out offset);
        EnsureChunkTiles(chunk);
        chunk.tiles[offset] = tileId;
        chunk.dirty = true;
    }

    public int ReadTile(int x, int y)
    {
        int offset;
        Kit2dTileChunk chunk = LocateTile(x, y, out offset);
        return chunk.HasNoTiles() ? -1 : chunk.tiles[offset];
    }

    // A chunk holding no tile at all goes back to an empty array.
    public void CompactChunk(Kit2dTileChunk chunk)
    {
        if (chunk.HasNoTiles())
            return;
        foreach (int tile in chunk.tiles)
        {
            if (tile != -1)
                return;
        }
        chunk.tiles = new int[0];
    }

    public void Compact()
    {
        foreach (Kit2dTileChunk chunk in chunkSet.chunks)
            CompactChunk(chunk);
    }

    public void CompactDirty()
    {
        foreach (Kit2dTileChunk chunk in chunkSet.chunks)
        {
            if (chunk.dirty)
                CompactChunk(chunk);
        }
    }

    public void ResetDirty()
    {
        foreach (Kit2dTileChunk chunk in chunkSet.chunks)
            chunk.dirty = false;
    }

    public int CountFilledChunks()
    {
        int filled = 0;
        foreach (Kit2dTileChunk chunk in chunkSet.chunks)
            filled += chunk.HasNoTiles() ? 0 : 1;
        return filled;
    }
}
