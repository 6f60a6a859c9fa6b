using System;
using TamsoEngine;

// One glyph of a bitmap font: its quad relative to the pen (corner A is vertex 0's, corner B
// vertex 3's, in font units), the texture coordinates of both corners, and the pen advance.
[Serializable]
public class Kit2dFontChar
{
    // Gradient texture coordinates of the quad's vertices 0 to 3.
    public Vector2[] gradientCoords = new Vector2[4];
    public Vector3 cornerA;
    public Vector3 cornerB;
    public Vector3 texA;
    public Vector3 texB;
    // Stored turned in the texture: the layout swaps its coordinates.
    public bool texRotated;
    public float stepWidth;
    // Channel-packed fonts: 0 blue, 1 green, 2 red, 3 alpha.
    public int packChannel;
}

// Extra advance, in font units, after leftCode when rightCode follows it.
[Serializable]
public class Kit2dKerningPair
{
    public int leftCode;
    public int rightCode;
    public float adjust;
}
