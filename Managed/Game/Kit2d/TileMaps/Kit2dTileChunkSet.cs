using System;

// A layer's chunks, row-major from the bottom-left chunk.
[Serializable]
public class Kit2dTileChunkSet
{
    public Kit2dTileChunk[] chunks = new Kit2dTileChunk[0];
}
