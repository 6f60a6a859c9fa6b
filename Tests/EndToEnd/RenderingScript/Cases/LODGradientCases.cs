using System;
using System.Collections;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // LOD groups' levels, bounds and forcing; gradients' keys and evaluation.
    public static class LODGradientCases
    {
        static LOD[] Levels(params float[] heights)
        {
            LOD[] levels = new LOD[heights.Length];
            for (int i = 0; i < heights.Length; i++)
                levels[i] = new LOD(heights[i], null);
            return levels;
        }

        public static IEnumerator Groups(CaseTable t)
        {
            LODGroup group = new GameObject("Group").AddComponent<LODGroup>();
            RenderingProbe.ClearLog();
            float[] ten = new float[10];
            for (int i = 0; i < 10; i++)
                ten[i] = 0.9f - 0.08f * i;
            group.SetLODS(Levels(ten));
            t.Equal("ten levels warn once", RenderingProbe.Count("SetLODs: Attempting to set more then the maximum number of LODS (8) clamping"), 1);
            t.Equal("and keep the first 8", group.lodCount, 8);

            group.SetLODS(Levels(0.6f, 0.3f, 0.1f));
            t.Equal("three levels", group.lodCount, 3);
            RenderingProbe.ClearLog();
            group.SetLODS(Levels(0.6f, 0.6f));
            t.Equal("equal heights are refused",
                    RenderingProbe.Count("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a higher detail LOD level."), 1);
            t.Equal("keeping the old levels", group.lodCount, 3);
            group.SetLODS(Levels(1.5f, 0.3f));
            t.Equal("1.5 is clamped to 1 and kept", group.lodCount, 2);

            t.Exact("without renderers the reference point is the origin", group.localReferencePoint, Vector3.Zero);
            t.Exact("and the size 1", group.size, 1f);
            group.transform.localScale = new Vector3(2f, 2f, 2f);
            group.RecalculateBounds();
            t.Exact("under a scale of 2 the size halves", group.size, 0.5f);
            group.localReferencePoint = new Vector3(1f, 2f, 3f);
            group.size = 4f;
            t.Exact("the reference point as set", group.localReferencePoint, new Vector3(1f, 2f, 3f));
            t.Exact("the size as set", group.size, 4f);

            RenderingProbe.ClearLog();
            group.ForceLOD(1);
            group.ForceLOD(-1);
            t.Text("forcing a level and releasing it", RenderingProbe.LogText(), "");
            group.ForceLOD(2);
            t.Equal("a level past the last warns", RenderingProbe.Count("SetLODs: Attempting to force a LOD outside the number available LODs"), 1);
            group.enabled = false;
            t.True("disabled", !group.enabled);
            TamsoEngine.Object.DestroyImmediate(group.gameObject);
            t.Raises<NullReferenceException>("a destroyed group", () => { int count = group.lodCount; });
            yield return null;
        }

        public static IEnumerator Gradients(CaseTable t)
        {
            Gradient gradient = new Gradient();
            foreach (float time in new float[] { -1f, 0f, 0.5f, 1f, 2f })
                t.Exact("a new gradient is white at " + time, gradient.Evaluate(time), new Color(1f, 1f, 1f, 1f));
            GradientColorKey[] colors = gradient.colorKeys;
            t.True("two colour keys at 0 and 1", colors.Length == 2 && colors[0].time == 0f && colors[1].time == 1f);
            t.Exact("white with alpha 1", colors[0].color, new Color(1f, 1f, 1f, 1f));
            t.Equal("two alpha keys", gradient.alphaKeys.Length, 2);

            gradient.SetKeys(new GradientColorKey[] { new GradientColorKey(Color.Red, 0f), new GradientColorKey(Color.Blue, 1f) },
                             new GradientAlphaKey[] { new GradientAlphaKey(1f, 0f), new GradientAlphaKey(0.2f, 1f) });
            t.Exact("before the first key, the first", gradient.Evaluate(-1f), gradient.Evaluate(0f));
            t.Exact("after the last, the last", gradient.Evaluate(2f), gradient.Evaluate(1f));
            t.Exact("red at 0", gradient.Evaluate(0f), new Color(1f, 0f, 0f, 1f));
            t.Exact("blue at 1 with its alpha in a byte", gradient.Evaluate(1f), new Color(0f, 0f, 1f, 51f / 255f));

            gradient.colorKeys = new GradientColorKey[] { new GradientColorKey(new Color(0.5f, 0.5f, 0.5f, 0.2f), 0.25f) };
            GradientColorKey kept = gradient.colorKeys[0];
            t.Exact("a key reads back in bytes with alpha 1", kept.color, new Color(128f / 255f, 128f / 255f, 128f / 255f, 1f));

            RenderingProbe.ClearLog();
            GradientColorKey[] before = gradient.colorKeys;
            gradient.colorKeys = null;
            t.Equal("a null array", RenderingProbe.Count("SetKeys: Invalid input ColorKey array"), 1);
            gradient.alphaKeys = null;
            t.Equal("a null alpha array", RenderingProbe.Count("SetKeys: Invalid input AlphaKey array"), 1);
            gradient.colorKeys = new GradientColorKey[9];
            t.Equal("nine keys", RenderingProbe.Count("Max number of color keys is 8 (given 9)"), 1);
            gradient.SetKeys(new GradientColorKey[2], new GradientAlphaKey[9]);
            t.Equal("nine alpha keys", RenderingProbe.Count("Max number of alpha keys is 8 (given 9)"), 1);
            t.Exact("change nothing", gradient.colorKeys[0].color, before[0].color);

            MethodInfo cleanup = typeof(Gradient).GetMethod("Cleanup", BindingFlags.Instance | BindingFlags.NonPublic);
            cleanup.Invoke(gradient, null);
            cleanup.Invoke(gradient, null);
            t.Raises<NullReferenceException>("a gradient without its record", () => gradient.Evaluate(0f));
            t.Raises<NullReferenceException>("its keys too", () => { GradientAlphaKey[] keys = gradient.alphaKeys; });
            for (int i = 0; i < 1000; i++)
                new Gradient().Evaluate(0.5f);
            GC.Collect();
            GC.WaitForPendingFinalizers();
            yield return null;
        }
    }
}
