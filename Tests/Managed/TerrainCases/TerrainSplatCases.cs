using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class TerrainSplatCases
    {
        static SplatPrototype[] Splats(int count)
        {
            SplatPrototype[] splats = new SplatPrototype[count];
            for (int i = 0; i < count; ++i)
                splats[i] = new SplatPrototype();
            return splats;
        }

        // A new record tiles every 15 units; an alphamap texture holds four layers.
        public static void Prototypes(CaseTable t)
        {
            SplatPrototype fresh = new SplatPrototype();
            t.Exact("tileSize", fresh.tileSize, new Vector2(15f, 15f));
            t.Exact("tileOffset", fresh.tileOffset, new Vector2(0f, 0f));
            TerrainData data = new TerrainData();
            t.Equal("no layers", data.alphamapLayers, 0);
            SplatPrototype[] five = Splats(5);
            five[1].tileSize = new Vector2(8f, 4f);
            five[1].tileOffset = new Vector2(1f, 2f);
            data.splatPrototypes = five;
            t.Equal("five layers", data.alphamapLayers, 5);
            t.Equal("two textures", data.alphamapTextureCount, 2);
            t.Equal("two in the array", data.alphamapTextures.Length, 2);
            t.True("the second texture", data.GetAlphamapTexture(1) != null);
            t.True("a third is refused", data.GetAlphamapTexture(2) == null);
            t.True("a negative index is refused", data.GetAlphamapTexture(-1) == null);
            SplatPrototype[] read = data.splatPrototypes;
            t.Equal("five records", read.Length, 5);
            t.Exact("tileSize kept", read[1].tileSize, new Vector2(8f, 4f));
            t.Exact("tileOffset kept", read[1].tileOffset, new Vector2(1f, 2f));
            t.True("no texture", read[0].texture == null);
            data.splatPrototypes = Splats(3);
            t.Equal("one texture", data.alphamapTextureCount, 1);
            t.Raises<NullReferenceException>("a null element", "(null)", () => data.splatPrototypes = new SplatPrototype[] { null });
            t.Equal("unchanged", data.alphamapLayers, 3);
        }

        // Weights cross as [y, x, layer]; four layers a texture, the fifth in the next one's red.
        public static void Alphamaps(CaseTable t)
        {
            TerrainData data = new TerrainData();
            data.splatPrototypes = Splats(4);
            t.Raises<Exception>("three layers on four splats", () => data.SetAlphamaps(0, 0, new float[1, 1, 3]));
            t.Raises<NullReferenceException>("no map", () => data.SetAlphamaps(0, 0, null));
            data.splatPrototypes = Splats(5);
            float[,,] map = new float[1, 2, 5];
            map[0, 1, 4] = 1f;
            map[0, 1, 0] = 0.5f;
            data.SetAlphamaps(3, 2, map);
            float[,,] read = data.GetAlphamaps(3, 2, 2, 1);
            t.Equal("rows", read.GetLength(0), 1);
            t.Equal("columns", read.GetLength(1), 2);
            t.Equal("layers", read.GetLength(2), 5);
            t.Exact("layer 4", read[0, 1, 4], 1f);
            t.Exact("layer 0 in steps of 1/255", read[0, 1, 0], 128f / 255f);
            Color texel = data.GetAlphamapTexture(1).GetPixel(4, 2);
            t.Exact("texture 1 holds layer 4 in red", texel, new Color(1f, 0f, 0f, 0f));

            data.alphamapResolution = 4096;
            t.Equal("clamped to 2048", data.alphamapResolution, 2048);
            data.alphamapResolution = 8;
            t.Equal("clamped to 16", data.alphamapResolution, 16);
            t.Equal("alphamapWidth", data.alphamapWidth, 16);
            float[,,] reset = data.GetAlphamaps(0, 0, 16, 16);
            t.Exact("all weight on layer 0", reset[7, 9, 0], 1f);
            t.Exact("none on layer 4", reset[7, 9, 4], 0f);
            data.baseMapResolution = 3;
            t.Equal("base map clamped", data.baseMapResolution, 16);
            data.SetBasemapDirty(true);
            data.RecalculateBasemapIfDirty();
        }

        // Tree prototypes cross whole; instances follow a shorter list.
        public static void TreePrototypes(CaseTable t)
        {
            TreePrototype fresh = new TreePrototype();
            t.True("no prefab", fresh.prefab == null);
            t.Exact("no bend", fresh.bendFactor, 0f);
            TerrainData data = new TerrainData();
            GameObject prefab = new GameObject("Pine");
            TreePrototype pine = new TreePrototype();
            pine.prefab = prefab;
            pine.bendFactor = 0.75f;
            TreeInstance tree = new TreeInstance();
            tree.index = 3;
            data.treePrototypes = new TreePrototype[] { pine, new TreePrototype(), new TreePrototype(), new TreePrototype() };
            data.treeInstances = new TreeInstance[] { tree };
            data.treePrototypes = new TreePrototype[] { pine };
            t.Equal("index clamped to 0", data.treeInstances[0].index, 0);
            TreePrototype[] read = data.treePrototypes;
            t.Equal("one", read.Length, 1);
            t.True("the prefab", read[0].prefab == prefab);
            t.Exact("the bend", read[0].bendFactor, 0.75f);
            data.treePrototypes = null;
            t.Equal("none", data.treePrototypes.Length, 0);
            TamsoEngine.Object.DestroyImmediate(prefab);
        }
    }
}
