using System;
using TamsoEngine;

namespace TamsoTests
{
    // Boxes, repeat buttons, rectangle edges and the shared scratch contents.
    public static class GUIControlCases
    {
        static readonly Rect Button = new Rect(10, 10, 20, 20);

        // A box uses no event: the press reaches the repeat button drawn after it.
        public static void Box(CaseTable t)
        {
            Gui.Reset();
            bool pressed = false;
            Gui.Pass(EventType.MouseDown, new Vector2(15, 15), () =>
            {
                GUI.Box(new Rect(0, 0, 100, 100), "box", GUIStyle.none);
                t.Equal("the press after the box", Event.current.type, EventType.MouseDown);
                GUI.RepeatButton(Button, "button", GUIStyle.none);
                pressed = GUIUtility.hotControl != 0;
            });
            t.True("the button behind took the press", pressed);
        }

        static bool Repeat(EventType type, Vector2 mouse)
        {
            bool result = false;
            Gui.Pass(type, mouse, () => result = GUI.RepeatButton(Button, "r", GUIStyle.none));
            return result;
        }

        public static void RepeatButton(CaseTable t)
        {
            Gui.Reset();
            Vector2 inside = new Vector2(15, 15);
            Vector2 outside = new Vector2(200, 200);
            t.True("the press returns false", !Repeat(EventType.MouseDown, inside));
            t.True("the press makes it hot", GUIUtility.hotControl != 0);
            t.True("a repaint held inside returns true", Repeat(EventType.Repaint, inside));
            t.True("again on the next repaint", Repeat(EventType.Repaint, inside));
            t.True("a repaint with the mouse outside returns false", !Repeat(EventType.Repaint, outside));
            t.True("a release outside returns false", !Repeat(EventType.MouseUp, outside));
            t.Equal("the release frees it", GUIUtility.hotControl, 0);
            Repeat(EventType.MouseDown, inside);
            t.True("a release inside returns true", Repeat(EventType.MouseUp, inside));

            // Inside a group, the hot button still sees a release outside the group's clip.
            Gui.Reset();
            Action grouped = () =>
            {
                GUI.BeginGroup(new Rect(50, 50, 100, 100));
                GUI.RepeatButton(new Rect(0, 0, 40, 40), "g", GUIStyle.none);
                GUI.EndGroup();
            };
            Gui.Pass(EventType.MouseDown, new Vector2(60, 60), grouped);
            t.True("pressed inside the group", GUIUtility.hotControl != 0);
            Gui.Pass(EventType.MouseUp, new Vector2(5, 5), grouped);
            t.Equal("released outside the group's clip", GUIUtility.hotControl, 0);
            t.Equal("the release was used", (EventType)GUIProbe.LastEventType(), EventType.Used);
        }

        // The right and bottom edges lie outside.
        public static void Edges(CaseTable t)
        {
            Vector2[] outside = { new Vector2(30, 15), new Vector2(15, 30), new Vector2(9.99f, 15) };
            Vector2[] inside = { new Vector2(29.99f, 15), new Vector2(15, 29.99f), new Vector2(10, 10) };
            foreach (Vector2 point in outside)
            {
                Gui.Reset();
                Repeat(EventType.MouseDown, point);
                t.Equal("no press at " + point.x + ", " + point.y, GUIUtility.hotControl, 0);
            }
            foreach (Vector2 point in inside)
            {
                Gui.Reset();
                Repeat(EventType.MouseDown, point);
                t.True("a press at " + point.x + ", " + point.y, GUIUtility.hotControl != 0);
            }
        }

        // Text-only overloads write one shared content, valid until the next such call.
        public static void SharedContent(CaseTable t)
        {
            GUIContent first = (GUIContent)Gui.CallStatic(typeof(GUIContent), "Temp", "first");
            GUIContent second = (GUIContent)Gui.CallStatic(typeof(GUIContent), "Temp", "second");
            t.True("one shared content", ReferenceEquals(first, second));
            t.Text("overwritten by the second call", first.text, "second");
            System.Reflection.MethodInfo imageTemp = typeof(GUIContent).GetMethod(
                "Temp", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic, null,
                new Type[] { typeof(Texture) }, null);
            GUIContent image = (GUIContent)imageTemp.Invoke(null, new object[] { null });
            t.True("images have a content of their own", !ReferenceEquals(first, image));
        }
    }
}
