using System;
using TamsoEngine;

namespace TamsoTests
{
    // Groups and scroll views: when the bars show, the layout event's IDs, the scroll wheel, the
    // scroll requests and the balance of begin and end.
    public static class GUIScrollViewCases
    {
        static readonly Rect Position = new Rect(0, 0, 100, 100);

        static GUIStyle Bar(float fixedWidth, float fixedHeight)
        {
            return Gui.Style(0, 0, fixedWidth, fixedHeight);
        }

        // The clip a scroll view pushes for its content, on a repaint.
        static Rect ClipOf(Rect view, Vector2 scroll, out Vector2 returned)
        {
            Rect clip = new Rect();
            Vector2 result = Vector2.Zero;
            Gui.Pass(EventType.Repaint, new Vector2(500, 500), () =>
            {
                result = GUI.BeginScrollView(Position, scroll, view, false, false, Bar(0, 10), Bar(10, 0));
                clip = (Rect)Gui.CallStatic(typeof(GUIClip), "GetTopRect");
                GUI.EndScrollView();
            });
            returned = result;
            return clip;
        }

        public static void Bars(CaseTable t)
        {
            Gui.Reset();
            Vector2 returned;
            t.Exact("a smaller view shows no bar", ClipOf(new Rect(0, 0, 50, 50), new Vector2(5, 5), out returned), Position);
            t.Exact("and scrolls to (0, 0)", returned, Vector2.Zero);
            t.Exact("a wider view whose horizontal bar makes it too tall shows both",
                    ClipOf(new Rect(0, 0, 200, 95), Vector2.Zero, out returned), new Rect(0, 0, 90, 90));
            t.Exact("and the mirror case checks the horizontal bar again",
                    ClipOf(new Rect(0, 0, 95, 200), Vector2.Zero, out returned), new Rect(0, 0, 90, 90));
            t.Exact("a wider view only: the horizontal bar alone",
                    ClipOf(new Rect(0, 0, 200, 50), Vector2.Zero, out returned), new Rect(0, 0, 100, 90));
        }

        public static void LayoutEvent(CaseTable t)
        {
            Gui.Reset();
            int inside = 0;
            int taken = 0;
            Vector2 kept = Vector2.Zero;
            Action view = () =>
            {
                int before = GUIUtility.GetPermanentControlID();
                kept = GUI.BeginScrollView(Position, new Vector2(3, 4), new Rect(0, 0, 300, 300));
                inside = GUIUtility.GetControlID(FocusType.Passive);
                GUI.EndScrollView();
                taken = inside - before - 1;
            };
            Gui.Pass(EventType.Layout, Vector2.Zero, view);
            t.Equal("the layout event takes the view's ID and six more", taken, 7);
            t.Exact("keeps the scroll position", kept, new Vector2(3, 4));
            int layoutInside = inside;
            Gui.Pass(EventType.Repaint, new Vector2(500, 500), view);
            t.Equal("a control inside keeps its ID in the repaint", inside, layoutInside);
        }

        public static void Wheel(CaseTable t)
        {
            Gui.Reset();
            Vector2 scroll = Vector2.Zero;
            Action view = () =>
            {
                scroll = GUI.BeginScrollView(Position, scroll, new Rect(0, 0, 300, 300), false, false, GUIStyle.none, GUIStyle.none);
                GUI.EndScrollView();
            };
            Gui.Pass(EventType.ScrollWheel, new Vector2(50, 50), new Vector2(0, 2), view);
            t.Equal("the wheel over the view is used", (EventType)GUIProbe.LastEventType(), EventType.Used);
            t.Exact("the script sees the old position until the next begin", scroll, Vector2.Zero);
            Gui.Pass(EventType.Repaint, new Vector2(50, 50), view);
            t.Exact("then 20 per unit of delta", scroll, new Vector2(0, 40));
            Gui.Pass(EventType.ScrollWheel, new Vector2(200, 200), new Vector2(0, 2), view);
            t.Equal("the wheel outside passes by", (EventType)GUIProbe.LastEventType(), EventType.ScrollWheel);
        }

        public static void Requests(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                GUI.ScrollTo(new Rect(0, 500, 10, 10));
                t.True("ScrollTowards without a scroll view is false", !GUI.ScrollTowards(new Rect(0, 500, 10, 10), 5));
            });
            Vector2 scroll = Vector2.Zero;
            Action view = () =>
            {
                scroll = GUI.BeginScrollView(Position, scroll, new Rect(0, 0, 300, 300), false, false, GUIStyle.none, GUIStyle.none);
                GUI.ScrollTo(new Rect(0, 150, 10, 10));
                GUI.EndScrollView();
            };
            Gui.Pass(EventType.Repaint, Vector2.Zero, view);
            Gui.Pass(EventType.Repaint, Vector2.Zero, view);
            t.Exact("a ScrollTo takes effect at the next begin", scroll, new Vector2(0, 60));
            Gui.Reset();
            Exception raised = null;
            Gui.Pass(EventType.Repaint, Vector2.Zero, () => raised = Gui.Raised(() => GUI.EndScrollView()));
            t.True("an end without a begin raises from the empty stack", raised is InvalidOperationException);
        }
    }
}
