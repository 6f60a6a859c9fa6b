using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // Line and trail renderers: a line's points, widths, colours and space, a trail's settings.
    public static class RibbonCases
    {
        public static IEnumerator Lines(CaseTable t)
        {
            LineRenderer line = new GameObject("Line").AddComponent<LineRenderer>();
            t.True("a new line is in world space", line.useWorldSpace);
            line.useWorldSpace = false;
            t.True("local space", !line.useWorldSpace);

            RenderingProbe.ClearLog();
            line.SetVertexCount(-3);
            t.Equal("a negative count", RenderingProbe.Count("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"), 1);
            line.SetVertexCount(2);
            line.SetPosition(0, new Vector3(1f, 2f, 3f));
            line.SetPosition(2, new Vector3(1f, 2f, 3f));
            t.Equal("an index at the count", RenderingProbe.Count("LineRenderer.SetPosition index out of bounds!"), 1);
            line.SetWidth(1f, 0f);
            line.SetColors(new Color(1.2f, 0f, 0f, 1f), new Color(0f, 0f, 1f, 1f));
            t.Equal("nothing else is logged", RenderingProbe.Count("(Filename: "), 2);
            // Far more points than memory holds: refused before any is made, the two points kept.
            line.SetVertexCount(int.MaxValue);
            t.Equal("a count beyond what a line holds",
                    RenderingProbe.Count("LineRenderer.SetVertexCount: 2147483647 points are more than a line can hold"), 1);
            line.SetPosition(1, new Vector3(0f, 2f, 3f));
            t.Equal("the line keeps its points", RenderingProbe.Count("LineRenderer.SetPosition index out of bounds!"), 1);
            yield return null;

            LineRenderer gone = new GameObject("Gone").AddComponent<LineRenderer>();
            TamsoEngine.Object.DestroyImmediate(gone);
            t.Raises<NullReferenceException>("a destroyed line's width", "", () => gone.SetWidth(1f, 1f));
            t.Raises<NullReferenceException>("a destroyed line's count", "", () => gone.SetVertexCount(2));
            t.Raises<NullReferenceException>("a destroyed line's position", "", () => gone.SetPosition(0, new Vector3(0f, 0f, 0f)));
        }

        public static IEnumerator Trails(CaseTable t)
        {
            TrailRenderer trail = new GameObject("Trail").AddComponent<TrailRenderer>();
            t.Equal("a new trail lives five seconds", trail.time, 5f);
            trail.time = -2f;
            t.Equal("a negative time as set", trail.time, -2f);
            trail.startWidth = 3f;
            trail.endWidth = -1f;
            t.Equal("the start width", trail.startWidth, 3f);
            t.Equal("the end width as set", trail.endWidth, -1f);
            trail.autodestruct = true;
            t.True("self-destruction", trail.autodestruct);
            yield return null;
        }
    }
}
