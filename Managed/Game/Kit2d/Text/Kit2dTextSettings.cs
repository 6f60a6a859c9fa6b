using System;
using TamsoEngine;

// What a text label shows and how: the font, the text, colours, alignment (row × 3 + column:
// rows top, middle, bottom; columns left, centre, right), scale, spacing, wrapping and the number
// of glyph quads its mesh holds.
[Serializable]
public class Kit2dTextSettings
{
    public Kit2dBitmapFont bitmapFont;
    public string content = "";
    // 1 once the label's flat fields have been copied in.
    public int upgradeLevel;
    public Color topColor = Color.White;
    public Color bottomColor = Color.White;
    public bool useVerticalGradient;
    public int gradientIndex;
    public int alignment = 6;
    public Vector3 glyphScale = Vector3.One;
    public bool kerningEnabled;
    public int maxGlyphs = 16;
    public bool inlineStyles;
    public bool wrapEnabled;
    // In font texels.
    public int wrapWidth;
    // In font units.
    public float letterSpacing;
    public float lineGap;
}

// The settings, effective font and (wrapped) text of one layout.
public class Kit2dTextContext
{
    public Kit2dTextSettings settings;
    public Kit2dBitmapFont font;
    public string content = "";
}
