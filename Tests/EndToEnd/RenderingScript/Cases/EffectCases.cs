using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Projectors, lens flares and skyboxes field by field, and the skinned renderer's retired
    // switch.
    public static class EffectCases
    {
        public static IEnumerator Projectors(CaseTable t)
        {
            Projector projector = new GameObject("Projector").AddComponent<Projector>();
            projector.fieldOfView = -30f;
            t.Equal("a negative field of view as set", projector.fieldOfView, -30f);
            projector.nearClipPlane = 5f;
            projector.farClipPlane = 2f;
            t.Equal("a far plane nearer than the near one as set", projector.farClipPlane, 2f);
            t.Equal("the near plane", projector.nearClipPlane, 5f);
            projector.aspectRatio = 0.5f;
            t.Equal("the aspect", projector.aspectRatio, 0.5f);
            projector.orthographicAlias = true;
            t.True("the second name of orthographic", projector.orthographic);
            projector.orthographicSize = 7f;
            t.Equal("the second name of the size", projector.orthographicSizeAlias, 7f);
            projector.ignoreLayers = -1;
            t.Equal("every layer ignored", projector.ignoreLayers, -1);
            Material material = RenderingProbe.NewMaterial("Effect");
            projector.material = material;
            t.True("the material", projector.material == material);
            projector.material = null;
            t.True("none", projector.material == null);
            yield return null;
        }

        public static IEnumerator FlaresAndSkyboxes(CaseTable t)
        {
            LensFlare lensFlare = new GameObject("Flare").AddComponent<LensFlare>();
            lensFlare.brightness = 2.5f;
            lensFlare.fadeSpeed = -1f;
            lensFlare.color = new Color(2f, 0.5f, -1f, 1f);
            t.Equal("the brightness", lensFlare.brightness, 2.5f);
            t.Equal("the fade speed as set", lensFlare.fadeSpeed, -1f);
            t.Exact("the colour unclamped", lensFlare.color, new Color(2f, 0.5f, -1f, 1f));
            t.True("no flare", lensFlare.flare == null);

            Skybox skybox = new GameObject("Sky").AddComponent<Skybox>();
            t.True("a new skybox has no material", skybox.material == null);
            Material material = RenderingProbe.NewMaterial("Effect");
            skybox.material = material;
            t.True("the material", skybox.material == material);

            SkinnedMeshRenderer skinned = new GameObject("Skinned").AddComponent<SkinnedMeshRenderer>();
            skinned.skinsNormals = false;
            t.True("the retired switch reads true", skinned.skinsNormals);

            TamsoEngine.Object.DestroyImmediate(skybox);
            t.Raises<NullReferenceException>("a destroyed skybox", "", () => skybox.material = material);
            yield return null;
        }
    }
}
