using System;
using System.Diagnostics;
using System.IO;
using TamsoEngine;

// Two comparisons in one run, each round timing one frame's worth of both sides, alternating:
// 1,000 plain sprites switching between two entries every frame against a plain loop writing the
// same positions, texture coordinates and colours into the same meshes; and laying out and
// building a 1,000-glyph label against a plain loop writing 1,000 quads from the same glyph
// table into one mesh. The file gets the median frame of the sprites and the median round of the
// label, each side's own, in nanoseconds per sprite (or glyph).
public class SpriteKitBench : MonoBehaviour
{
    const int SpriteCount = 1000;
    const int Frames = 300;
    const int GlyphCount = 1000;
    const int LabelRounds = 50;

    void Start()
    {
        Kit2dSpriteAtlas atlas = NewAtlas();
        Kit2dBasicSprite[] sprites = new Kit2dBasicSprite[SpriteCount];
        Mesh[] meshes = new Mesh[SpriteCount];
        for (int i = 0; i < SpriteCount; i++)
        {
            GameObject go = new GameObject("Sprite " + i);
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            sprites[i] = Kit2dBasicSprite.AttachBasic(go, atlas, 0);
            meshes[i] = sprites[i].BuiltMesh;
        }
        Vector3[][] positions = new Vector3[2][];
        Color32[] colors = new Color32[4];
        Kit2dSpriteGeometry.FillColors(colors, 0, 4, Color.White, false);
        for (int e = 0; e < 2; e++)
        {
            positions[e] = new Vector3[4];
            for (int v = 0; v < 4; v++)
                positions[e][v] = atlas.entries[e].vertexPositions[v];
        }

        long[] kitTicks = new long[Frames];
        long[] plainTicks = new long[Frames];
        Stopwatch watch = new Stopwatch();
        for (int frame = 0; frame < Frames; frame++)
        {
            int entry = (frame + 1) % 2;
            watch.Restart();
            for (int i = 0; i < SpriteCount; i++)
                sprites[i].SpriteIndex = entry;
            kitTicks[frame] = watch.ElapsedTicks;
            watch.Restart();
            for (int i = 0; i < SpriteCount; i++)
            {
                Mesh mesh = meshes[i];
                mesh.vertices = positions[entry];
                mesh.uv = atlas.entries[entry].texCoords;
                mesh.colors32 = colors;
            }
            plainTicks[frame] = watch.ElapsedTicks;
        }
        double perSprite = 1e9 / Stopwatch.Frequency / SpriteCount;
        long[] labelTicks = new long[LabelRounds];
        long[] quadTicks = new long[LabelRounds];
        TimeLabel(labelTicks, quadTicks);
        double perGlyph = 1e9 / Stopwatch.Frequency / GlyphCount;
        string output = Environment.GetEnvironmentVariable("TAMSO_SPRITE_KIT_BENCH_OUT");
        if (!string.IsNullOrEmpty(output))
            File.WriteAllText(output, (MedianTicks(kitTicks) * perSprite).ToString("R") + " " + (MedianTicks(plainTicks) * perSprite).ToString("R")
                                      + " " + (MedianTicks(labelTicks) * perGlyph).ToString("R") + " "
                                      + (MedianTicks(quadTicks) * perGlyph).ToString("R"));
    }

    // The median frame or round: a collection or a descheduling lands in a few of one side only.
    public static double MedianTicks(long[] ticks)
    {
        long[] sorted = (long[])ticks.Clone();
        Array.Sort(sorted);
        int middle = sorted.Length / 2;
        return sorted.Length % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2.0;
    }

    // A label of 1,000 glyphs built anew each round, against the same quads written from the
    // glyph table by a plain loop into one mesh.
    static void TimeLabel(long[] labelTicks, long[] quadTicks)
    {
        Kit2dBitmapFont font = NewFont();
        char[] letters = new char[GlyphCount];
        for (int i = 0; i < GlyphCount; i++)
            letters[i] = (char)('a' + i % 26);
        string text = new string(letters);
        GameObject go = new GameObject("Label");
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        go.SetActive(false);
        Kit2dTextLabel built = go.AddComponent<Kit2dTextLabel>();
        built.settings.upgradeLevel = 1;
        built.settings.bitmapFont = font;
        built.settings.maxGlyphs = GlyphCount;
        go.SetActive(true);
        Mesh mesh = new Mesh();
        Vector3[] positions = new Vector3[GlyphCount * 4];
        Vector2[] uvs = new Vector2[GlyphCount * 4];
        Color32[] colors = new Color32[GlyphCount * 4];
        int[] indices = new int[GlyphCount * 6];
        Stopwatch watch = new Stopwatch();
        for (int round = 0; round < LabelRounds; round++)
        {
            watch.Restart();
            built.Content = round % 2 == 0 ? text : text.ToUpperInvariant();
            built.Build(true);
            labelTicks[round] = watch.ElapsedTicks;
            watch.Restart();
            string shown = round % 2 == 0 ? text : text.ToUpperInvariant();
            float x = 0;
            for (int g = 0; g < GlyphCount; g++)
            {
                Kit2dFontChar glyph = font.glyphs[shown[g]];
                int v = 4 * g;
                positions[v] = new Vector3(x + glyph.cornerA.x, glyph.cornerA.y, 0);
                positions[v + 1] = new Vector3(x + glyph.cornerB.x, glyph.cornerA.y, 0);
                positions[v + 2] = new Vector3(x + glyph.cornerA.x, glyph.cornerB.y, 0);
                positions[v + 3] = new Vector3(x + glyph.cornerB.x, glyph.cornerB.y, 0);
                uvs[v] = new Vector2(glyph.texA.x, glyph.texA.y);
                uvs[v + 1] = new Vector2(glyph.texB.x, glyph.texA.y);
                uvs[v + 2] = new Vector2(glyph.texA.x, glyph.texB.y);
                uvs[v + 3] = new Vector2(glyph.texB.x, glyph.texB.y);
                colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = new Color32(255, 255, 255, 255);
                int k = 6 * g;
                indices[k] = v;
                indices[k + 1] = v + 1;
                indices[k + 2] = v + 3;
                indices[k + 3] = v + 2;
                indices[k + 4] = v;
                indices[k + 5] = v + 3;
                x += glyph.stepWidth;
            }
            mesh.Clear();
            mesh.vertices = positions;
            mesh.uv = uvs;
            mesh.triangles = indices;
            mesh.colors32 = colors;
            mesh.RecalculateBounds();
            quadTicks[round] = watch.ElapsedTicks;
        }
    }

    // 128 glyphs of one unit a side, one unit of advance.
    static Kit2dBitmapFont NewFont()
    {
        Kit2dBitmapFont font = new GameObject("Font").AddComponent<Kit2dBitmapFont>();
        font.glyphs = new Kit2dFontChar[128];
        for (int c = 0; c < 128; c++)
        {
            Kit2dFontChar glyph = new Kit2dFontChar();
            glyph.cornerB = new Vector3(1, 1, 0);
            glyph.texA = new Vector3(c / 128f, 0, 0);
            glyph.texB = new Vector3((c + 1) / 128f, 1, 0);
            glyph.stepWidth = 1;
            font.glyphs[c] = glyph;
        }
        font.lineHeight = 1;
        return font;
    }

    // Two quads of one material, of different sizes and texture rectangles.
    static Kit2dSpriteAtlas NewAtlas()
    {
        GameObject holder = new GameObject("Atlas");
        Kit2dSpriteAtlas atlas = holder.AddComponent<Kit2dSpriteAtlas>();
        atlas.entries = new[] { Quad("small", 1, new Vector2(0, 0)), Quad("large", 2, new Vector2(0.5f, 0.5f)) };
        atlas.materialList = new Material[0];
        return atlas;
    }

    static Kit2dSpriteEntry Quad(string name, float half, Vector2 uv)
    {
        Kit2dSpriteEntry entry = new Kit2dSpriteEntry();
        entry.spriteName = name;
        entry.vertexPositions = new[] { new Vector3(-half, -half, 0), new Vector3(half, -half, 0), new Vector3(-half, half, 0),
                                        new Vector3(half, half, 0) };
        entry.texCoords = new[] { uv, uv + new Vector2(0.5f, 0), uv + new Vector2(0, 0.5f), uv + new Vector2(0.5f, 0.5f) };
        entry.triangleIndices = new[] { 0, 3, 1, 2, 3, 0 };
        entry.trimBounds = new[] { Vector3.Zero, new Vector3(2 * half, 2 * half, 0) };
        entry.fullBounds = entry.trimBounds;
        return entry;
    }
}
