using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    // The layout front end: text fields, the composition, toolbars, flexible space, group boxes,
    // forced scroll bars and areas, in frames of a layout event and the event itself.
    public static class GUILayoutFrontCases
    {
        static bool OpensMultiline(Action field)
        {
            Gui.Reset();
            Gui.Frame(EventType.MouseDown, new Vector2(5, 5), () =>
            {
                GUILayout.BeginArea(new Rect(0, 0, 300, 100));
                field();
                GUILayout.EndArea();
            });
            return GUIProbe.KeyboardMultiline();
        }

        public static void TextFields(CaseTable t)
        {
            GUIStyle style = Gui.Style(0, 0, 100, 20);
            t.True("TextField(text, 10, style, options) is multi-line",
                   OpensMultiline(() => GUILayout.TextField("x", 10, style, new LayoutOption[0])));
            t.True("TextField(text, 10, options) single-line", !OpensMultiline(() => GUILayout.TextField("x", 10)));
        }

        public static void Composition(CaseTable t)
        {
            Gui.Reset();
            GUIStyle style = new GUIStyle();
            style.stretchWidth = false;
            float plain = 0;
            float composed = 0;
            Action field = () =>
            {
                GUILayout.TextField("ab", style);
                object root = Gui.CallStatic(typeof(GUILayoutUtility), "GetRootGroup");
                IList entries = (IList)Gui.Get(root, "entries");
                if (Event.current.type == EventType.Layout)
                {
                    float width = Gui.Float(entries[entries.Count - 1], "minWidth");
                    if (GUIUtility.keyboardControl == 0)
                        plain = width;
                    else
                        composed = width;
                }
            };
            Gui.Pass(EventType.Layout, Vector2.Zero, field);
            int id = 0;
            Gui.Pass(EventType.Repaint, Vector2.Zero, () => id = GUIUtility.GetControlID(FocusType.Keyboard));
            Gui.Pass(EventType.Repaint, Vector2.Zero, () => GUIUtility.keyboardControl = id);
            GUIProbe.Compose("cdef");
            Gui.Pass(EventType.Layout, Vector2.Zero, field);
            GUIProbe.Compose("");
            t.True("a focused field being composed is measured with the composition appended", composed > plain + 20);
        }

        public static void Toolbar(CaseTable t)
        {
            Gui.Reset();
            GUIStyle style = new GUIStyle();
            style.margin = new RectOffset(2, 3, 0, 0);
            style.padding = new RectOffset(0, 0, 0, 0);
            GUIContent[] texts = { new GUIContent("a"), new GUIContent("bb"), new GUIContent("ccc") };
            float widest = style.CalcSize(texts[2]).x;
            float width = 0;
            Gui.Pass(EventType.Layout, Vector2.Zero, () =>
            {
                GUILayout.Toolbar(0, texts, style);
                object root = Gui.CallStatic(typeof(GUILayoutUtility), "GetRootGroup");
                width = Gui.Float(((IList)Gui.Get(root, "entries"))[0], "minWidth");
            });
            t.Exact("three cells as wide as the widest plus the merged margins", width, widest * 3 + 2 + 3 + 3 + 3);
        }

        public static void FlexibleSpace(CaseTable t)
        {
            Gui.Reset();
            GUIStyle fixedButton = Gui.Style(0, 0, 40, 20);
            Rect second = new Rect();
            Gui.Frame(EventType.Repaint, Vector2.Zero, () =>
            {
                GUILayout.BeginArea(new Rect(0, 0, 300, 100));
                GUILayout.BeginHorizontal();
                GUILayout.Button("a", fixedButton);
                GUILayout.FlexibleSpace();
                GUILayout.Button("b", fixedButton);
                second = GUILayoutUtility.GetLastRect();
                GUILayout.EndHorizontal();
                GUILayout.EndArea();
            });
            t.Exact("the second button ends at the right edge", second.Right, 300f);
        }

        public static void GroupBoxes(CaseTable t)
        {
            Gui.Reset();
            int horizontal = 0;
            int vertical = 0;
            Gui.Pass(EventType.Layout, Vector2.Zero, () =>
            {
                int before = GUIUtility.GetPermanentControlID();
                GUILayout.BeginHorizontal(new GUIContent("row"), GUIStyle.none);
                GUILayout.EndHorizontal();
                int middle = GUIUtility.GetPermanentControlID();
                GUILayout.BeginVertical(new GUIContent("column"), GUIStyle.none);
                GUILayout.EndVertical();
                int after = GUIUtility.GetPermanentControlID();
                horizontal = middle - before - 1;
                vertical = after - middle - 1;
            });
            t.Equal("a horizontal group with a content draws a box", horizontal, 1);
            t.Equal("a vertical one does not", vertical, 0);
        }

        public static void ForcedScrollBar(CaseTable t)
        {
            Gui.Reset();
            GUIStyle horizontal = Gui.Style(0, 0, 0, 15);
            GUIStyle vertical = Gui.Style(0, 0, 15, 0);
            vertical.margin = new RectOffset(2, 0, 0, 0);
            Rect content = new Rect();
            Gui.Frame(EventType.Repaint, Vector2.Zero, () =>
            {
                GUILayout.BeginArea(new Rect(0, 0, 300, 200));
                GUILayout.BeginScrollView(Vector2.Zero, false, true, horizontal, vertical, GUIStyle.none);
                content = GUILayoutUtility.GetRect(10, 1000, 20, 20);
                GUILayout.EndScrollView();
                GUILayout.EndArea();
            });
            t.Exact("a forced vertical bar narrows the content from the first frame", content.width, 300f - 15 - 2);
        }

        public static void Areas(CaseTable t)
        {
            Gui.Reset();
            int depthAfterBegin = 0;
            int depthAfterEnd = 0;
            Gui.Pass(EventType.Used, Vector2.Zero, () =>
            {
                GUILayout.BeginArea(new Rect(0, 0, 100, 100));
                depthAfterBegin = ((Stack)Gui.Get(Gui.GetStatic(typeof(GUILayoutUtility), "s_Current"), "groupStack")).Count;
                GUILayout.EndArea();
                depthAfterEnd = ((Stack)Gui.Get(Gui.GetStatic(typeof(GUILayoutUtility), "s_Current"), "groupStack")).Count;
                GUI.EndGroup();
            });
            t.Equal("ending an area on the used event leaves the group stack alone", depthAfterEnd, depthAfterBegin);
        }
    }
}
