using System;
using System.Diagnostics;
using System.IO;
using TamsoEngine;

// 1,000 plain sprites switching between two entries every frame, against a plain loop writing
// the same positions, texture coordinates and colours into the same meshes, in one run: each
// round times one frame's worth of both, alternating, and the file gets the two totals in
// nanoseconds per sprite and frame.
public class SpriteKitBench : MonoBehaviour
{
    const int SpriteCount = 1000;
    const int Frames = 300;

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

        Stopwatch kit = new Stopwatch();
        Stopwatch plain = new Stopwatch();
        for (int frame = 0; frame < Frames; frame++)
        {
            int entry = (frame + 1) % 2;
            kit.Start();
            for (int i = 0; i < SpriteCount; i++)
                sprites[i].SpriteIndex = entry;
            kit.Stop();
            plain.Start();
            for (int i = 0; i < SpriteCount; i++)
            {
                Mesh mesh = meshes[i];
                mesh.vertices = positions[entry];
                mesh.uv = atlas.entries[entry].texCoords;
                mesh.colors32 = colors;
            }
            plain.Stop();
        }
        double perSprite = 1e9 / Stopwatch.Frequency / ((double)SpriteCount * Frames);
        string output = Environment.GetEnvironmentVariable("TAMSO_SPRITE_KIT_BENCH_OUT");
        if (!string.IsNullOrEmpty(output))
            File.WriteAllText(output, (kit.ElapsedTicks * perSprite).ToString("R") + " " + (plain.ElapsedTicks * perSprite).ToString("R"));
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
