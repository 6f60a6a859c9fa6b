using System;
using TamsoEngine;

// The corner colours of one chunk's tiles: empty, or (blockWidth + 1) × (blockHeight + 1) colours
// row-major from the chunk's bottom-left corner vertex; dirty once painted since the last refresh.
[Serializable]
public class Kit2dTileColorBlock
{
    public Color32[] colors = new Color32[0];
    public bool dirty;

    public bool Dirty
    {
        get { return dirty; }
        set { dirty = value; }
    }

    public bool HasNoColors()
    {
        return colors == null || colors.Length == 0;
    }
}
