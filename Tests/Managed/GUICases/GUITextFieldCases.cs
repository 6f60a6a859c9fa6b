using System;
using TamsoEngine;

namespace TamsoTests
{
    // Text fields, text areas and password fields over the application's on-screen keyboard.
    public static class GUITextFieldCases
    {
        static readonly Rect First = new Rect(0, 0, 100, 20);
        static readonly Rect Second = new Rect(0, 30, 100, 20);
        static readonly Vector2 OnFirst = new Vector2(10, 10);
        static readonly Vector2 OnSecond = new Vector2(10, 40);
        static readonly Vector2 Away = new Vector2(500, 500);

        static bool s_Changed;

        static string Field(EventType type, Vector2 mouse, string text, int maxLength = -1)
        {
            string result = null;
            Gui.Pass(type, mouse, () =>
            {
                result = GUI.TextField(First, text, maxLength);
                s_Changed = GUI.changed;
            });
            return result;
        }

        public static void Keyboard(CaseTable t)
        {
            Gui.Reset();
            t.Text("max length 3 cuts six characters to three", Field(EventType.Repaint, Away, "abcdef", 3), "abc");
            t.True("without opening the keyboard", !GUIProbe.KeyboardActive());

            Field(EventType.MouseDown, OnFirst, "hello");
            t.True("a press opens the keyboard", GUIProbe.KeyboardActive());
            t.Text("with the field's text", GUIProbe.KeyboardText(), "hello");
            t.True("single-line", !GUIProbe.KeyboardMultiline());
            t.True("not secure", !GUIProbe.KeyboardSecure());
            Field(EventType.MouseUp, OnFirst, "hello");
            t.Equal("the release frees the field's hot control", GUIUtility.hotControl, 0);
            t.Equal("without using the release", (EventType)GUIProbe.LastEventType(), EventType.MouseUp);

            GUIProbe.KeyboardType("hello world");
            t.Text("after a repaint the keyboard's text", Field(EventType.Repaint, Away, "hello"), "hello world");
            t.True("not yet changed", !s_Changed);
            t.Text("after another event the script's own", Field(EventType.MouseMove, Away, "hello"), "hello");
            GUIProbe.KeyboardDone();
            t.Text("once done, its text", Field(EventType.Repaint, Away, "hello"), "hello world");
            t.True("and changed", s_Changed);
            t.Text("after that the field lets the keyboard go", Field(EventType.Repaint, Away, "again"), "again");
            t.True("unchanged again", !s_Changed);
        }

        public static void SecondField(CaseTable t)
        {
            Gui.Reset();
            string first = "one";
            string second = "two";
            Action both = () =>
            {
                first = GUI.TextField(First, first);
                second = GUI.TextField(Second, second);
            };
            Gui.Pass(EventType.MouseDown, OnFirst, both);
            Gui.Pass(EventType.MouseUp, OnFirst, both);
            Gui.Pass(EventType.MouseDown, OnSecond, both);
            t.Text("a press on the second field opens its keyboard", GUIProbe.KeyboardText(), "two");
            GUIProbe.KeyboardType("typed");
            Gui.Pass(EventType.Repaint, Away, both);
            t.Text("the second field takes the text", second, "typed");
            t.Text("the first no longer does", first, "one");
        }

        static bool OpensMultiline(Func<string> field)
        {
            Gui.Reset();
            Gui.Pass(EventType.MouseDown, OnFirst, () => field());
            return GUIProbe.KeyboardMultiline();
        }

        public static void Overloads(CaseTable t)
        {
            GUIStyle style = new GUIStyle();
            t.True("a text field with a length and a style is multi-line", OpensMultiline(() => GUI.TextField(First, "x", 10, style)));
            t.True("with a length only single-line", !OpensMultiline(() => GUI.TextField(First, "x", 10)));
            t.True("a text area is multi-line", OpensMultiline(() => GUI.TextArea(First, "x")));
            t.True("a text area with a length and a style single-line", !OpensMultiline(() => GUI.TextArea(First, "x", 10, style)));
        }

        static string Password(EventType type, Vector2 mouse, string password, bool changedBefore = false)
        {
            string result = null;
            Gui.Pass(type, mouse, () =>
            {
                GUI.changed = changedBefore;
                result = GUI.PasswordField(First, password, '*');
                s_Changed = GUI.changed;
            });
            return result;
        }

        static string Mask(EventType type, string password)
        {
            string masked = null;
            Gui.Pass(type, Away, () => masked = (string)Gui.CallStatic(typeof(GUI), "MaskPasswordForEvent", password, '*'));
            return masked;
        }

        public static void PasswordField(CaseTable t)
        {
            Gui.Reset();
            Password(EventType.MouseDown, OnFirst, "secret");
            t.True("a password field opens a secure keyboard", GUIProbe.KeyboardSecure());
            t.Text("with the real password", GUIProbe.KeyboardText(), "secret");
            GUIProbe.KeyboardType("hidden");
            t.Text("while typing the given password", Password(EventType.Repaint, Away, "secret"), "secret");
            t.True("unchanged", !s_Changed);
            GUIProbe.KeyboardDone();
            t.Text("once done the typed one", Password(EventType.Repaint, Away, "secret"), "hidden");
            t.True("changed", s_Changed);
            t.Text("a changed flag set before", Password(EventType.Repaint, Away, "secret", true), "secret");
            t.True("stays set", s_Changed);
            t.Text("repaints draw only mask characters", Mask(EventType.Repaint, "secret"), "******");
            t.Text("so do presses", Mask(EventType.MouseDown, "secret"), "******");
            t.Text("the layout event holds the real password", Mask(EventType.Layout, "secret"), "secret");
        }
    }
}
