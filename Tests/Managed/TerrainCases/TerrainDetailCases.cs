using System;
using TamsoEngine;

namespace TamsoTests
{
    public static class TerrainDetailCases
    {
        // The grid divides the request before either part is clamped.
        public static void Resolution(CaseTable t)
        {
            TerrainData data = new TerrainData();
            data.SetDetailResolution(1024, 4);
            t.Equal("detailResolution", data.detailResolution, 2048);
            t.Equal("detailWidth", data.detailWidth, 2048);
            t.Equal("detailHeight", data.detailHeight, 2048);
            t.Equal("detailResolutionPerPatch", data.detailResolutionPerPatch, 8);
            data.SetDetailResolution(100, 2000);
            t.Equal("no patches", data.detailResolution, 0);
            t.Equal("1000 samples a patch", data.detailResolutionPerPatch, 1000);
            int[,] none = data.GetDetailLayer(0, 0, 3, 2, 0);
            t.Equal("rows", none.GetLength(0), 2);
            t.Equal("columns", none.GetLength(1), 3);
            t.Equal("zeros", none[1, 2], 0);
            t.Equal("no supported layers", data.GetSupportedLayers(0, 0, 4, 4).Length, 0);
            // The clamped 10000 x 10000 patches would take gigabytes: none is made.
            data.SetDetailResolution(int.MaxValue, 8);
            t.Equal("a resolution past what a map holds gives no patches", data.detailResolution, 0);
            data.SetDetailResolution(1024, 4);
            t.Equal("and a later one is made", data.detailResolution, 2048);
        }

        // Counts are clamped to bytes, read back as [y, x], and an all-zero layer leaves its patches.
        public static void Layers(CaseTable t)
        {
            TerrainData data = new TerrainData();
            data.SetDetailResolution(32, 8);
            data.detailPrototypes = new DetailPrototype[] { new DetailPrototype(), new DetailPrototype() };
            data.SetDetailLayer(2, 3, 1, new int[,] { { 300, -4, 7 } });
            int[,] read = data.GetDetailLayer(2, 3, 3, 1, 1);
            t.Equal("300 stores 255", read[0, 0], 255);
            t.Equal("-4 stores 0", read[0, 1], 0);
            t.Equal("7", read[0, 2], 7);
            int[] supported = data.GetSupportedLayers(0, 0, 32, 32);
            t.Equal("one layer", supported.Length, 1);
            t.Equal("layer 1", supported[0], 1);
            data.SetDetailLayer(2, 3, 1, new int[1, 3]);
            t.Equal("gone", data.GetSupportedLayers(0, 0, 32, 32).Length, 0);
            t.Raises<NullReferenceException>("no array", () => data.SetDetailLayer(0, 0, 0, null));
        }

        // A new record carries the script defaults and keeps them through the asset.
        public static void Prototypes(CaseTable t)
        {
            DetailPrototype fresh = new DetailPrototype();
            t.Exact("minWidth", fresh.minWidth, 1f);
            t.Exact("maxWidth", fresh.maxWidth, 2f);
            t.Exact("minHeight", fresh.minHeight, 1f);
            t.Exact("maxHeight", fresh.maxHeight, 2f);
            t.Exact("noiseSpread", fresh.noiseSpread, 0.1f);
            t.Exact("bendFactor", fresh.bendFactor, 0.1f);
            t.Equal("renderMode", fresh.renderMode, DetailRenderMode.WavingMesh);
            t.Exact("healthyColor", fresh.healthyColor, new Color(67f / 255f, 249f / 255f, 42f / 255f, 1f));
            t.True("no mesh", !fresh.usePrototypeMesh);
            TerrainData data = new TerrainData();
            GameObject prefab = new GameObject("Bush");
            DetailPrototype bush = new DetailPrototype();
            bush.prototype = prefab;
            bush.usePrototypeMesh = true;
            bush.renderMode = DetailRenderMode.LitMesh;
            bush.dryColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            data.detailPrototypes = new DetailPrototype[] { fresh, bush };
            DetailPrototype[] read = data.detailPrototypes;
            t.Equal("two", read.Length, 2);
            t.True("new records", read[0] != fresh);
            t.Exact("noiseSpread kept", read[0].noiseSpread, 0.1f);
            t.Exact("bendFactor kept", read[0].bendFactor, 0.1f);
            t.Equal("renderMode kept", read[0].renderMode, DetailRenderMode.WavingMesh);
            t.True("no prefab", read[0].prototype == null);
            t.True("the prefab", read[1].prototype == prefab);
            t.True("a mesh", read[1].usePrototypeMesh);
            t.Equal("lit", read[1].renderMode, DetailRenderMode.LitMesh);
            t.Exact("dryColor", read[1].dryColor, new Color(0.1f, 0.2f, 0.3f, 0.4f));
            t.Raises<NullReferenceException>("a null element", "(null)",
                                             () => data.detailPrototypes = new DetailPrototype[] { fresh, null });
            t.Equal("unchanged", data.detailPrototypes.Length, 2);
            data.detailPrototypes = null;
            t.Equal("cleared", data.detailPrototypes.Length, 0);
            TamsoEngine.Object.DestroyImmediate(prefab);
        }

        public static void WavingGrass(CaseTable t)
        {
            TerrainData data = new TerrainData();
            t.Exact("strength", data.wavingGrassStrength, 0.5f);
            t.Exact("tint", data.wavingGrassTint, new Color(0.7f, 0.6f, 0.5f, 0f));
            data.wavingGrassStrength = -3f;
            data.wavingGrassAmount = 2f;
            data.wavingGrassSpeed = 0.25f;
            data.wavingGrassTint = new Color(1f, 0f, 0.5f, 1f);
            t.Exact("not clamped", data.wavingGrassStrength, -3f);
            t.Exact("amount", data.wavingGrassAmount, 2f);
            t.Exact("speed", data.wavingGrassSpeed, 0.25f);
            t.Exact("tint set", data.wavingGrassTint, new Color(1f, 0f, 0.5f, 1f));
            data.RefreshPrototypes();
            data.ResetDirtyDetails();
            data.RemoveDetailPrototype(0);
        }
    }
}
