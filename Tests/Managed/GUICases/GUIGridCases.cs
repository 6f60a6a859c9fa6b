using System;
using TamsoEngine;

namespace TamsoTests
{
    // Toolbars and selection grids: spacing, element rectangles, the selection on release, the
    // degenerate inputs and the segment styles.
    public static class GUIGridCases
    {
        static int Spacing(int xCount, GUIStyle style)
        {
            return (int)Gui.CallStatic(typeof(GUI), "CalcGridHorizontalSpacing", xCount, style, style, style, style);
        }

        public static void Spacing(CaseTable t)
        {
            GUIStyle four = Gui.Style(4);
            t.Equal("a row of 3", Spacing(3, four), 8);
            t.Equal("a row of 4", Spacing(4, four), 12);
            t.Equal("a row of 2", Spacing(2, four), 4);
            t.Equal("a row of 1", Spacing(1, four), 0);
            GUIStyle first = Gui.Style(0);
            first.margin.right = 7;
            GUIStyle last = Gui.Style(0);
            last.margin.left = 3;
            t.Equal("two segments take the larger touching margin",
                    (int)Gui.CallStatic(typeof(GUI), "CalcGridHorizontalSpacing", 2, four, first, four, last), 7);
        }

        static Rect[] Rects(Rect position, int count, int xCount, float width, float height, GUIStyle style)
        {
            return (Rect[])Gui.CallStatic(typeof(GUI), "CalcButtonRects", position, count, xCount, width, height, style, style,
                                          style, style, false);
        }

        public static void Rectangles(CaseTable t)
        {
            GUIStyle flat = Gui.Style(0);
            Rect[] row = Rects(new Rect(0.5f, 0, 7.5f, 10), 3, 3, 2.5f, 10, flat);
            t.Exact("x 0.5 rounds to the even 0", row[0].x, 0f);
            t.Exact("its width is 3 - 0", row[0].width, 3f);
            t.Exact("x 3 stays 3", row[1].x, 3f);
            t.Exact("5.5 rounds to the even 6, less 3", row[1].width, 3f);
            t.Exact("x 5.5 rounds to the even 6", row[2].x, 6f);
            t.Exact("8 - 6", row[2].width, 2f);

            GUIStyle margins = Gui.Style(4);
            Rect[] grid = Rects(new Rect(0, 0, 100, 100), 5, 2, 20, 10, margins);
            t.Exact("second column after the gap", grid[1].x, 24f);
            t.Exact("second row below the gap", grid[2].y, 14f);
            t.Exact("five in two columns: the last alone in the third row", grid[4], new Rect(0, 28, 20, 10));
        }

        static int Grid(EventType type, Vector2 mouse, int selected, GUIContent[] contents)
        {
            int result = -2;
            Gui.Pass(type, mouse, () =>
            {
                result = GUI.SelectionGrid(new Rect(0, 0, 200, 20), selected, contents, 2, GUIStyle.none);
                if (type == EventType.MouseUp)
                    t_changed = GUI.changed;
            });
            return result;
        }

        static bool t_changed;

        public static void Selection(CaseTable t)
        {
            GUIContent[] two = { new GUIContent("a"), new GUIContent("b") };
            Gui.Reset();
            Grid(EventType.MouseDown, new Vector2(10, 10), 0, two);
            t.True("a press takes the mouse", GUIUtility.hotControl != 0);
            t.Equal("a release far outside selects the nearest", Grid(EventType.MouseUp, new Vector2(1000, 1000), 0, two), 1);
            t.True("and changes", t_changed);
            t.Equal("the release frees the mouse", GUIUtility.hotControl, 0);

            Gui.Reset();
            Grid(EventType.MouseDown, new Vector2(10, 10), 0, two);
            t.Equal("a release on the selected element keeps it", Grid(EventType.MouseUp, new Vector2(10, 10), 0, two), 0);
            t.True("and changes too", t_changed);

            Gui.Reset();
            t.Equal("a release without a press keeps the selection", Grid(EventType.MouseUp, new Vector2(150, 10), 0, two), 0);
            t.True("and changes nothing", !t_changed);
        }

        public static void NoElements(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                int before = GUIUtility.GetPermanentControlID();
                t.Equal("no contents returns the selection",
                        GUI.SelectionGrid(new Rect(0, 0, 10, 10), 3, new GUIContent[0], 2, GUIStyle.none), 3);
                t.Equal("no ID taken", GUIUtility.GetPermanentControlID(), before + 1);
                GUIContent[] one = { new GUIContent("a") };
                t.Equal("no columns returns the selection", GUI.SelectionGrid(new Rect(0, 0, 10, 10), 1, one, 0, GUIStyle.none), 1);
                t.Equal("negative columns too", GUI.SelectionGrid(new Rect(0, 0, 10, 10), 1, one, -2, GUIStyle.none), 1);
                t.Equal("still no ID", GUIUtility.GetPermanentControlID(), before + 2);
            });
            string log = GUIProbe.LogText();
            int warnings = log.Split(new[] { "SelectionGrid with zero or less elements" }, StringSplitOptions.None).Length - 1;
            t.Equal("one warning each call", warnings, 2);
        }

        public static void SegmentStyles(CaseTable t)
        {
            Gui.Reset();
            GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
            GUIStyle segmented = new GUIStyle();
            segmented.name = "seg";
            GUIStyle left = new GUIStyle();
            left.name = "segleft";
            GUIStyle right = new GUIStyle();
            right.name = "segright";
            skin.customStyles = new[] { segmented, left, right };
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                GUIStyle plain = new GUIStyle();
                plain.name = "plain";
                object[] arguments = { plain, null, null, null, "left", "mid", "right" };
                typeof(GUI).GetMethod("FindSegmentStyles", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic)
                    .Invoke(null, arguments);
                t.True("without segment styles every segment takes the base style",
                       arguments[1] == plain && arguments[2] == plain && arguments[3] == plain);

                GUI.skin = skin;
                object[] named = { segmented, null, null, null, "left", "mid", "right" };
                typeof(GUI).GetMethod("FindSegmentStyles", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic)
                    .Invoke(null, named);
                t.True("the first segment by its suffix", named[1] == left);
                t.True("no middle suffix: the base", named[2] == segmented);
                t.True("the last segment by its suffix", named[3] == right);
            });
            TamsoEngine.Object.DestroyImmediate(skin);
        }
    }
}
