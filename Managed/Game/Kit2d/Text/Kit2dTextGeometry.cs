using TamsoEngine;

// Lays a text out into glyph quads of a bitmap font: measures it, places every line by the
// alignment, follows inline style codes (colours, gradient rows), and writes positions, texture
// coordinates, gradient coordinates, colours and indices into arrays the caller owns. Its
// working state is static: one build at a time, on the main thread.
//
// Style codes, with inline styles on: ^^ draws a caret; ^cRGBA, ^CRRGGBBAA set both colours;
// ^gRGBARGBA, ^GRRGGBBAARRGGBBAA the top then the bottom colour; ^0 .. ^9 pick a gradient row.
// A malformed colour code sets both colours to magenta and still consumes its length.
public static class Kit2dTextGeometry
{
    static readonly Kit2dTextContext sharedContext = new Kit2dTextContext();
    static readonly Color32[] channelMasks = {
        new Color32(0, 0, 255, 0), new Color32(0, 255, 0, 0), new Color32(255, 0, 0, 0), new Color32(0, 0, 0, 255)
    };
    static readonly Color32 White = new Color32(255, 255, 255, 255);
    static readonly Color32 errorColor = new Color32(255, 0, 255, 255);
    static Color32 styleTop = White;
    static Color32 styleBottom = White;
    static float gradientOffset;
    static int gradientRows = 1;

    public static Kit2dTextContext UseContext(Kit2dTextSettings settings, Kit2dBitmapFont font, string content)
    {
        sharedContext.settings = settings;
        sharedContext.font = font;
        sharedContext.content = content ?? "";
        return sharedContext;
    }

    static float LineHeight(Kit2dTextContext context)
    {
        return (context.font.lineHeight + context.settings.lineGap) * context.settings.glyphScale.y;
    }

    // The characters after the caret a code consumes: c 5, C and g 9, G 17, a digit 1.
    public static int StyleCodeLength(char letter)
    {
        switch (letter)
        {
            case 'c': return 5;
            case 'C': return 9;
            case 'g': return 9;
            case 'G': return 17;
        }
        return letter >= '0' && letter <= '9' ? 1 : 0;
    }

    // The characters from the caret at index i of styled text on that draw nothing: the caret
    // with a code's letter and the characters it consumes (to the end of the text at most), or
    // the caret alone before any other character or at the end; 0 for a doubled caret, whose
    // second caret is drawn. Every walk over styled text but the one applying the codes reads
    // the carets by this.
    internal static int MarkupLength(string s, int i)
    {
        if (i + 1 >= s.Length)
            return 1;
        char next = s[i + 1];
        if (next == '^')
            return 0;
        return System.Math.Min(s.Length - i, 1 + StyleCodeLength(next));
    }

    // The pen advance of the glyph, with the kerning towards the next character as written. The
    // loops over the glyphs pass the settings they read once.
    static float Advance(Kit2dFontChar glyph, float spacing, float scaleX, bool kerning, Kit2dBitmapFont font, string s, int index)
    {
        float advance = (glyph.stepWidth + spacing) * scaleX;
        if (kerning && index + 1 < s.Length)
            advance += font.KerningOf(s[index], s[index + 1]) * scaleX;
        return advance;
    }

    // (width, -height) of the text as the first maxGlyphs glyphs lay it out.
    public static Vector2 Measure(string s, Kit2dTextContext context)
    {
        Kit2dTextSettings settings = context.settings;
        Kit2dBitmapFont font = context.font;
        float lineHeight = LineHeight(context);
        float spacing = settings.letterSpacing, sx = settings.glyphScale.x;
        bool kerning = settings.kerningEnabled, styles = settings.inlineStyles;
        int maxGlyphs = settings.maxGlyphs;
        float x = 0, y = 0, width = 0;
        int drawn = 0;
        for (int i = 0; i < s.Length && drawn < maxGlyphs; i++)
        {
            char c = s[i];
            if (c == '\n')
            {
                width = Mathf.Max(width, x);
                x = 0;
                y -= lineHeight;
                continue;
            }
            if (styles && c == '^')
            {
                int markup = MarkupLength(s, i);
                if (markup != 0)
                {
                    i += markup - 1;
                    continue;
                }
                i++;
            }
            Kit2dFontChar glyph = font.GlyphOf(c);
            if (glyph == null)
                continue;
            x += Advance(glyph, spacing, sx, kerning, font, s, i);
            drawn++;
        }
        width = Mathf.Max(width, x);
        y -= lineHeight;
        return new Vector2(width, y);
    }

    static float Snap(float value, float texel)
    {
        return texel > 0 ? Mathf.Floor(value / texel) * texel : value;
    }

    public static float LineStartY(float measuredHeight, Kit2dTextContext context)
    {
        float lineHeight = LineHeight(context);
        switch (context.settings.alignment / 3)
        {
            case 1:
            {
                float y = -measuredHeight / 2 - lineHeight;
                if (context.font.formatVersion >= 2)
                    y = Snap(y, context.font.texelWorldSize.y * context.settings.glyphScale.y);
                return y;
            }
            case 2:
                return -measuredHeight - lineHeight;
            default:
                return -lineHeight;
        }
    }

    public static float LineShiftX(float lineWidth, Kit2dTextContext context)
    {
        switch (context.settings.alignment % 3)
        {
            case 1:
            {
                float x = -lineWidth / 2;
                if (context.font.formatVersion >= 2)
                    x = Snap(x, context.font.texelWorldSize.x * context.settings.glyphScale.x);
                return x;
            }
            case 2:
                return -lineWidth;
            default:
                return 0;
        }
    }

    public static void BufferSizes(Kit2dTextContext context, out int vertices, out int indices)
    {
        vertices = context.settings.maxGlyphs * 4;
        indices = context.settings.maxGlyphs * 6;
    }

    public static int HexDigitValue(char c)
    {
        if (c >= '0' && c <= '9')
            return (c - '0') * 17;
        if (c >= 'a' && c <= 'f')
            return (c - 'a' + 10) * 17;
        if (c >= 'A' && c <= 'F')
            return (c - 'A' + 10) * 17;
        return -1;
    }

    public static int HexPairValue(char high, char low)
    {
        int a = HexDigitValue(high), b = HexDigitValue(low);
        return a < 0 || b < 0 ? -1 : 16 * (a / 17) + b / 17;
    }

    // True when the text does not start with a well-formed colour (4 or, long form, 8 digits).
    public static bool ParseColor(string text, bool longForm, out Color32 color)
    {
        color = errorColor;
        int digits = longForm ? 8 : 4;
        if (text.Length < digits)
            return true;
        int[] channels = new int[4];
        for (int k = 0; k < 4; k++)
        {
            channels[k] = longForm ? HexPairValue(text[2 * k], text[2 * k + 1]) : HexDigitValue(text[k]);
            if (channels[k] < 0)
                return true;
        }
        color = new Color32((byte)channels[0], (byte)channels[1], (byte)channels[2], (byte)channels[3]);
        return false;
    }

    // The text after the code's letter; both colours become the error colour on any fault.
    public static int ApplyColorCode(string text, bool twoColours, bool longForm)
    {
        int digits = longForm ? 8 : 4;
        Color32 top, bottom;
        bool failed = ParseColor(text, longForm, out top);
        bottom = top;
        if (twoColours)
            failed |= ParseColor(text.Length > digits ? text.Substring(digits) : "", longForm, out bottom);
        if (failed)
            top = bottom = errorColor;
        styleTop = top;
        styleBottom = bottom;
        return twoColours ? 2 * digits : digits;
    }

    public static void SelectGradientRow(char digit)
    {
        gradientOffset = (float)(digit - '0') / Mathf.MaxInt(gradientRows, 1);
    }

    // The text after the caret; the characters the code consumes.
    public static int ApplyStyleCode(string afterCaret)
    {
        if (afterCaret.Length == 0)
            return 0;
        char letter = afterCaret[0];
        string rest = afterCaret.Substring(1);
        switch (letter)
        {
            case 'c': return 1 + ApplyColorCode(rest, false, false);
            case 'C': return 1 + ApplyColorCode(rest, false, true);
            case 'g': return 1 + ApplyColorCode(rest, true, false);
            case 'G': return 1 + ApplyColorCode(rest, true, true);
        }
        if (letter >= '0' && letter <= '9')
        {
            SelectGradientRow(letter);
            return 1;
        }
        return 0;
    }

    public static void ShiftQuads(Vector3[] positions, int firstVertex, int fromGlyph, int toGlyph, float dx)
    {
        for (int v = firstVertex + 4 * fromGlyph; v < firstVertex + 4 * toGlyph; v++)
            positions[v].x += dx;
    }

    // Writes all maxGlyphs quads from firstVertex; the quads past the text collapse to the origin.
    // Returns the glyphs drawn.
    public static int BuildGlyphQuads(Vector3[] positions, Vector2[] uvs, Vector2[] gradientUvs, Color32[] colors, int firstVertex,
                                      Kit2dTextContext context)
    {
        Kit2dTextSettings settings = context.settings;
        Kit2dBitmapFont font = context.font;
        string s = context.content;
        bool gradients = font.hasGradientTexture && gradientUvs != null;
        styleTop = styleBottom = White;
        gradientRows = font.gradientCount;
        gradientOffset = (float)settings.gradientIndex / Mathf.MaxInt(gradientRows, 1);
        Vector2 size = Measure(s, context);
        float y0 = LineStartY(size.y, context);
        float lineHeight = LineHeight(context);
        float sx = settings.glyphScale.x, sy = settings.glyphScale.y;
        float spacing = settings.letterSpacing;
        bool kerning = settings.kerningEnabled, styles = settings.inlineStyles, packed = font.channelPacked;
        int maxGlyphs = settings.maxGlyphs;
        float x = 0, lineY = 0;
        int drawn = 0, lineFirst = 0;
        for (int i = 0; i < s.Length && drawn < maxGlyphs; i++)
        {
            char c = s[i];
            Kit2dFontChar glyph = font.GlyphOf(c);
            if (c == '\n')
            {
                if (lineFirst != drawn)
                    ShiftQuads(positions, firstVertex, lineFirst, drawn, LineShiftX(x, context));
                lineFirst = drawn;
                x = 0;
                lineY -= lineHeight;
                continue;
            }
            if (styles && c == '^')
            {
                if (i + 1 < s.Length && s[i + 1] == '^')
                {
                    i++;
                }
                else
                {
                    i += ApplyStyleCode(s.Substring(i + 1));
                    continue;
                }
            }
            if (glyph == null)
                continue;
            int v = firstVertex + 4 * drawn;
            float y = y0 + lineY;
            float ax = glyph.cornerA.x * sx, ay = glyph.cornerA.y * sy, bx = glyph.cornerB.x * sx, by = glyph.cornerB.y * sy;
            positions[v] = new Vector3(x + ax, y + ay, 0);
            positions[v + 1] = new Vector3(x + bx, y + ay, 0);
            positions[v + 2] = new Vector3(x + ax, y + by, 0);
            positions[v + 3] = new Vector3(x + bx, y + by, 0);
            Vector2 a = new Vector2(glyph.texA.x, glyph.texA.y), b = new Vector2(glyph.texB.x, glyph.texB.y);
            if (glyph.texRotated)
            {
                uvs[v] = b;
                uvs[v + 1] = new Vector2(b.x, a.y);
                uvs[v + 2] = new Vector2(a.x, b.y);
                uvs[v + 3] = a;
            }
            else
            {
                uvs[v] = a;
                uvs[v + 1] = new Vector2(b.x, a.y);
                uvs[v + 2] = new Vector2(a.x, b.y);
                uvs[v + 3] = b;
            }
            if (gradients)
            {
                for (int k = 0; k < 4; k++)
                    gradientUvs[v + k] = glyph.gradientCoords[k] + new Vector2(gradientOffset, 0);
            }
            if (packed)
            {
                Color32 mask = channelMasks[glyph.packChannel & 3];
                colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = mask;
            }
            else
            {
                colors[v] = colors[v + 1] = styleTop;
                colors[v + 2] = colors[v + 3] = styleBottom;
            }
            x += Advance(glyph, spacing, sx, kerning, font, s, i);
            drawn++;
        }
        if (lineFirst != drawn)
            ShiftQuads(positions, firstVertex, lineFirst, drawn, LineShiftX(x, context));
        for (int q = drawn; q < settings.maxGlyphs; q++)
        {
            int v = firstVertex + 4 * q;
            for (int k = 0; k < 4; k++)
            {
                positions[v + k] = Vector3.Zero;
                uvs[v + k] = Vector2.Zero;
                if (gradients)
                    gradientUvs[v + k] = Vector2.Zero;
                colors[v + k] = font.channelPacked ? new Color32(0, 0, 0, 0) : (k < 2 ? styleTop : styleBottom);
            }
        }
        return drawn;
    }

    // Each quad's two triangles: vertices 0, 1, 3 and 2, 0, 3.
    public static void WriteQuadIndices(int[] indices, int firstIndex, int firstVertex, Kit2dTextContext context)
    {
        int quads = context.settings.maxGlyphs;
        for (int q = 0; q < quads; q++)
        {
            int i = firstIndex + 6 * q, v = firstVertex + 4 * q;
            indices[i] = v;
            indices[i + 1] = v + 1;
            indices[i + 2] = v + 3;
            indices[i + 3] = v + 2;
            indices[i + 4] = v;
            indices[i + 5] = v + 3;
        }
    }
}
