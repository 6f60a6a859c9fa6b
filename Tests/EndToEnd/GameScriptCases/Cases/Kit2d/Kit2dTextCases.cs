using System.Collections;
using System.Collections.Generic;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Bitmap fonts, the text layout and the text label.
    public static class Kit2dTextCases
    {
        // A font of 128 glyphs, each one unit a side and one unit of advance; code c's texture
        // coordinates are (c, c) to (c + 1, c + 1) hundredths, so that a quad tells its glyph.
        static Kit2dBitmapFont Font()
        {
            Kit2dBitmapFont font = new GameObject("Font").AddComponent<Kit2dBitmapFont>();
            font.glyphs = new Kit2dFontChar[128];
            for (int c = 0; c < 128; c++)
            {
                Kit2dFontChar glyph = new Kit2dFontChar();
                glyph.cornerA = new Vector3(0, 0, 0);
                glyph.cornerB = new Vector3(1, 1, 0);
                glyph.texA = new Vector3(c / 100f, c / 100f, 0);
                glyph.texB = new Vector3((c + 1) / 100f, (c + 1) / 100f, 0);
                glyph.stepWidth = 1;
                font.glyphs[c] = glyph;
            }
            font.lineHeight = 1;
            font.fontMaterial = Kit2dFixtures.NewMaterial("Font Material");
            return font;
        }

        static Kit2dTextSettings Settings(string content, int maxGlyphs)
        {
            Kit2dTextSettings settings = new Kit2dTextSettings();
            settings.content = content;
            settings.maxGlyphs = maxGlyphs;
            settings.inlineStyles = true;
            settings.upgradeLevel = 1;
            return settings;
        }

        // The layout of the text into fresh buffers: positions, uvs and colours.
        static int Lay(Kit2dBitmapFont font, Kit2dTextSettings settings, out Vector3[] positions, out Vector2[] uvs, out Color32[] colours)
        {
            Kit2dTextContext context = Kit2dTextGeometry.UseContext(settings, font, settings.content);
            int vertices, indices;
            Kit2dTextGeometry.BufferSizes(context, out vertices, out indices);
            positions = new Vector3[vertices];
            uvs = new Vector2[vertices];
            colours = new Color32[vertices];
            return Kit2dTextGeometry.BuildGlyphQuads(positions, uvs, null, colours, 0, context);
        }

        static readonly Color32 Red = new Color32(255, 0, 0, 255);
        static readonly Color32 Magenta = new Color32(255, 0, 255, 255);
        static readonly Color32 White = new Color32(255, 255, 255, 255);

        public static IEnumerator Font(CaseTable t)
        {
            Kit2dBitmapFont font = Font();
            t.True("a code beyond the table draws glyph 0", font.GlyphOf(300) == font.glyphs[0]);
            Dictionary<int, Kit2dFontChar> index = new Dictionary<int, Kit2dFontChar>();
            index[0] = font.glyphs[1];
            index[65] = font.glyphs[2];
            font.StoreGlyphIndex(index);
            Kit2dBitmapFont fresh = new GameObject("Fresh").AddComponent<Kit2dBitmapFont>();
            fresh.glyphKeys = font.glyphKeys;
            fresh.glyphValues = font.glyphValues;
            fresh.useGlyphIndex = true;
            t.True("the stored index is built again", fresh.GlyphOf(65) == font.glyphs[2] && fresh.GlyphOf(0) == font.glyphs[1]);
            t.True("an absent code draws the glyph under 0", fresh.GlyphOf(66) == font.glyphs[1]);

            t.True("a font without variants resolves to itself", font.ResolveVariant() == font);
            t.True("and draws its material", font.DrawMaterial == font.fontMaterial);
            font.copyMaterial = true;
            font.ForgetVariant();
            font.ResolveVariant();
            Material copy = font.DrawMaterial;
            font.ResolveVariant();
            t.True("a copied material is made once", copy != null && copy != font.fontMaterial && font.DrawMaterial == copy);

            Kit2dSpriteAtlas atlas = Kit2dFixtures.Atlas(1);
            atlas.copyMaterials = true;
            font.sourceAtlas = atlas;
            font.ForgetVariant();
            GameProbe.ClearLog();
            font.ResolveVariant();
            font.ResolveVariant();
            t.True("a material the atlas lacks draws none", font.DrawMaterial == null);
            string log = GameProbe.LogText();
            t.True("with one error", log.Contains("holds no copy") && log.IndexOf("holds no copy") == log.LastIndexOf("holds no copy"));
            Object.DestroyImmediate(atlas.gameObject);
            Object.DestroyImmediate(fresh.gameObject);
            Object.DestroyImmediate(font.gameObject);
            yield return null;
        }

        public static IEnumerator Layout(CaseTable t)
        {
            Kit2dBitmapFont font = Font();
            Vector3[] positions;
            Vector2[] uvs;
            Color32[] colours;
            Kit2dTextSettings settings = Settings("AB", 2);
            settings.maxGlyphs = 1;
            t.Equal("AB with one quad draws one glyph", Lay(font, settings, out positions, out uvs, out colours), 1);
            t.Exact("A", uvs[0], new Vector2(0.65f, 0.65f));

            settings = Settings("AB", 3);
            Lay(font, settings, out positions, out uvs, out colours);
            t.Exact("the quads past the text collapse to the origin", positions[9], Vector3.Zero);

            object[][] codes = {
                new object[] { "^cF00F red", 4, Red, Red },
                new object[] { "^cZZZZ red", 4, Magenta, Magenta },
                new object[] { "ab^c12", 2, White, White },
                new object[] { "^gF00FFFFF x", 2, Red, White },
            };
            foreach (object[] c in codes)
            {
                settings = Settings((string)c[0], 8);
                int drawn = Lay(font, settings, out positions, out uvs, out colours);
                t.Equal((string)c[0] + ": glyphs", drawn, (int)c[1]);
                t.Equal((string)c[0] + ": top", colours[4 * (drawn - 1)], (Color32)c[2]);
                t.Equal((string)c[0] + ": bottom", colours[4 * (drawn - 1) + 2], (Color32)c[3]);
            }
            settings = Settings("a^^b^", 8);
            t.Equal("a doubled caret draws one, a trailing one none", Lay(font, settings, out positions, out uvs, out colours), 3);
            t.Exact("the caret's glyph", uvs[4], new Vector2(0.94f, 0.94f));

            font.formatVersion = 2;
            font.texelWorldSize = new Vector2(0.5f, 0.5f);
            settings = Settings("", 8);
            settings.alignment = 4;
            Kit2dTextContext context = Kit2dTextGeometry.UseContext(settings, font, "");
            t.Exact("centred 7 units: -3.5", Kit2dTextGeometry.LineShiftX(7, context), -3.5f);
            t.Exact("centred 7.2 units: -4", Kit2dTextGeometry.LineShiftX(7.2f, context), -4.0f);
            settings.alignment = 6;
            t.Exact("bottom left starts at -h - L", Kit2dTextGeometry.LineStartY(-3, context), 2);

            font.kerningPairs = new[] { new Kit2dKerningPair { leftCode = 'A', rightCode = 'V', adjust = -0.5f } };
            settings = Settings("AVA^c000FV", 8);
            settings.kerningEnabled = true;
            Lay(font, settings, out positions, out uvs, out colours);
            t.Exact("kerning between adjacent characters", positions[4].x, 0.5f);
            t.Exact("not across a style code", positions[12].x, 2.5f);
            Object.DestroyImmediate(font.gameObject);
            yield return null;
        }

        static Kit2dTextLabel Label(Kit2dBitmapFont font, string content, int maxGlyphs)
        {
            GameObject go = Kit2dFixtures.SpriteObject("Label");
            go.SetActive(false);
            Kit2dTextLabel label = go.AddComponent<Kit2dTextLabel>();
            label.settings = Settings(content, maxGlyphs);
            label.settings.inlineStyles = false;
            label.settings.bitmapFont = font;
            go.SetActive(true);
            return label;
        }

        public static IEnumerator Label(CaseTable t)
        {
            Kit2dBitmapFont font = Font();
            Kit2dTextLabel label = Label(font, "Hello", 8);
            Mesh mesh = label.TextMesh;
            t.Equal("woken with a font it is built", mesh.vertexCount, 32);
            mesh.colors32 = new Color32[32];
            label.Content = "World";
            label.Commit();
            t.Exact("Content then Commit rewrites positions", mesh.uv[0], new Vector2(0.87f, 0.87f));
            t.Equal("but not colours", mesh.colors32[0], new Color32(0, 0, 0, 0));
            mesh.vertices = new Vector3[32];
            label.TopColor = Color.Red;
            label.Commit();
            t.Equal("TopColor then Commit rewrites colours", mesh.colors32[0], Red);
            t.Exact("but not positions", mesh.vertices[1], Vector3.Zero);
            label.MaxGlyphs = 4;
            label.Commit();
            t.Equal("MaxGlyphs rebuilds everything", label.TextMesh.vertexCount, 16);
            label.Content = "Longer text";
            t.Equal("DrawnGlyphCount is maxGlyphs", label.DrawnGlyphCount(), 4);
            t.Equal("TotalGlyphCount the whole text", label.TotalGlyphCount(), 11);
            label.InlineStyles = true;
            label.Content = "^cF00Fab^^";
            t.Equal("style codes do not count, a doubled caret once", label.TotalGlyphCount(), 3);
            label.Content = "a^!b^ c";
            t.Equal("a caret before another character is not drawn and does not count", label.TotalGlyphCount(), 5);
            label.Content = "ab";
            label.Commit();

            label.BottomColor = Color.Blue;
            label.Commit();
            t.Equal("bottomColor is ignored without the gradient", label.TextMesh.colors32[2], Red);
            label.UseVerticalGradient = true;
            label.Commit();
            t.Equal("and used with it", label.TextMesh.colors32[2], new Color32(0, 0, 255, 255));

            label.Content = "ab^cF00Fcd";
            label.TopColor = Color.White;
            label.UseVerticalGradient = false;
            label.Commit();
            label.Content = "^c0F0Fab";
            label.Commit();
            t.Equal("a text change with colour codes retints", label.TextMesh.colors32[0], new Color32(0, 255, 0, 255));

            font.gradientCount = 3;
            label.GradientIndex = 5;
            t.Equal("GradientIndex 5 of 3 stores 2", label.GradientIndex, 2);
            label.GradientIndex = -1;
            t.Equal("-1 stores -1", label.GradientIndex, -1);

            font.alphaPremultiplied = true;
            label.Content = "ab";
            label.TopColor = new Color(1, 1, 1, 128 / 255f);
            label.Commit();
            t.Equal("premultiplied: alpha 128 halves the channels", label.TextMesh.colors32[0], new Color32(128, 128, 128, 128));
            font.alphaPremultiplied = false;

            font.texelWorldSize = new Vector2(1, 1);
            label.WrapEnabled = true;
            label.WrapWidth = 3;
            t.Text("a long word breaks only by a hard break", label.WrapText("abcdefg"), "abc\ndef\ng");
            t.Text("a line breaks at its last space", label.WrapText("ab cd"), "ab \ncd");
            // A style code is its caret and the code's characters, its letter first: what follows
            // it is laid out and measured.
            label.WrapWidth = 4;
            string[][] styled = {
                new[] { "a newline after a colour code", "ab^cF00F\ncdef", "ab^cF00F\ncdef" },
                new[] { "a space after a colour code", "ab^cF00F cdef", "ab^cF00F \ncdef" },
                new[] { "a glyph after a gradient code", "ab^g01234567cdef", "ab^g01234567cd\nef" },
                new[] { "a glyph after a digit code", "ab^1cdef", "ab^1cd\nef" },
                new[] { "a code cut by the end of the text", "ab^cF0", "ab^cF0" },
                new[] { "a doubled caret after a cut-back break", "ab c^^d", "ab \nc^^d" },
            };
            foreach (string[] row in styled)
                t.Text("wrapping " + row[0], label.WrapText(row[1]), row[2]);
            // A doubled caret that does not fit at width 3 breaks the line at its space and stays
            // a drawn caret, not the start of a colour code.
            label.WrapWidth = 3;
            t.Text("wrapping a doubled caret that starts a cut-back line", label.WrapText("ab ^^cd"), "ab \n^^cd");
            Object.DestroyImmediate(label.gameObject);

            font.channelPacked = true;
            font.glyphs[65].packChannel = 2;
            Kit2dTextLabel packed = Label(font, "A", 2);
            t.Equal("a packed font's mesh colours are its channel masks", packed.TextMesh.colors32[0], new Color32(255, 0, 0, 0));
            Object.DestroyImmediate(packed.gameObject);
            Object.DestroyImmediate(font.gameObject);
            yield return null;
        }
    }
}
