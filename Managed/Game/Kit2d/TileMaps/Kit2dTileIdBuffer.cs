using System;

// A list of tile ids kept for tools.
[Serializable]
public class Kit2dTileIdBuffer
{
    public int[] ids = new int[0];
}
