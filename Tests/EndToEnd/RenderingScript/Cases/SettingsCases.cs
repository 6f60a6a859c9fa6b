using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Quality levels and their settings; the level's fog, ambient light, lightmaps and light probes.
    public static class SettingsCases
    {
        static readonly string[] SixLevels = { "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" };

        public static IEnumerator Quality(CaseTable t)
        {
            RenderingProbe.SetQualityLevels(SixLevels, new int[0]);
            int[] asked = { -3, 99, 2, 5 };
            int[] selected = { 0, 5, 2, 5 };
            for (int i = 0; i < asked.Length; i++)
            {
                QualitySettings.SetQualityLevel(asked[i], false);
                t.Equal("level " + asked[i], QualitySettings.GetQualityLevel(), selected[i]);
                t.Equal("remembered", PlayerPrefs.GetInt("TamsoGraphicsQuality", -1), selected[i]);
            }
            t.Equal("currentLevel reads the index", (int)QualitySettings.currentLevel, 5);
            t.Equal("the names in order", string.Join(",", QualitySettings.names), string.Join(",", SixLevels));
            QualitySettings.IncreaseLevel();
            t.Equal("IncreaseLevel at the last level stays", QualitySettings.GetQualityLevel(), 5);
            t.Equal("with that level's settings", QualitySettings.pixelLightCount, 5);
            QualitySettings.currentLevel = QualityLevel.Fastest;
            QualitySettings.DecreaseLevel(true);
            t.Equal("DecreaseLevel at 0 stays", QualitySettings.GetQualityLevel(), 0);
            QualitySettings.IncreaseLevel(false);
            t.Equal("and IncreaseLevel steps", QualitySettings.GetQualityLevel(), 1);

            int pending = RenderingProbe.RequestedScreenWidth();
            QualitySettings.SetQualityLevel(2, true);
            t.Equal("levels differing in lights only request no resolution", RenderingProbe.RequestedScreenWidth(), pending);

            RenderingProbe.SetQualityLevels(new string[0], new int[0]);
            QualitySettings.SetQualityLevel(3);
            t.Equal("without levels nothing is selected", QualitySettings.GetQualityLevel(), 0);
            t.Equal("nor stored", PlayerPrefs.GetInt("TamsoGraphicsQuality", -1), 2);
            t.Equal("and no names", QualitySettings.names.Length, 0);
            RenderingProbe.RestoreQualityLevels();
            yield return null;
        }

        public static IEnumerator Levels(CaseTable t)
        {
            RenderingProbe.SetQualityLevels(new string[] { "A", "B" }, new int[0]);
            int[] cascades = { 3, 0, -2, 1, 2, 4, 5, 8, 9 };
            int[] storedCascades = { 2, 1, 1, 1, 2, 4, 4, 4, 4 };
            for (int i = 0; i < cascades.Length; i++)
            {
                QualitySettings.shadowCascades = cascades[i];
                t.Equal("shadow cascades " + cascades[i], QualitySettings.shadowCascades, storedCascades[i]);
            }
            QualitySettings.shadowDistance = -10f;
            t.Exact("a negative shadow distance stores 0", QualitySettings.shadowDistance, 0f);
            QualitySettings.shadowProjection = (ShadowProjection)7;
            t.Equal("the projection is clamped", (int)QualitySettings.shadowProjection, 1);
            int[] frames = { 50, -7, 3, 10, -1 };
            int[] storedFrames = { 10, -1, 3, 10, -1 };
            for (int i = 0; i < frames.Length; i++)
            {
                QualitySettings.maxQueuedFrames = frames[i];
                t.Equal("queued frames " + frames[i], QualitySettings.maxQueuedFrames, storedFrames[i]);
            }
            QualitySettings.lodBias = 2f;
            QualitySettings.pixelLightCount = 7;
            QualitySettings.softVegetation = true;
            QualitySettings.masterTextureLimit = 1;
            QualitySettings.anisotropicFiltering = AnisotropicFiltering.ForceEnable;
            QualitySettings.maximumLODLevel = 2;
            QualitySettings.particleRaycastBudget = 64;
            QualitySettings.blendWeights = BlendWeights.TwoBones;
            t.Exact("each setting reads back: LOD bias", QualitySettings.lodBias, 2f);
            t.Equal("pixel lights", QualitySettings.pixelLightCount, 7);
            t.True("soft vegetation", QualitySettings.softVegetation);
            t.Equal("texture limit", QualitySettings.masterTextureLimit, 1);
            t.Equal("anisotropy", QualitySettings.anisotropicFiltering, AnisotropicFiltering.ForceEnable);
            t.Equal("LOD level", QualitySettings.maximumLODLevel, 2);
            t.Equal("raycasts", QualitySettings.particleRaycastBudget, 64);
            t.Equal("blend weights", QualitySettings.blendWeights, BlendWeights.TwoBones);
            QualitySettings.SetQualityLevel(1, false);
            t.Equal("the settings are the level's", QualitySettings.pixelLightCount, 1);
            QualitySettings.SetQualityLevel(0, false);
            t.Equal("and stay with it", QualitySettings.pixelLightCount, 7);
            t.Equal("desired colour space", (int)QualitySettings.desiredColorSpace, RenderingProbe.SetColorSpace(1));
            t.Equal("active where the device has sRGB", QualitySettings.activeColorSpace, ColorSpace.Linear);
            RenderingProbe.SetColorSpace(0);
            RenderingProbe.RestoreQualityLevels();
            yield return null;
        }

        public static IEnumerator Fog(CaseTable t)
        {
            RenderSettings.fogStartDistance = 12f;
            RenderSettings.fogEndDistance = 80f;
            RenderSettings.fogDensity = 0.25f;
            RenderSettings.fogMode = FogMode.Linear;
            RenderSettings.fog = true;
            t.Exact("fog on: the device starts where the settings do", RenderingProbe.DeviceFogStart(), 12f);
            RenderSettings.fog = false;
            t.Exact("fog off: the device starts at 10000", RenderingProbe.DeviceFogStart(), 10000f);
            t.Exact("the start stays stored", RenderSettings.fogStartDistance, 12f);
            t.Exact("the density too", RenderSettings.fogDensity, 0.25f);
            t.Exact("the end too", RenderSettings.fogEndDistance, 80f);
            t.Equal("the mode too", RenderSettings.fogMode, FogMode.Linear);
            RenderSettings.fogColor = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            t.Exact("the fog colour", RenderSettings.fogColor, new Color(0.1f, 0.2f, 0.3f, 0.4f));
            RenderSettings.ambientLight = new Color(2f, -1f, 0.5f, 1f);
            t.Exact("the ambient light unclamped", RenderSettings.ambientLight, new Color(2f, -1f, 0.5f, 1f));
            RenderSettings.haloStrength = 0.75f;
            RenderSettings.flareStrength = 0.5f;
            RenderSettings.flareFadeSpeed = 6f;
            t.Exact("halo strength", RenderSettings.haloStrength, 0.75f);
            t.Exact("flare strength", RenderSettings.flareStrength, 0.5f);
            t.Exact("flare fade speed", RenderSettings.flareFadeSpeed, 6f);
            Material sky = RenderingProbe.NewMaterial("Sky");
            RenderSettings.skybox = sky;
            t.True("the skybox", RenderSettings.skybox == sky);
            RenderSettings.skybox = null;
            t.True("null reads null", RenderSettings.skybox == null);
            yield return null;
        }

        public static IEnumerator Lightmaps(CaseTable t)
        {
            Texture2D far = (Texture2D)RenderingProbe.NewTexture(4, 4), near = (Texture2D)RenderingProbe.NewTexture(4, 4);
            LightmapData data = new LightmapData();
            data.lightmap = far;
            data.indirectLightmap = near;
            LightmapSettings.lightmaps = new LightmapData[] { data, new LightmapData() };
            LightmapData[] read = LightmapSettings.lightmaps;
            t.Equal("two lightmaps", read.Length, 2);
            t.True("the first of the two maps", read[0].lightmap == far && read[0].indirectLightmap == near);
            t.True("its second name", read[0].lightmapFar == far);
            t.True("new records", read[0] != data);
            t.True("an empty entry", read[1].lightmap == null && read[1].indirectLightmap == null);
            t.Raises<NullReferenceException>("a null element", "(null)",
                                              () => LightmapSettings.lightmaps = new LightmapData[] { data, null });
            t.Equal("leaves the list", LightmapSettings.lightmaps.Length, 2);
            LightmapSettings.lightmaps = new LightmapData[0];
            t.Equal("an empty array leaves none", LightmapSettings.lightmaps.Length, 0);
            LightmapSettings.lightmaps = new LightmapData[] { data };
            LightmapSettings.lightmaps = null;
            t.Equal("so does null", LightmapSettings.lightmaps.Length, 0);

            ColorSpace baked = LightmapSettings.bakedColorSpace;
            LightmapSettings.bakedColorSpace = baked == ColorSpace.Gamma ? ColorSpace.Linear : ColorSpace.Gamma;
            t.Equal("the baked colour space stays", LightmapSettings.bakedColorSpace, baked);
            LightmapSettings.lightmapsMode = LightmapsMode.Directional;
            t.Equal("the mode", LightmapSettings.lightmapsMode, LightmapsMode.Directional);
            LightmapSettings.lightmapsMode = LightmapsMode.Dual;
            yield return null;
        }

        public static IEnumerator Probes(CaseTable t)
        {
            LightProbes probes = RenderingProbe.NewLightProbes(new Vector3[] { Vector3.Zero, Vector3.One });
            LightmapSettings.lightProbes = probes;
            t.True("the level's probes", LightmapSettings.lightProbes == probes);
            t.Equal("two probes", probes.count, 2);
            t.Equal("no cells", probes.cellCount, 0);
            t.Exact("their positions", probes.positions[1], Vector3.One);
            float[] coefficients = probes.coefficients;
            t.True("27 coefficients each", coefficients.Length == 54 && coefficients[26] == 1f && coefficients[27] == 2f);

            float[] output = new float[27];
            output[3] = 9f;
            probes.GetInterpolatedLightProbe(Vector3.Zero, null, output);
            t.True("without cells 27 zeros", Array.TrueForAll(output, value => value == 0f));
            foreach (float[] wrong in new float[][] { null, new float[26], new float[28] })
            {
                t.Raises<ArgumentException>("a coefficient array of " + (wrong == null ? "null" : wrong.Length.ToString()),
                                            "Coefficients array must have 9*3 elements",
                                            () => probes.GetInterpolatedLightProbe(Vector3.Zero, null, wrong));
            }
            float[] untouched = new float[26];
            untouched[0] = 5f;
            try { probes.GetInterpolatedLightProbe(Vector3.Zero, null, untouched); } catch (ArgumentException) { }
            t.Exact("and writes nothing", untouched[0], 5f);

            t.Raises<ArgumentException>("coefficients of the wrong length", "Coefficients array must have probeCount*9*3 elements",
                                        () => probes.coefficients = new float[27]);
            float[] replaced = new float[54];
            replaced[53] = 7f;
            probes.coefficients = replaced;
            t.Exact("replaced", probes.coefficients[53], 7f);
            LightProbes none = RenderingProbe.NewLightProbes(new Vector3[0]);
            none.coefficients = null;
            t.Equal("null on no probes is accepted", none.coefficients.Length, 0);
            t.Equal("and no positions", none.positions.Length, 0);
            TamsoEngine.Object.DestroyImmediate(none);
            t.Raises<NullReferenceException>("a destroyed asset", () => { int count = none.count; });
            LightmapSettings.lightProbes = null;
            t.True("none", LightmapSettings.lightProbes == null);
            yield return null;
        }
    }
}
