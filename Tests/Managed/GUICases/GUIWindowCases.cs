using System;
using TamsoEngine;

namespace TamsoTests
{
    // Windows declared from scripts and run by the engine's window call-back, and the rectangles
    // of texture drawing.
    public static class GUIWindowCases
    {
        // One event: the windows' part before the scripts, the script's pass declaring the
        // window, and the windows' part after.
        static void Event(EventType type, Vector2 mouse, Action declare)
        {
            GUIProbe.BeginPass((int)type, mouse);
            GUIProbe.BeginWindows();
            GUIProbe.EndPass();
            Gui.Pass(type, mouse, declare);
            GUIProbe.BeginPass((int)type, mouse);
            GUIProbe.EndWindows();
            GUIProbe.EndPass();
        }

        public static void Runner(CaseTable t)
        {
            Gui.Reset();
            GUISkin windowSkin = ScriptableObject.CreateInstance<GUISkin>();
            GUISkin inside = null;
            Rect rect = new Rect(20, 30, 200, 100);
            GUI.WindowFunction function = id =>
            {
                inside = GUI.skin;
                GUILayoutUtility.GetRect(10, 10);
            };
            Action declare = () =>
            {
                GUI.skin = windowSkin;
                rect = GUI.Window(3, rect, function, "title");
                GUI.skin = null;
            };
            Event(EventType.Layout, Vector2.Zero, declare);
            t.True("inside the function the skin is the declaration's", inside == windowSkin);
            t.True("afterwards the one before", (GUISkin)Gui.GetStatic(typeof(GUI), "s_Skin") == Gui.DefaultSkin);
            object root = Gui.CallStatic(typeof(GUILayoutUtility), "SelectCache", 3, true);
            object windowRoot = Gui.Get(root, "root");
            t.Exact("a forced window's layout is fixed to its size: width", Gui.Float(windowRoot, "minWidth"), 200f);
            t.Exact("height", Gui.Float(windowRoot, "maxHeight"), 100f);
            TamsoEngine.Object.DestroyImmediate(windowSkin);
        }

        // A window moved to another rectangle keeps it at its next declaration; moved to its own
        // rectangle it is not marked moved and takes the one declared.
        public static void Moving(CaseTable t)
        {
            Gui.Reset();
            GUI.WindowFunction function = id => { };
            Rect declared = new Rect(20, 30, 200, 100);
            Rect shown = declared;
            Action declare = () => shown = GUI.Window(8, declared, function, "moving");
            Event(EventType.Layout, Vector2.Zero, declare);
            t.Exact("the declared rectangle", shown, declared);

            Gui.CallStatic(typeof(GUILayoutUtility), "Internal_MoveWindow", 8, declared);
            declared = new Rect(40, 50, 200, 100);
            Event(EventType.Layout, Vector2.Zero, declare);
            t.Exact("a move to its own rectangle leaves the declaration in charge", shown, declared);

            Rect moved = new Rect(300, 10, 200, 100);
            Gui.CallStatic(typeof(GUILayoutUtility), "Internal_MoveWindow", 8, moved);
            Event(EventType.Layout, Vector2.Zero, declare);
            t.Exact("a real move wins over the declaration once", shown, moved);
        }

        public static void Brackets(CaseTable t)
        {
            Gui.Reset();
            Gui.Pass(EventType.Layout, Vector2.Zero, () =>
            {
                object current = Gui.GetStatic(typeof(GUILayoutUtility), "s_Current");
                object root = Gui.Get(current, "root");
                object floating = Gui.Get(current, "floating");
                Matrix4x4 scaled = Matrix4x4.Identity;
                scaled[1, 1] = 3;
                GUI.matrix = scaled;
                Gui.CallStatic(typeof(GUI), "BeginWindows", 0, 0);
                t.True("the begin bracket keeps the layout group", ReferenceEquals(Gui.Get(current, "root"), root));
                t.Exact("and the matrix", GUI.matrix, scaled);
                Gui.CallStatic(typeof(GUI), "EndWindows");
                t.True("the end bracket keeps the layout group", ReferenceEquals(Gui.Get(current, "root"), root));
                t.True("and the floating groups", ReferenceEquals(Gui.Get(current, "floating"), floating));
                GUI.matrix = Matrix4x4.Identity;
            });
        }

        public static void Dragging(CaseTable t)
        {
            Gui.Reset();
            Rect rect = new Rect(20, 30, 200, 100);
            GUI.WindowFunction function = id => GUI.DragWindow();
            Action declare = () => rect = GUI.Window(5, rect, function, "drag");
            Event(EventType.Layout, Vector2.Zero, declare);
            Event(EventType.MouseDown, new Vector2(210, 120), declare);
            t.True("a press far inside the window takes the mouse", GUIUtility.hotControl != 0);
            // Each input event follows a layout event that declares the window again.
            Event(EventType.Layout, new Vector2(210, 120), declare);
            Event(EventType.MouseDrag, new Vector2(230, 140), declare);
            Event(EventType.Layout, new Vector2(230, 140), declare);
            t.Exact("the whole window is a handle", rect, new Rect(40, 50, 200, 100));
            Event(EventType.MouseUp, new Vector2(230, 140), declare);

            t.Raises<ArgumentException>("a window outside a GUI pass raises the guard's error",
                                        () => GUI.Window(6, rect, function, "outside"));
        }

        static bool Scaled(int mode, float aspect, out Rect screen, out Rect source)
        {
            object[] arguments = { new Rect(0, 0, 100, 100), (ScaleMode)mode, aspect, null, null };
            bool drawn = (bool)typeof(GUI).GetMethod("CalculateScaledTextureRects",
                                                     System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic)
                             .Invoke(null, arguments);
            screen = (Rect)arguments[3];
            source = (Rect)arguments[4];
            return drawn;
        }

        public static void TextureRects(CaseTable t)
        {
            Rect screen;
            Rect source;
            Scaled(2, 2f, out screen, out source);
            t.Exact("a 200 x 100 texture fitted into 100 x 100", screen, new Rect(0, 25, 100, 50));
            t.Exact("whole", source, new Rect(0, 0, 1, 1));
            Scaled(1, 2f, out screen, out source);
            t.Exact("cropped: the whole rectangle", screen, new Rect(0, 0, 100, 100));
            t.Exact("the middle of the texture", source, new Rect(0.25f, 0, 0.5f, 1));
            Scaled(1, 0.5f, out screen, out source);
            t.Exact("a 100 x 200 one cropped", source, new Rect(0, 0.25f, 1, 0.5f));
            t.True("a mode outside 0..2 draws nothing", !Scaled(3, 1f, out screen, out source));
            t.True("nor a negative one", !Scaled(-1, 1f, out screen, out source));
            t.True("stretching fills", Scaled(0, 3f, out screen, out source) && screen == new Rect(0, 0, 100, 100));
            t.True("the drawing record lies where the engine reads it on this runtime", GUIProbe.DrawTextureRecordMatches());
            Color32 colour = Color32.FromColor(new Color(1, 0.5f, 2, -1));
            t.True("GUI.color (1, 0.5, 2, -1) as bytes (255, 127, 255, 0)",
                   colour.r == 255 && colour.g == 127 && colour.b == 255 && colour.a == 0);

            Gui.Reset();
            GUIProbe.ClearLog();
            Gui.Pass(EventType.Layout, Vector2.Zero, () => GUI.DrawTexture(new Rect(0, 0, 10, 10), null));
            t.Text("outside repaint a null texture logs nothing", GUIProbe.LogText(), "");
            Gui.Pass(EventType.Repaint, Vector2.Zero, () => GUI.DrawTexture(new Rect(0, 0, 10, 10), null));
            t.True("on repaint it warns", GUIProbe.LogText().Contains("null texture passed to GUI.DrawTexture"));
        }
    }
}
