using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Text meshes and fonts.
    public static class TextCases
    {
        static TextMesh NewTextMesh()
        {
            GameObject gameObject = new GameObject("Text");
            gameObject.AddComponent<MeshRenderer>();
            return gameObject.AddComponent<TextMesh>();
        }

        static CharacterInfo Record(char character, float width)
        {
            CharacterInfo info = new CharacterInfo();
            info.index = character;
            info.uv = new Rect(0f, 0f, 0.5f, 0.5f);
            info.vert = new Rect(0f, 0f, 8f, -10f);
            info.width = width;
            return info;
        }

        public static IEnumerator TextMeshes(CaseTable t)
        {
            TextMesh text = NewTextMesh();
            t.True("the built-in font without one", text.font != null);
            text.text = "MAZE";
            t.Text("the text", text.text, "MAZE");
            Mesh mesh = RenderingProbe.TextMeshMesh(text);
            t.True("laid out into its mesh", mesh != null && mesh.vertexCount > 0);
            mesh.Clear();
            text.text = "MAZE";
            t.Equal("the same text is not laid out again", mesh.vertexCount, 0);
            text.text = "MAZES";
            t.True("a new one is", mesh.vertexCount > 0);

            Color[] colors = { new Color(1.2f, -0.3f, 0.5f, float.NaN), new Color(0.5f, 1.5f, -1f, 0.2f) };
            Color[] read = { new Color(1f, 0f, 128f / 255f, 0f), new Color(128f / 255f, 1f, 0f, 51f / 255f) };
            for (int i = 0; i < colors.Length; i++)
            {
                text.color = colors[i];
                t.Exact("colour " + i + " as bytes", text.color, read[i]);
            }
            text.alignment = (TextAlignment)70000;
            t.Equal("the alignment in 16 bits", (int)text.alignment, 4464);
            text.anchor = (TextAnchor)70000;
            t.Equal("the anchor in 16 bits", (int)text.anchor, 4464);
            text.fontSize = 24;
            text.fontStyle = FontStyle.Bold;
            text.offsetZ = -1f;
            text.characterSize = 0.25f;
            text.lineSpacing = 1.5f;
            text.tabSize = 8f;
            text.richText = false;
            t.True("the settings as stored", text.fontSize == 24 && text.fontStyle == FontStyle.Bold && text.offsetZ == -1f &&
                   text.characterSize == 0.25f && text.lineSpacing == 1.5f && text.tabSize == 8f && !text.richText);
            Font font = new Font("Own");
            text.font = font;
            t.True("a font of its own", text.font == font);
            yield return null;
        }

        public static IEnumerator Fonts(CaseTable t)
        {
            Font font = new Font("Bitmap");
            t.Text("named", font.name, "Bitmap");
            t.Text("a font without a name", new Font().name, "");
            font.characterInfo = new CharacterInfo[] { Record('A', 9f), Record('C', 7f) };
            t.Equal("the records", font.characterInfo.Length, 2);
            t.Equal("copied field by field", font.characterInfo[1].width, 7f);
            t.True("has A", font.HasCharacter('A'));
            t.True("lacks B", !font.HasCharacter('B'));
            CharacterInfo info;
            t.True("A's record", font.GetCharacterInfo('A', out info));
            t.Equal("its index", info.index, (int)'A');
            t.Equal("its advance", info.width, 9f);
            t.Exact("its quad", info.vert, new Rect(0f, 0f, 8f, -10f));
            t.Exact("its texture rectangle", info.uv, new Rect(0f, 0f, 0.5f, 0.5f));
            CharacterInfo untouched = new CharacterInfo();
            untouched.index = 99;
            untouched.width = 3f;
            t.True("no record for B", !font.GetCharacterInfo('B', out untouched));
            t.True("leaving the value as passed", untouched.index == 99 && untouched.width == 3f);

            RenderingProbe.ClearLog();
            font.GetCharacterInfo('A', out info, 12, FontStyle.Bold);
            t.Equal("a bitmap font takes no size or style: each lookup says so",
                    RenderingProbe.Count("Font size and style overrides are only supported for dynamic fonts."), 3);
            RenderingProbe.ClearLog();
            font.fontNames = new string[] { "Arial" };
            t.Equal("nor names", RenderingProbe.Count("Font.names can only be set for dynamic fonts."), 1);
            t.Equal("which it keeps", font.fontNames.Length, 0);

            font.characterInfo = new CharacterInfo[0];
            t.Equal("an empty array leaves no records", font.characterInfo.Length, 0);
            t.True("and no A", !font.HasCharacter('A'));
            Material material = RenderingProbe.NewMaterial("Glyphs");
            font.material = material;
            t.True("the material", font.material == material);
            t.Raises<NullReferenceException>("a destroyed font", "", () => { TamsoEngine.Object.DestroyImmediate(font); font.HasCharacter('A'); });
            yield return null;
        }
    }
}
