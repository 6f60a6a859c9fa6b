using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Procedural materials over the probe's baked "wood" material (RenderingProbe.bindings tells
    // its inputs and outputs); it never generates, so every value set is stored at once.
    public static class ProceduralCases
    {
        public static IEnumerator Inputs(CaseTable t)
        {
            ProceduralMaterial wood = RenderingProbe.NewProceduralMaterial();
            t.True("an input by name", wood.HasProceduralProperty("size"));
            t.Exact("its float", wood.GetProceduralFloat("size"), 0.5f);
            t.True("a boolean above 0.5", wood.GetProceduralBoolean("on"));
            t.True("and a float read as one", !wood.GetProceduralBoolean("size"));
            t.Exact("a colour", wood.GetProceduralColor("tint"), new Color(0.2f, 0.4f, 0.6f, 0.8f));
            t.Exact("the same as a vector", wood.GetProceduralVector("tint"), new Vector4(0.2f, 0.4f, 0.6f, 0.8f));
            t.Equal("the item holding the value", wood.GetProceduralEnum("pattern"), 1);

            wood.SetProceduralFloat("size", 0.25f);
            wood.SetProceduralBoolean("on", false);
            wood.SetProceduralVector("tint", new Vector4(1f, 0f, 0f, 1f));
            t.Exact("a float set", wood.GetProceduralFloat("size"), 0.25f);
            t.True("a boolean set", !wood.GetProceduralBoolean("on"));
            t.Exact("a vector set", wood.GetProceduralColor("tint"), new Color(1f, 0f, 0f, 1f));
            wood.SetProceduralColor("tint", new Color(0f, 1f, 0f, 0.5f));
            t.Exact("a colour set", wood.GetProceduralVector("tint"), new Vector4(0f, 1f, 0f, 0.5f));
            wood.SetProceduralEnum("pattern", 0);
            t.Equal("an item chosen", wood.GetProceduralEnum("pattern"), 0);
            wood.SetProceduralEnum("pattern", 2);
            wood.SetProceduralEnum("pattern", -1);
            t.Equal("an index past the items changes nothing", wood.GetProceduralEnum("pattern"), 0);

            Texture2D grain = (Texture2D)RenderingProbe.NewTexture(2, 2);
            t.True("an image input starts empty", wood.GetProceduralTexture("grain") == null);
            wood.SetProceduralTexture("bark", grain);
            t.True("the image input set", wood.GetProceduralTexture("bark") == grain);
            t.True("the other stays empty", wood.GetProceduralTexture("grain") == null);
            t.True("a float input is no image", wood.GetProceduralTexture("size") == null);
            wood.SetProceduralTexture("size", grain);
            t.Exact("nor takes one", wood.GetProceduralFloat("size"), 0.25f);
            yield return null;
        }

        public static IEnumerator UnknownNames(CaseTable t)
        {
            ProceduralMaterial wood = RenderingProbe.NewProceduralMaterial();
            string[] names = { "missing", "Size", "" };
            foreach (string name in names)
            {
                t.True(name + ": absent", !wood.HasProceduralProperty(name));
                t.Exact(name + ": float 0", wood.GetProceduralFloat(name), 0f);
                t.True(name + ": boolean false", !wood.GetProceduralBoolean(name));
                t.Exact(name + ": vector zeros", wood.GetProceduralVector(name), new Vector4(0f, 0f, 0f, 0f));
                t.Exact(name + ": colour zeros", wood.GetProceduralColor(name), new Color(0f, 0f, 0f, 0f));
                t.Equal(name + ": enumeration -1", wood.GetProceduralEnum(name), -1);
                t.True(name + ": texture null", wood.GetProceduralTexture(name) == null);
                t.True(name + ": not cached", !wood.IsProceduralPropertyCached(name));
                wood.SetProceduralFloat(name, 3f);
                wood.SetProceduralBoolean(name, true);
                wood.SetProceduralVector(name, new Vector4(1f, 1f, 1f, 1f));
                wood.SetProceduralColor(name, Color.White);
                wood.SetProceduralEnum(name, 0);
                wood.SetProceduralTexture(name, null);
                wood.CacheProceduralProperty(name, true);
            }
            t.Exact("the inputs are untouched", wood.GetProceduralFloat("size"), 0.5f);
            ProceduralMaterial none = Nothing();
            t.True("a null receiver raises", Raised(() => none.GetProceduralFloat("size")));
            yield return null;
        }

        static ProceduralMaterial Nothing()
        {
            return null;
        }

        static bool Raised(Action action)
        {
            try
            {
                action();
                return false;
            }
            catch (NullReferenceException)
            {
                return true;
            }
        }

        public static IEnumerator Descriptions(CaseTable t)
        {
            ProceduralMaterial wood = RenderingProbe.NewProceduralMaterial();
            ProceduralPropertyDescription[] descriptions = wood.GetProceduralPropertyDescriptions();
            t.Equal("one per input", descriptions.Length, 6);
            t.Text("in input order", descriptions[0].name + " " + descriptions[5].name, "size bark");
            ProceduralPropertyDescription tint = descriptions[2];
            t.Text("the label", tint.label, "tint");
            t.Text("the group", tint.group, "Colours");
            t.Equal("the type", tint.type, ProceduralPropertyType.Color4);
            t.True("the range flag", tint.hasRange && !descriptions[0].hasRange);
            t.Exact("the maximum", tint.maximum, 1f);
            t.Exact("the step", tint.step, 0.1f);
            t.Equal("no items", tint.enumOptions.Length, 0);
            t.Text("the items' texts", string.Join(",", descriptions[3].enumOptions), "stripes,knots");
            t.Equal("an image input", descriptions[4].type, ProceduralPropertyType.Texture);
            yield return null;
        }

        public static IEnumerator Caching(CaseTable t)
        {
            ProceduralMaterial wood = RenderingProbe.NewProceduralMaterial();
            wood.CacheProceduralProperty("size", true);
            wood.CacheProceduralProperty("tint", true);
            t.True("an input marked", wood.IsProceduralPropertyCached("size"));
            wood.CacheProceduralProperty("tint", false);
            t.True("and unmarked", !wood.IsProceduralPropertyCached("tint"));
            wood.ClearCache();
            t.True("clearing unmarks every input", !wood.IsProceduralPropertyCached("size"));
            t.Equal("without a cache record the size reads None", wood.cacheSize, ProceduralCacheSize.None);
            wood.cacheSize = ProceduralCacheSize.Tiny;
            t.Equal("and setting one keeps it", wood.cacheSize, ProceduralCacheSize.None);

            wood.animationUpdateRate = -3;
            t.Equal("the update rate as given", wood.animationUpdateRate, -3);
            t.Equal("loaded as baked", wood.loadingBehavior, ProceduralLoadingBehavior.Baked);
            t.True("is generated at load", wood.isLoadTimeGenerated);
            wood.isLoadTimeGenerated = false;
            t.Equal("no longer", wood.loadingBehavior, ProceduralLoadingBehavior.DoNothing);
            t.True("and reads so", !wood.isLoadTimeGenerated);
            t.True("supported", ProceduralMaterial.isSupported);
            t.True("not readable", !wood.isReadable);
            wood.isReadable = true;
            t.True("made readable", wood.isReadable);

            ProceduralProcessorUsage usage = ProceduralMaterial.substanceProcessorUsage;
            ProceduralMaterial.substanceProcessorUsage = ProceduralProcessorUsage.Half;
            t.Equal("the processor usage", ProceduralMaterial.substanceProcessorUsage, ProceduralProcessorUsage.Half);
            ProceduralMaterial.substanceProcessorUsage = usage;
            wood.RebuildTextures();
            wood.RebuildTexturesImmediately();
            ProceduralMaterial.StopRebuilds();
            t.True("a baked material never processes", !wood.isProcessing);
            yield return null;
        }

        public static IEnumerator Outputs(CaseTable t)
        {
            ProceduralMaterial wood = RenderingProbe.NewProceduralMaterial();
            Texture[] textures = wood.GetGeneratedTextures();
            t.Equal("both outputs", textures.Length, 2);
            ProceduralTexture diffuse = wood.GetGeneratedTexture("wood_Diffuse");
            t.True("by exact name", diffuse != null && diffuse == textures[0]);
            t.True("not by another case", wood.GetGeneratedTexture("wood_diffuse") == null);
            ProceduralTexture normal = wood.GetGeneratedTexture("wood_Normal");
            t.Equal("the output type", normal.GetProceduralOutputType(), ProceduralOutputType.Normal);
            t.True("nothing generated", !diffuse.HasBeenGenerated());

            RenderingProbe.ClearLog();
            Color32[] pixels = normal.GetPixels32(0, 0, 3, 0);
            t.Equal("a non-raw output gives max(1, w) x max(1, h) colours", pixels.Length, 3);
            t.Equal("of zeros", pixels[0].a + pixels[1].r + pixels[2].g, 0);
            t.Equal("with the raw warning",
                    RenderingProbe.Count("Substance wood should be set to RAW in order to use GetPixels32 on its texture outputs."), 1);
            pixels = diffuse.GetPixels32(0, 0, 2, 2);
            t.Equal("an unreadable material's output", pixels.Length, 4);
            t.Equal("warns of its material",
                    RenderingProbe.Count("The isReadable property of Substance wood should be set to true in order to use GetPixels32 on its texture outputs."), 1);
            wood.isReadable = true;
            RenderingProbe.ClearLog();
            pixels = diffuse.GetPixels32(0, 0, -4, 1);
            t.Equal("a readable one without pixels gives zeros quietly", pixels.Length + RenderingProbe.Count("Substance"), 1);
            // Blocks whose count of colours would wrap are refused with an empty array.
            RenderingProbe.ClearLog();
            foreach (int[] size in new[] { new[] { 65536, 32768 }, new[] { 65536, 65536 }, new[] { int.MaxValue, int.MaxValue } })
            {
                pixels = diffuse.GetPixels32(0, 0, size[0], size[1]);
                t.True(size[0] + " x " + size[1] + " gives no colours", pixels != null && pixels.Length == 0);
            }
            t.Equal("each refused as larger than any procedural texture", RenderingProbe.Count("is larger than any procedural texture"), 3);
            yield return null;
        }
    }
}
