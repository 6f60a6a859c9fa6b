using System.Text;
using TamsoEngine;

// Shows a text in a bitmap font as a mesh of settings.maxGlyphs quads on its object (which has a
// mesh filter and a mesh renderer). The properties record what changed; Commit updates the mesh
// with the least work and Build makes it anew. Older data keeps every setting in flat fields,
// copied into the settings on first use.
public class Kit2dTextLabel : MonoBehaviour, Kit2dAtlasConsumer
{
    const int LayoutChanged = 1;
    const int ColoursChanged = 2;
    const int BuffersChanged = 4;

    public Kit2dTextSettings settings = new Kit2dTextSettings();
    Kit2dBitmapFont activeFont;
    string wrappedContent = "";
    Vector3[] vertexBuffer;
    Vector2[] uvBuffer;
    Vector2[] gradientUvBuffer;
    Color32[] colorBuffer;
    Color32[] styleColorBuffer;
    int[] indexBuffer;
    Mesh textMesh;
    MeshFilter meshFilterRef;
    int pendingChanges = BuffersChanged;

    public Kit2dBitmapFont legacyFont;
    public string legacyContent = "";
    public Color legacyTopColor = Color.White;
    public Color legacyBottomColor = Color.White;
    public bool legacyUseGradient;
    public int legacyGradientIndex;
    public int legacyAlignment = 6;
    public Vector3 legacyScale = Vector3.One;
    public bool legacyKerning;
    public int legacyMaxGlyphs = 16;
    public bool legacyInlineStyles;
    public bool legacyWrapEnabled;
    public int legacyWrapWidth;
    public float legacyLetterSpacing;
    public float legacyLineGap;

    public Mesh TextMesh
    {
        get { return textMesh; }
    }

    public int PendingChanges
    {
        get { return pendingChanges; }
    }

    public Kit2dBitmapFont BitmapFont
    {
        get { UpgradeSettings(); return settings.bitmapFont; }
        set
        {
            UpgradeSettings();
            settings.bitmapFont = value;
            activeFont = value != null ? value.ResolveVariant() : null;
            pendingChanges |= LayoutChanged;
            RefreshMaterial();
        }
    }

    public bool WrapEnabled
    {
        get { UpgradeSettings(); return settings.wrapEnabled; }
        set
        {
            UpgradeSettings();
            if (value == settings.wrapEnabled)
                return;
            settings.wrapEnabled = value;
            pendingChanges |= LayoutChanged;
        }
    }

    public int WrapWidth
    {
        get { UpgradeSettings(); return settings.wrapWidth; }
        set
        {
            UpgradeSettings();
            if (value == settings.wrapWidth)
                return;
            settings.wrapWidth = value;
            pendingChanges |= LayoutChanged;
        }
    }

    public string Content
    {
        get { UpgradeSettings(); return settings.content; }
        set { UpgradeSettings(); settings.content = value ?? ""; pendingChanges |= LayoutChanged; }
    }

    public Color TopColor
    {
        get { UpgradeSettings(); return settings.topColor; }
        set { UpgradeSettings(); settings.topColor = value; pendingChanges |= ColoursChanged; }
    }

    public Color BottomColor
    {
        get { UpgradeSettings(); return settings.bottomColor; }
        set { UpgradeSettings(); settings.bottomColor = value; pendingChanges |= ColoursChanged; }
    }

    public bool UseVerticalGradient
    {
        get { UpgradeSettings(); return settings.useVerticalGradient; }
        set { UpgradeSettings(); settings.useVerticalGradient = value; pendingChanges |= ColoursChanged; }
    }

    public int Alignment
    {
        get { UpgradeSettings(); return settings.alignment; }
        set { UpgradeSettings(); settings.alignment = value; pendingChanges |= LayoutChanged; }
    }

    public Vector3 GlyphScale
    {
        get { UpgradeSettings(); return settings.glyphScale; }
        set { UpgradeSettings(); settings.glyphScale = value; pendingChanges |= LayoutChanged; }
    }

    public bool KerningEnabled
    {
        get { UpgradeSettings(); return settings.kerningEnabled; }
        set { UpgradeSettings(); settings.kerningEnabled = value; pendingChanges |= LayoutChanged; }
    }

    public int MaxGlyphs
    {
        get { UpgradeSettings(); return settings.maxGlyphs; }
        set { UpgradeSettings(); settings.maxGlyphs = value; pendingChanges |= BuffersChanged; }
    }

    // The remainder by the font's gradient count keeps the sign: -1 stays -1.
    public int GradientIndex
    {
        get { UpgradeSettings(); return settings.gradientIndex; }
        set
        {
            UpgradeSettings();
            int rows = settings.bitmapFont != null ? settings.bitmapFont.gradientCount : 0;
            settings.gradientIndex = rows != 0 ? value % rows : value;
            pendingChanges |= LayoutChanged;
        }
    }

    public bool InlineStyles
    {
        get { UpgradeSettings(); return settings.inlineStyles; }
        set { UpgradeSettings(); settings.inlineStyles = value; pendingChanges |= LayoutChanged; }
    }

    public float LetterSpacing
    {
        get { UpgradeSettings(); return settings.letterSpacing; }
        set
        {
            UpgradeSettings();
            if (value == settings.letterSpacing)
                return;
            settings.letterSpacing = value;
            pendingChanges |= LayoutChanged;
        }
    }

    public float LineGap
    {
        get { UpgradeSettings(); return settings.lineGap; }
        set
        {
            UpgradeSettings();
            if (value == settings.lineGap)
                return;
            settings.lineGap = value;
            pendingChanges |= LayoutChanged;
        }
    }

    public string WrappedContent
    {
        get { return wrappedContent; }
    }

    public static int StyleCodeLength(char letter)
    {
        return Kit2dTextGeometry.StyleCodeLength(letter);
    }

    void UpgradeSettings()
    {
        if (settings == null)
            settings = new Kit2dTextSettings();
        if (settings.upgradeLevel != 1)
        {
            settings.bitmapFont = legacyFont;
            settings.content = legacyContent ?? "";
            settings.topColor = legacyTopColor;
            settings.bottomColor = legacyBottomColor;
            settings.useVerticalGradient = legacyUseGradient;
            settings.gradientIndex = legacyGradientIndex;
            settings.alignment = legacyAlignment;
            settings.glyphScale = legacyScale;
            settings.kerningEnabled = legacyKerning;
            settings.maxGlyphs = legacyMaxGlyphs;
            settings.inlineStyles = legacyInlineStyles;
            settings.wrapEnabled = legacyWrapEnabled;
            settings.wrapWidth = legacyWrapWidth;
            settings.letterSpacing = legacyLetterSpacing;
            settings.lineGap = legacyLineGap;
        }
        settings.upgradeLevel = 1;
    }

    public void ResolveActiveFont()
    {
        if (activeFont == null && settings.bitmapFont != null)
            activeFont = settings.bitmapFont.ResolveVariant();
    }

    public bool StylesAvailable()
    {
        UpgradeSettings();
        ResolveActiveFont();
        return settings.inlineStyles && activeFont != null && activeFont.hasGradientTexture;
    }

    // The text wrapped at wrapWidth font texels: at the last space of the line, or before the
    // glyph that does not fit when the line has none.
    public string WrapText(string s)
    {
        UpgradeSettings();
        ResolveActiveFont();
        if (s == null)
            return "";
        if (!settings.wrapEnabled || settings.wrapWidth == 0 || activeFont == null || activeFont.texelWorldSize == Vector2.Zero)
            return s;
        float limit = activeFont.texelWorldSize.x * settings.wrapWidth;
        float scale = settings.glyphScale.x;
        StringBuilder output = new StringBuilder(s.Length + 8);
        float x = 0;
        int mark = 0, markX = 0, spaceIndex = -1;
        bool skipNext = false;
        for (int i = 0; i < s.Length; i++)
        {
            char c = s[i];
            if (skipNext)
            {
                skipNext = false;
                continue;
            }
            if (settings.inlineStyles && c == '^')
            {
                int markup = Kit2dTextGeometry.MarkupLength(s, i);
                if (markup != 0)
                {
                    // The caret and the code's characters after it, its letter first.
                    output.Append(s, i, markup);
                    i += markup - 1;
                    continue;
                }
                skipNext = true;
            }
            if (c == '\n')
            {
                x = 0;
                markX = 0;
                mark = output.Length;
                spaceIndex = i;
            }
            else if (c == ' ')
            {
                Kit2dFontChar space = activeFont.GlyphOf(c);
                x += (space != null ? space.stepWidth : 0) * scale;
                mark = output.Length;
                markX = (int)x;
                spaceIndex = i;
            }
            else
            {
                Kit2dFontChar glyph = activeFont.GlyphOf(c);
                float step = glyph != null ? glyph.stepWidth * scale : 0;
                float right = glyph != null ? glyph.cornerB.x * scale : 0;
                if (x + right <= limit)
                {
                    x += step;
                }
                else if (markX > 0)
                {
                    // The cut text is laid out again from the character after the space: a
                    // doubled caret cut back is read again whole, not its second caret alone.
                    output.Length = mark + 1;
                    output.Append('\n');
                    x = 0;
                    markX = 0;
                    i = spaceIndex;
                    mark = output.Length;
                    skipNext = false;
                    continue;
                }
                else
                {
                    output.Append('\n');
                    x = step;
                }
            }
            output.Append(c);
            if (skipNext)
                output.Append('^');
        }
        return output.ToString();
    }

    void WrapContent()
    {
        wrappedContent = WrapText(settings.content);
    }

    // The glyphs the text draws: style codes, newlines and carets do not count, a doubled caret
    // counts once.
    public int TotalGlyphCount()
    {
        UpgradeSettings();
        ResolveActiveFont();
        if ((pendingChanges & (LayoutChanged | BuffersChanged)) != 0)
            WrapContent();
        string s = wrappedContent;
        int count = 0;
        for (int i = 0; i < s.Length; i++)
        {
            char c = s[i];
            if (c == '\n')
                continue;
            if (settings.inlineStyles && c == '^')
            {
                // As the layout reads it: the caret is never drawn, a code's characters are
                // consumed, any other character after it is drawn as itself.
                int markup = Kit2dTextGeometry.MarkupLength(s, i);
                if (markup != 0)
                {
                    i += markup - 1;
                    continue;
                }
                i++;
            }
            count++;
        }
        return count;
    }

    public int DrawnGlyphCount()
    {
        return Mathf.MinInt(TotalGlyphCount(), settings.maxGlyphs);
    }

    public Vector2 MeasureText(string s)
    {
        UpgradeSettings();
        ResolveActiveFont();
        if (activeFont == null)
            return Vector2.Zero;
        return Kit2dTextGeometry.Measure(s ?? "", Kit2dTextGeometry.UseContext(settings, activeFont, s));
    }

    public void Build(bool resizeBuffers)
    {
        if (resizeBuffers)
            pendingChanges |= BuffersChanged;
        Build();
    }

    public void Build()
    {
        UpgradeSettings();
        ResolveActiveFont();
        if (activeFont == null || ((pendingChanges & BuffersChanged) == 0 && textMesh != null))
            return;
        activeFont.BuildGlyphIndex();
        WrapContent();
        Kit2dTextContext context = Kit2dTextGeometry.UseContext(settings, activeFont, wrappedContent);
        int vertices, indexCount;
        Kit2dTextGeometry.BufferSizes(context, out vertices, out indexCount);
        // Buffers of the size needed already are written over: every element is rewritten.
        if (vertexBuffer == null || vertexBuffer.Length != vertices)
        {
            vertexBuffer = new Vector3[vertices];
            uvBuffer = new Vector2[vertices];
            colorBuffer = new Color32[vertices];
            styleColorBuffer = new Color32[vertices];
        }
        if (!activeFont.hasGradientTexture)
            gradientUvBuffer = null;
        else if (gradientUvBuffer == null || gradientUvBuffer.Length != vertices)
            gradientUvBuffer = new Vector2[vertices];
        if (indexBuffer == null || indexBuffer.Length != indexCount)
            indexBuffer = new int[indexCount];
        int[] indices = indexBuffer;
        Kit2dTextGeometry.BuildGlyphQuads(vertexBuffer, uvBuffer, gradientUvBuffer, styleColorBuffer, 0, context);
        FillMeshColours();
        Kit2dTextGeometry.WriteQuadIndices(indices, 0, 0, context);
        if (textMesh != null)
        {
            textMesh.Clear();
        }
        else
        {
            if (meshFilterRef == null)
                meshFilterRef = GetComponent<MeshFilter>();
            textMesh = new Mesh();
            textMesh.hideFlags = HideFlags.DontSave;
            if (meshFilterRef != null)
                meshFilterRef.mesh = textMesh;
        }
        textMesh.vertices = vertexBuffer;
        textMesh.uv = uvBuffer;
        if (gradientUvBuffer != null)
            textMesh.uv2 = gradientUvBuffer;
        textMesh.triangles = indices;
        textMesh.colors32 = colorBuffer;
        textMesh.RecalculateBounds();
        pendingChanges = 0;
    }

    // The colours the mesh takes: the style colours tinted, or a packed font's channel masks.
    void FillMeshColours()
    {
        if (activeFont.channelPacked)
        {
            System.Array.Copy(styleColorBuffer, colorBuffer, styleColorBuffer.Length);
            return;
        }
        Color32 top = Kit2dSpriteGeometry.ToColor32(settings.topColor);
        Color32 bottom = Kit2dSpriteGeometry.ToColor32(settings.useVerticalGradient ? settings.bottomColor : settings.topColor);
        bool premultiply = activeFont.alphaPremultiplied;
        // Opaque white tints nothing: the style colours are the mesh's as they are.
        if (!premultiply && IsOpaqueWhite(top) && IsOpaqueWhite(bottom))
        {
            System.Array.Copy(styleColorBuffer, colorBuffer, styleColorBuffer.Length);
            return;
        }
        for (int i = 0; i < styleColorBuffer.Length; i++)
            colorBuffer[i] = Tinted(i % 4 < 2 ? top : bottom, styleColorBuffer[i], premultiply);
    }

    static bool IsOpaqueWhite(Color32 c)
    {
        return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    }

    static Color32 Tinted(Color32 tint, Color32 style, bool premultiply)
    {
        int r = tint.r * style.r / 255, g = tint.g * style.g / 255, b = tint.b * style.b / 255, a = tint.a * style.a / 255;
        if (premultiply)
        {
            r = a * r / 255;
            g = a * g / 255;
            b = a * b / 255;
        }
        return new Color32((byte)r, (byte)g, (byte)b, (byte)a);
    }

    // The layout when the text changed, the colours when they did. A text with inline styles
    // retints too, since its codes choose colours, and a packed font's masks follow the layout.
    public void Commit()
    {
        UpgradeSettings();
        ResolveActiveFont();
        if (activeFont == null)
            return;
        activeFont.BuildGlyphIndex();
        if ((pendingChanges & BuffersChanged) != 0 || textMesh == null)
        {
            Build(true);
            return;
        }
        bool recolour = (pendingChanges & ColoursChanged) != 0;
        if ((pendingChanges & LayoutChanged) != 0)
        {
            WrapContent();
            Kit2dTextContext context = Kit2dTextGeometry.UseContext(settings, activeFont, wrappedContent);
            Kit2dTextGeometry.BuildGlyphQuads(vertexBuffer, uvBuffer, gradientUvBuffer, styleColorBuffer, 0, context);
            textMesh.vertices = vertexBuffer;
            textMesh.uv = uvBuffer;
            if (gradientUvBuffer != null)
                textMesh.uv2 = gradientUvBuffer;
            textMesh.RecalculateBounds();
            recolour |= settings.inlineStyles || activeFont.channelPacked;
        }
        if (recolour)
        {
            FillMeshColours();
            textMesh.colors32 = colorBuffer;
        }
        pendingChanges = 0;
    }

    // One font texel becomes one screen pixel; each axis keeps its sign.
    public void FitToPixels()
    {
        UpgradeSettings();
        ResolveActiveFont();
        float s = 1.0f;
        Camera main = Camera.main;
        if (Kit2dPixelCamera.Current != null)
        {
            if (activeFont != null && activeFont.formatVersion < 1)
                Debug.LogErrorMessage("Bitmap font " + activeFont.name + " is too old to fit text to pixels; rebuild it", this);
            if (activeFont != null)
                s = activeFont.invBuildOrthoSize * activeFont.halfBuildHeight;
        }
        else if (main != null)
        {
            s = main.orthographic ? main.orthographicSize
                                  : Kit2dPixelScaleHelper.PerspectiveSize(main.fieldOfView,
                                                                          transform.position.z - main.transform.position.z);
        }
        Vector3 scale = settings.glyphScale;
        GlyphScale = new Vector3(scale.x < 0 ? -s : s, scale.y < 0 ? -s : s, scale.z < 0 ? -s : s);
    }

    public void RefreshMaterial()
    {
        if (activeFont == null)
            return;
        Renderer drawing = renderer;
        if (drawing != null && drawing.sharedMaterial != activeFont.DrawMaterial)
            drawing.sharedMaterial = activeFont.DrawMaterial;
    }

    public bool IsUsingAtlas(Kit2dSpriteAtlas atlas)
    {
        UpgradeSettings();
        if (settings.bitmapFont == null || settings.bitmapFont.sourceAtlas == null)
            return true;
        return settings.bitmapFont.sourceAtlas == atlas;
    }

    public void Rebuild()
    {
        UpgradeSettings();
        if (settings.bitmapFont != null)
        {
            activeFont = settings.bitmapFont.ResolveVariant();
            RefreshMaterial();
        }
        Build(true);
    }

    void Awake()
    {
        UpgradeSettings();
        if (settings.bitmapFont != null)
            activeFont = settings.bitmapFont.ResolveVariant();
        pendingChanges = BuffersChanged;
        if (settings.bitmapFont != null)
        {
            Build();
            RefreshMaterial();
        }
    }

    void OnDestroy()
    {
        if (meshFilterRef == null)
            meshFilterRef = GetComponent<MeshFilter>();
        if (meshFilterRef != null && meshFilterRef.sharedMesh != null)
        {
            DestroyImmediate(meshFilterRef.sharedMesh, true);
            meshFilterRef.sharedMesh = null;
        }
    }
}
