using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The light calls of scripts over lights of the player's scene.
    public static class LightCases
    {
        static Light NewLight(string name, LightType type)
        {
            Light light = new GameObject(name).AddComponent<Light>();
            light.type = type;
            return light;
        }

        // The clamps of the setters; only the spot angle and cookie size bring the rest into range.
        public static IEnumerator Clamps(CaseTable t)
        {
            Light light = NewLight("Spot", LightType.Spot);
            float[,] intensities = { { -1f, 0f }, { 9f, 8f }, { 12f, 8f }, { 3f, 3f } };
            for (int i = 0; i < intensities.GetLength(0); i++)
            {
                light.intensity = intensities[i, 0];
                t.Exact("intensity " + intensities[i, 0], light.intensity, intensities[i, 1]);
            }
            float[,] ranges = { { -5f, 0f }, { 0f, 0f }, { 4f, 4f } };
            for (int i = 0; i < ranges.GetLength(0); i++)
            {
                light.range = ranges[i, 0];
                t.Exact("range " + ranges[i, 0], light.range, ranges[i, 1]);
            }
            float[,] angles = { { 0f, 1f }, { 0.5f, 1f }, { 200f, 179f }, { 45f, 45f } };
            for (int i = 0; i < angles.GetLength(0); i++)
            {
                light.spotAngle = angles[i, 0];
                t.Exact("spot angle " + angles[i, 0], light.spotAngle, angles[i, 1]);
            }
            light.shadowBias = 20f;
            light.shadowSoftness = 0f;
            light.shadowSoftnessFade = 9f;
            light.shadowStrength = 3f;
            t.Exact("a bias is stored as set", light.shadowBias, 20f);
            t.Exact("a softness too", light.shadowSoftness, 0f);
            light.spotAngle = 30f;
            t.Exact("a spot angle clamps the bias", light.shadowBias, 10f);
            t.Exact("and the softness", light.shadowSoftness, 1f);
            t.Exact("and its fade", light.shadowSoftnessFade, 5f);
            t.Exact("but not the strength", light.shadowStrength, 3f);
            light.shadowBias = 2f;
            light.spotAngle = 40f;
            t.Exact("a bias within 0..10 stays after clamping", light.shadowBias, 2f);
            light.shadowBias = -2f;
            light.cookieSize = -3f;
            t.Exact("a cookie size clamps too", light.cookieSize, 0f);
            t.Exact("the negative bias", light.shadowBias, 0f);
            light.shadows = LightShadows.Soft;
            t.Equal("shadows", light.shadows, LightShadows.Soft);
            light.color = new Color(0.25f, 0.5f, 0.75f, 1f);
            t.Exact("the colour", light.color, new Color(0.25f, 0.5f, 0.75f, 1f));
            yield return null;
        }

        // A spot light takes only a square cookie.
        public static IEnumerator Cookies(CaseTable t)
        {
            Light light = NewLight("Spot", LightType.Spot);
            CameraProbe.ClearLog();
            light.cookie = CameraProbe.NewTexture(64, 32);
            t.Equal("a cookie that is not square", CameraProbe.Count("Spotlight cookies must be square (width and height must be equal)"), 1);
            t.True("is not kept", light.cookie == null);
            Texture square = CameraProbe.NewTexture(64, 64);
            light.cookie = square;
            t.True("a square one is", light.cookie == square);
            light.cookie = null;
            t.True("null takes it away", light.cookie == null);
            yield return null;
        }

        // The active lights by type and layer.
        public static IEnumerator Queries(CaseTable t)
        {
            Light point = NewLight("Point", LightType.Point);
            Light directional = NewLight("Sun", LightType.Directional);
            directional.cullingMask = ~(1 << 3);
            Light[] found = Light.GetLights(LightType.Point, 0);
            t.True("the point light", found.Length == 1 && found[0] == point);
            t.True("an array of lights", found.GetType().GetElementType() == typeof(Light));
            t.Equal("no spot light", Light.GetLights(LightType.Spot, 0).Length, 0);
            t.Equal("a layer outside the 32", Light.GetLights(LightType.Point, 40).Length, 0);
            t.Equal("a negative layer", Light.GetLights(LightType.Point, -1).Length, 0);
            t.Equal("outside the culling mask", Light.GetLights(LightType.Directional, 3).Length, 0);
            t.Equal("inside it", Light.GetLights(LightType.Directional, 4).Length, 1);
            point.enabled = false;
            t.Equal("a disabled light is not active", Light.GetLights(LightType.Point, 0).Length, 0);

            int count = Light.pixelLightCount;
            Light.pixelLightCount = count + 2;
            t.Equal("the quality level's pixel lights", Light.pixelLightCount, count + 2);
            Light.pixelLightCount = count;

            point.shadowDepthOffset = 5f;
            point.shadowSizeScale = 5f;
            point.attenuate = false;
            t.Exact("the first stub", point.shadowDepthOffset, 0f);
            t.Exact("the second stub", point.shadowSizeScale, 0f);
            t.True("the third stub", point.attenuate);
            point.renderMode = LightRenderMode.ForceVertex;
            t.Equal("the render mode", point.renderMode, LightRenderMode.ForceVertex);
            point.alreadyLightmapped = true;
            t.True("already lightmapped", point.alreadyLightmapped);
            yield return null;
        }
    }
}
