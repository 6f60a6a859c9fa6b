using System;
using TamsoEngine;

namespace TamsoTests
{
    // The text editor's word boundaries, moves, selections, edits, copy buffer, focus, key table
    // and scrolling.
    public static class TextEditorCases
    {
        static TextEditor Editor(string text, int cursor, int anchor)
        {
            TextEditor editor = new TextEditor();
            editor.content.text = text;
            editor.cursorIndex = cursor;
            editor.selectIndex = anchor;
            editor.position = new Rect(0, 0, 400, 40);
            GUIStyle style = new GUIStyle();
            style.fontSize = 16;
            editor.style = style;
            return editor;
        }

        static void Run(TextEditor editor, TextEditor.TextEditOp op)
        {
            editor.RunOperation(op);
        }

        public static void Words(CaseTable t)
        {
            TextEditor e = Editor("ab cd", 0, 0);
            Run(e, TextEditor.TextEditOp.MoveWordRight);
            t.Equal("MoveWordRight goes to the end of the word", e.cursorIndex, 2);
            e = Editor("ab cd", 0, 0);
            Run(e, TextEditor.TextEditOp.MoveToNextWordStart);
            t.Equal("MoveToNextWordStart goes to the next word", e.cursorIndex, 3);
            e = Editor("a\tb", 1, 1);
            Run(e, TextEditor.TextEditOp.MoveToNextWordStart);
            t.Equal("from a tab the next word starts after it", e.cursorIndex, 2);

            e = Editor("it's-ok", 1, 1);
            e.SelectWordAtCursor();
            t.Text("a double press selects the word with its apostrophe", e.SelectionText, "it's");
            Run(e, TextEditor.TextEditOp.SelectLeft);
            t.Equal("SelectLeft right after reverses the selection: the cursor at its start less one", e.cursorIndex, 0);
            t.Equal("the anchor at its end", e.selectIndex, 4);
            Run(e, TextEditor.TextEditOp.SelectLeft);
            t.Equal("only once", e.selectIndex, 4);

            // A cursor a script left beyond the text selects the last word, both ends inside.
            e = Editor("ab cd", 9, 9);
            e.SelectWordAtCursor();
            t.Text("a double press past the end selects the last word", e.SelectionText, "cd");
            t.Equal("the anchor at the word's start", e.selectIndex, 3);
        }

        public static void Moves(CaseTable t)
        {
            // Two lines of eight: index 17 is column 8 of the second line.
            string lines = "abcdefgh\nabcdefgh";
            TextEditor e = Editor(lines, 2, 17);
            Run(e, TextEditor.TextEditOp.MoveUp);
            t.Equal("MoveUp collapses to the larger index and goes a line up", e.cursorIndex, 8);
            t.Equal("both indices", e.selectIndex, 8);
            e = Editor(lines, 2, 17);
            Run(e, TextEditor.TextEditOp.MoveDown);
            t.Equal("MoveDown from the smaller a line down", e.cursorIndex, 11);

            // A selection from 2 (first line, column 2) to 8 (second line, column 4): MoveUp from
            // 8 ends at the first line's end, MoveDown from 2 at column 2 of the second line.
            string lines3 = "abc\nabcd\nabc";
            e = Editor(lines3, 2, 8);
            Run(e, TextEditor.TextEditOp.MoveUp);
            t.Equal("MoveUp with a selection 2..8 collapses to 8 and goes up from there", e.cursorIndex, 3);
            t.Equal("with the anchor", e.selectIndex, 3);
            e = Editor(lines3, 8, 2);
            Run(e, TextEditor.TextEditOp.MoveDown);
            t.Equal("MoveDown collapses to 2 and goes down from there", e.cursorIndex, 6);

            e = Editor("ab\ncd", 1, 4);
            Run(e, TextEditor.TextEditOp.SelectToPreviousParagraph);
            t.Equal("SelectToPreviousParagraph from 1 goes to 0", e.cursorIndex, 0);
            t.Equal("and keeps the anchor", e.selectIndex, 4);
        }

        public static void Edits(CaseTable t)
        {
            TextEditor e = Editor("abc", 0, 0);
            t.True("Backspace at 0 changes nothing", !e.RunOperation(TextEditor.TextEditOp.Backspace));
            t.Text("the text stays", e.content.text, "abc");
            e = Editor("abc", 3, 3);
            t.True("Delete at the end changes nothing", !e.RunOperation(TextEditor.TextEditOp.Delete));
            e = Editor("abc", 3, 3);
            t.True("Backspace at the end removes a character", e.RunOperation(TextEditor.TextEditOp.Backspace));
            t.Text("the last one", e.content.text, "ab");

            GUIUtility.systemCopyBuffer = "kept";
            e = Editor("secret", 0, 6);
            e.isPassword = true;
            e.RunOperation(TextEditor.TextEditOp.Copy);
            t.Text("Copy does nothing in a password field", GUIUtility.systemCopyBuffer, "kept");
            t.True("Cut returns false", !e.RunOperation(TextEditor.TextEditOp.Cut));
            t.Text("and cuts nothing", e.content.text, "secret");
            e.isPassword = false;
            e.RunOperation(TextEditor.TextEditOp.Copy);
            t.Text("elsewhere Copy fills the copy buffer", GUIUtility.systemCopyBuffer, "secret");
            GUIUtility.systemCopyBuffer = "";
            t.True("Paste with an empty copy buffer returns false", !Editor("x", 0, 0).RunOperation(TextEditor.TextEditOp.Paste));
            GUIUtility.systemCopyBuffer = "yz";
            e = Editor("ax", 1, 2);
            t.True("Paste replaces the selection", e.RunOperation(TextEditor.TextEditOp.Paste));
            t.Text("with the buffer", e.content.text, "ayz");

            GUIProbe.ClearLog();
            t.True("code 8 runs nothing", !Editor("x", 0, 0).RunOperation((TextEditor.TextEditOp)8));
            t.True("and logs its number", GUIProbe.LogText().Contains("Unimplemented: 8"));
        }

        public static void Focus(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                TextEditor single = Editor("hello", 2, 2);
                single.controlID = 900;
                GUIUtility.keyboardControl = 900;
                single.ClampIndices();
                t.Equal("a single-line field gaining focus selects all: cursor", single.cursorIndex, 0);
                t.Equal("anchor", single.selectIndex, 5);
                TextEditor multi = Editor("hello", 2, 4);
                multi.multiline = true;
                multi.controlID = 900;
                multi.ClampIndices();
                t.Equal("a multi-line one puts the cursor at 0", multi.cursorIndex, 0);
                t.Equal("collapsed", multi.selectIndex, 0);
                GUIUtility.keyboardControl = 0;
                multi.scrollOffset = new Vector2(5, 5);
                multi.ClampIndices();
                t.Exact("losing focus resets the scroll", multi.scrollOffset, Vector2.Zero);
            });
        }

        public static void Scroll(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                TextEditor e = Editor("short", 5, 5);
                e.scrollOffset = new Vector2(30, 0);
                e.DrawField("short");
                t.Exact("content narrower than the field keeps the scroll at 0", e.scrollOffset.x, 0f);
                TextEditor wide = Editor(new string('w', 80), 80, 80);
                wide.position = new Rect(0, 0, 60, 40);
                wide.DrawField(new string('w', 80));
                t.True("a cursor past a wide field's edge scrolls it", wide.scrollOffset.x > 0);
            });
        }

        // Every binding has a key of its own: none hides another, so each operation of the table
        // is reachable from the keyboard.
        public static void KeyBindings(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
            {
                TextEditor e = Editor("ab cd ef", 7, 7);
                t.True("a bound key runs its operation", e.ApplyKeyEvent(Event.KeyboardEvent("%left")));
                t.Equal("command-left goes to the previous word start", e.cursorIndex, 6);
                e = Editor("ab cd ef", 4, 4);
                t.True("home is bound", e.ApplyKeyEvent(Event.KeyboardEvent("home")));
                t.Equal("home goes to the visual line start", e.cursorIndex, 0);
                t.True("end is bound", e.ApplyKeyEvent(Event.KeyboardEvent("end")));
                t.Equal("end goes to the visual line end", e.cursorIndex, 8);
                t.Equal("and collapses", e.selectIndex, 8);
                e = Editor("ab cd", 5, 5);
                e.ApplyKeyEvent(Event.KeyboardEvent("left"));
                t.Equal("left moves one back", e.cursorIndex, 4);
                e.ApplyKeyEvent(Event.KeyboardEvent("#left"));
                t.Equal("shift-left selects", e.selectIndex, 4);
                t.Equal("one more", e.cursorIndex, 3);
                Event capsLocked = Event.KeyboardEvent("^a");
                capsLocked.capsLock = true;
                e.ApplyKeyEvent(capsLocked);
                t.Text("caps lock is no part of the key: select all", e.SelectionText, "ab cd");
                t.True("and the event keeps its modifiers", capsLocked.capsLock);
                t.True("an unbound key runs nothing", !e.ApplyKeyEvent(Event.KeyboardEvent("^q")));
                Type editor = typeof(TextEditor);
                object table = editor.GetField("keyBindings", System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic)
                                   .GetValue(null);
                t.Equal("37 bindings over 37 keys", ((System.Collections.IDictionary)table).Count, 37);
            });
        }
    }
}
