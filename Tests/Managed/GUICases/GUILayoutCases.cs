using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The automatic layout: group passes, the distribution of width, the two-phase protocol,
    // windows, options, the special entries and the scroll group with its scroll-into-view state.
    public static class GUILayoutCases
    {
        static object Group(bool vertical, GUIStyle style)
        {
            object group = Gui.New("LayoutGroup");
            Gui.Call(group, "SetStyle", style);
            Gui.Set(group, "vertical", vertical);
            return group;
        }

        static object Entry(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle style)
        {
            return Gui.New("LayoutEntry", minWidth, maxWidth, minHeight, maxHeight, style);
        }

        static object Add(object group, object entry)
        {
            Gui.Call(group, "Add", entry);
            return entry;
        }

        static Rect RectOf(object entry)
        {
            return (Rect)Gui.Get(entry, "rect");
        }

        static GUIStyle Margins(int left, int right)
        {
            GUIStyle style = new GUIStyle();
            style.margin = new RectOffset(left, right, 0, 0);
            style.stretchWidth = false;
            return style;
        }

        public static void Groups(CaseTable t)
        {
            Gui.Reset();
            GUIStyle padded = Gui.Style(0, 3);
            object empty = Group(true, padded);
            Gui.Call(empty, "CalcWidth");
            Gui.Call(empty, "CalcHeight");
            t.Exact("an empty group's minimum width is its padding", Gui.Float(empty, "minWidth"), 6f);
            t.Exact("and its maximum", Gui.Float(empty, "maxWidth"), 6f);
            t.Exact("heights too", Gui.Float(empty, "maxHeight"), 6f);

            object column = Group(true, GUIStyle.none);
            Add(column, Entry(10, 10, 10, 10, Margins(4, 0)));
            Add(column, Entry(10, 10, 10, 10, Margins(10, 0)));
            Gui.Call(column, "CalcWidth");
            t.Equal("a column keeps the smaller left margin as shared", ((RectOffset)Gui.Get(column, "ownMargin")).left, 4);

            GUIStyle twoPadding = Gui.Style(0, 2);
            object styled = Group(true, twoPadding);
            object first = Add(styled, Entry(10, 10, 10, 10, Margins(4, 0)));
            Gui.Call(styled, "CalcWidth");
            Gui.Call(styled, "SetHorizontal", 0f, 100f);
            t.Exact("a styled column places its child at max(padding, margin)", RectOf(first).x, 4f);

            object row = Group(false, GUIStyle.none);
            Gui.Set(row, "spacing", 5f);
            object left = Add(row, Entry(10, 10, 10, 10, Margins(0, 4)));
            object right = Add(row, Entry(10, 10, 10, 10, Margins(6, 0)));
            Gui.Call(row, "CalcWidth");
            Gui.Call(row, "SetHorizontal", 0f, 100f);
            t.Exact("spacing 5 and touching margins 4 and 6 put them 11 apart", RectOf(right).x - RectOf(left).Right, 11f);
        }

        public static void Distribution(CaseTable t)
        {
            Gui.Reset();
            GUIStyle rigid = Margins(0, 0);
            object row = Group(false, GUIStyle.none);
            object a = Add(row, Entry(50, 100, 10, 10, rigid));
            object b = Add(row, Entry(50, 150, 10, 10, rigid));
            Gui.Call(row, "CalcWidth");
            Gui.Call(row, "SetHorizontal", 0f, 150f);
            t.Exact("a third of each range: 66.67 rounds to 67", RectOf(a).width, 67f);
            t.Exact("and 83.33 to 83", RectOf(b).width, 83f);

            Gui.Set(a, "stretchWidth", 1);
            Gui.Call(row, "CalcWidth");
            Gui.Call(row, "SetHorizontal", 0f, 400f);
            t.Exact("the stretching child takes the rest", RectOf(a).width, 250f);
            t.Exact("the other its maximum", RectOf(b).width, 150f);

            object spaced = Group(false, GUIStyle.none);
            object flexible = Add(spaced, Entry(0, 0, 0, 0, (GUIStyle)Gui.GetStaticProperty(typeof(GUILayoutUtility), "SpacerStyle")));
            Gui.Set(flexible, "stretchWidth", 10000);
            object stretching = Add(spaced, Entry(50, 50, 10, 10, rigid));
            Gui.Set(stretching, "stretchWidth", 1);
            Gui.Call(spaced, "CalcWidth");
            Gui.Call(spaced, "SetHorizontal", 0f, 1050f);
            t.Exact("a flexible space takes practically all free space", RectOf(flexible).width, 1000f);
            t.Exact("the stretching control keeps about its size", RectOf(stretching).width, 50f);
        }

        public static void Protocol(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Used, Vector2.Zero, () =>
                t.Exact("a request during the used event", GUILayoutUtility.GetRect(10, 10), new Rect(0, 0, 1, 1)));

            Rect placed = new Rect();
            Action root = () => placed = GUILayoutUtility.GetRect(100, 300, 20, 20);
            Gui.Frame(EventType.Repaint, Vector2.Zero, root);
            t.Exact("a root of maximum width 300 on a 1024-wide screen", placed, new Rect(0, 0, 300, 20));

            int calls = 1;
            Action growing = () =>
            {
                for (int i = 0; i < calls; i++)
                    GUILayoutUtility.GetRect(10, 10);
            };
            Gui.Pass(EventType.Layout, Vector2.Zero, growing);
            calls = 2;
            Exception raised = Gui.Raised(() => Gui.Pass(EventType.Repaint, Vector2.Zero, growing));
            t.True("replay past the recorded entries raises an argument error", raised is ArgumentException);
            t.True("naming the cursor, the count and the event",
                   raised != null && raised.Message.StartsWith("Getting control 1's position in a group with only 1 controls when doing Repaint"));

            GUIProbe.ClearLog();
            Rect last = new Rect();
            Gui.Pass(EventType.Layout, Vector2.Zero, () => { });
            Gui.Pass(EventType.Repaint, Vector2.Zero, () => last = GUILayoutUtility.GetLastRect());
            t.Exact("the last rect before any request", last, new Rect(0, 0, 1, 1));
            t.True("is logged", GUIProbe.LogText().Contains("You cannot call GetLastRect immediately after beginning a group."));
        }

        // A window's top group lies at the window's rectangle and moves the window to the
        // clamped result.
        public static void Windows(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Layout, Vector2.Zero, () =>
            {
                GUIProbe.DeclareWindow(7, new Rect(100, 100, 200, 150));
                Gui.CallStatic(typeof(GUILayoutUtility), "BeginWindow", 7, GUIStyle.none, null);
                object windowRoot = Gui.CallStatic(typeof(GUILayoutUtility), "GetRootGroup");
                Gui.Set(windowRoot, "windowBacked", true);
                GUILayoutUtility.GetRect(50, 80, 20, 40, Margins(0, 0));
                Gui.CallStatic(typeof(GUILayoutUtility), "Layout");
                t.Exact("the group at the window, clamped to its content",
                        RectOf(windowRoot), new Rect(100, 100, 80, 40));
                t.Exact("the window moved there",
                        (Rect)Gui.CallStatic(typeof(GUILayoutUtility), "Internal_GetWindowRect", 7), new Rect(100, 100, 80, 40));
                Gui.CallStatic(typeof(GUILayoutUtility), "SelectCache", 4242, false);
            });
        }

        static object WithOptions(GUIStyle style, params LayoutOption[] options)
        {
            return Gui.New("LayoutEntry", 0f, 0f, 0f, 0f, style, options);
        }

        public static void Options(CaseTable t)
        {
            GUIStyle stretching = new GUIStyle();
            object rigid = WithOptions(stretching, GUILayout.ExpandWidth(false));
            t.Equal("ExpandWidth(false) after a stretching style", (int)Gui.Get(rigid, "stretchWidth"), 0);
            object lowered = WithOptions(stretching, GUILayout.MinWidth(200), GUILayout.MaxWidth(100));
            t.Exact("a later maximum lowers the minimum", Gui.Float(lowered, "minWidth"), 100f);
            object zero = Gui.New("LayoutEntry", 50f, 50f, 0f, 0f, stretching, new[] { GUILayout.MaxWidth(0) });
            t.Exact("MaxWidth(0) lowers the minimum to 0", Gui.Float(zero, "minWidth"), 0f);
            t.Equal("and removes the stretch", (int)Gui.Get(zero, "stretchWidth"), 0);
            object fixedSize = WithOptions(stretching, GUILayout.Width(30), GUILayout.Height(20));
            t.Exact("Width fixes both widths", Gui.Float(fixedSize, "maxWidth"), 30f);
            t.Exact("Height fixes both heights", Gui.Float(fixedSize, "minHeight"), 20f);

            Type kind = Gui.Engine.GetType("TamsoEngine.LayoutOption+Kind");
            LayoutOption boxedInt = (LayoutOption)Activator.CreateInstance(
                typeof(LayoutOption), System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic, null,
                new object[] { Enum.ToObject(kind, 0), 5 }, null);
            object entry = Gui.New("LayoutEntry", 0f, 0f, 0f, 0f, stretching);
            t.True("a width holding a boxed int raises an invalid cast",
                   Gui.Raised(() => Gui.Call(entry, "ApplyOptions", new object[] { new[] { boxedInt } })) is InvalidCastException);
        }

        public static void Entries(CaseTable t)
        {
            Gui.Reset();
            GUIStyle wrapping = new GUIStyle();
            wrapping.wordWrap = true;
            object wrapped = Gui.New("WrappedTextEntry", wrapping, new GUIContent(""), new[] { GUILayout.Height(40) });
            Gui.Call(wrapped, "CalcWidth");
            Gui.Call(wrapped, "SetHorizontal", 0f, 80f);
            Gui.Call(wrapped, "CalcHeight");
            t.Exact("a wrapped label with Height(40) keeps 40", Gui.Float(wrapped, "minHeight"), 40f);
            t.Exact("both ways", Gui.Float(wrapped, "maxHeight"), 40f);

            object aspect = Gui.New("AspectEntry", 2f, null);
            Gui.Call(aspect, "SetHorizontal", 0f, 300f);
            Gui.Call(aspect, "CalcHeight");
            t.Exact("an aspect of 2 at width 300 is 150 high", Gui.Float(aspect, "minHeight"), 150f);

            GUIStyle cells = Gui.Style(4, 0, 20, 10);
            GUIContent[] five = { new GUIContent("1"), new GUIContent("2"), new GUIContent("3"), new GUIContent("4"), new GUIContent("5") };
            object grid = null;
            Gui.Pass(EventType.Layout, Vector2.Zero, () =>
            {
                Gui.CallStatic(Gui.Engine.GetType("TamsoEngine.GridEntry"), "GetRect", five, 2, cells, null);
                object root = Gui.CallStatic(typeof(GUILayoutUtility), "GetRootGroup");
                grid = ((IList)Gui.Get(root, "entries"))[0];
            });
            t.Exact("two cells and one horizontal gap of 4", Gui.Float(grid, "minWidth"), 44f);
            t.Exact("three rows and two vertical gaps of 4", Gui.Float(grid, "minHeight"), 38f);
        }

        static object ScrollGroup(float contentMinWidth, float contentMaxWidth, float contentHeight, out object content)
        {
            object group = Gui.New("ScrollLayoutGroup");
            Gui.Set(group, "horizontalBarStyle", Gui.Style(0, 0, 0, 15));
            Gui.Set(group, "verticalBarStyle", Gui.Style(0, 0, 15, 0));
            GUIStyle stretching = new GUIStyle();
            stretching.margin = new RectOffset(0, 0, 0, 0);
            content = Add(group, Entry(contentMinWidth, contentMaxWidth, contentHeight, contentHeight, stretching));
            return group;
        }

        public static void ScrollGroup(CaseTable t)
        {
            object content;
            object wide = ScrollGroup(500, 500, 20, out content);
            Gui.Call(wide, "CalcWidth");
            Gui.Call(wide, "SetHorizontal", 0f, 300f);
            t.True("content of 500 in a 300-wide view needs a horizontal bar", (bool)Gui.Get(wide, "needsHorizontalBar"));
            t.Exact("the content keeps its width", RectOf(content).width, 500f);
            t.Exact("so does the client", Gui.Float(wide, "clientWidth"), 500f);
            t.Exact("the view keeps its own", RectOf(wide).width, 300f);

            object tall = ScrollGroup(100, 300, 1000, out content);
            Gui.Call(tall, "CalcWidth");
            Gui.Call(tall, "SetHorizontal", 0f, 300f);
            Gui.Call(tall, "CalcHeight");
            Gui.Call(tall, "SetVertical", 0f, 200f);
            t.Exact("content overflowing vertically is laid out again narrower", RectOf(content).width, 285f);
            t.Exact("the client width less the bar", Gui.Float(tall, "clientWidth"), 285f);
            t.Exact("and its full height", Gui.Float(tall, "clientHeight"), 1000f);

            object free = ScrollGroup(100, 100, 20, out content);
            Gui.Call(free, "CalcWidth");
            t.Exact("a freely scrolling view asks for 32", Gui.Float(free, "minWidth"), 32f);
            object small = ScrollGroup(20, 20, 20, out content);
            Gui.Call(small, "CalcWidth");
            t.Exact("or less for smaller content", Gui.Float(small, "minWidth"), 20f);
            object optioned = ScrollGroup(100, 100, 20, out content);
            Gui.Call(optioned, "ApplyOptions", new object[] { new[] { GUILayout.MinWidth(50) } });
            Gui.Call(optioned, "CalcWidth");
            t.Exact("unless a width option gives one", Gui.Float(optioned, "minWidth"), 50f);
        }

        static object View()
        {
            object state = Gui.New("GUI+ScrollViewState");
            Gui.Set(state, "visibleRect", new Rect(0, 0, 300, 200));
            Gui.Set(state, "viewRect", new Rect(0, 0, 1000, 1000));
            return state;
        }

        public static void ScrollIntoView(CaseTable t)
        {
            object visible = View();
            t.True("a visible rect needs no scrolling", !(bool)Gui.Call(visible, "ScrollTowards", new Rect(10, 10, 50, 50), float.PositiveInfinity));
            t.True("and leaves apply", !(bool)Gui.Get(visible, "apply"));

            object below = View();
            t.True("a rect 100 below needs scrolling", (bool)Gui.Call(below, "ScrollTowards", new Rect(0, 250, 50, 50), 10f));
            t.Exact("moved by at most 10", (Vector2)Gui.Get(below, "scrollPosition"), new Vector2(0, 10));
            t.True("to be applied", (bool)Gui.Get(below, "apply"));

            object wide = View();
            t.Exact("a 400-wide target is aimed at its middle",
                    (Vector2)Gui.Call(wide, "ScrollNeeded", new Rect(500, 0, 400, 10)), new Vector2(550, 0));
        }
    }
}
