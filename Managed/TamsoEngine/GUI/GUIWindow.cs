using System.Collections;

namespace TamsoEngine
{
    // Windows: rectangles with a GUI function of their own, declared every frame by ID; the
    // engine keeps them, runs their functions and hands back the rectangle after a drag.
    public partial class GUI
    {
        public delegate void WindowFunction(int id);

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return DoWindow(id, clientRect, func, content, skin.window, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(text), style, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, GUIContent.Temp(image), style, skin, true);
        }

        public static Rect Window(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style)
        {
            return DoWindow(id, clientRect, func, title, style, skin, true);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content)
        {
            return DoModalWindow(id, clientRect, func, content, skin.window, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, string text, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(text), style, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, Texture image, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, GUIContent.Temp(image), style, skin);
        }

        public static Rect ModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content, GUIStyle style)
        {
            return DoModalWindow(id, clientRect, func, content, style, skin);
        }

        // The rectangle the engine answers: the given one, or the window's own after a drag.
        internal static Rect DoWindow(int id, Rect clientRect, WindowFunction func, GUIContent title, GUIStyle style,
                                      GUISkin skin, bool forceRectOnLayout)
        {
            Rect result;
            INTERNAL_CALL_DoWindow(id, ref clientRect, func, title, style, skin, forceRectOnLayout, out result);
            return result;
        }

        internal static Rect DoModalWindow(int id, Rect clientRect, WindowFunction func, GUIContent content,
                                           GUIStyle style, GUISkin skin)
        {
            Rect result;
            INTERNAL_CALL_DoModalWindow(id, ref clientRect, func, content, style, skin, out result);
            return result;
        }

        // The whole window, up to 10000 units from its corner, is a drag handle.
        public static void DragWindow()
        {
            DragWindow(new Rect(0, 0, 10000, 10000));
        }

        // The engine runs each window's function here, once per event, inside the window's clip and
        // control IDs, with the window's own layout and the skin it was declared with.
        internal static void CallWindowDelegate(WindowFunction func, int id, GUISkin windowSkin, int forceRect,
                                                float width, float height, GUIStyle style)
        {
            GUILayoutUtility.SelectCache(id, true);
            GUISkin previous = skin;
            if (Event.current.type == EventType.Layout)
            {
                if (forceRect != 0)
                    GUILayoutUtility.BeginWindow(id, style, new LayoutOption[] { GUILayout.Width(width), GUILayout.Height(height) });
                else
                    GUILayoutUtility.BeginWindow(id, style, null);
            }
            skin = windowSkin;
            func(id);
            if (Event.current.type == EventType.Layout)
                GUILayoutUtility.Layout();
            skin = previous;
        }

        // Brackets for running the windows inside a pass; the engine runs them around each event
        // itself, so nothing calls these. The two ints are ignored. The layout cache and the GUI
        // matrix come through unchanged.
        internal static void BeginWindows(int skinMode, int editorWindowInstanceID)
        {
            LayoutGroup root = GUILayoutUtility.s_Current.root;
            Stack groupStack = GUILayoutUtility.s_Current.groupStack;
            LayoutGroup floating = GUILayoutUtility.s_Current.floating;
            Matrix4x4 saved = matrix;
            Internal_BeginWindows();
            matrix = saved;
            GUILayoutUtility.s_Current.root = root;
            GUILayoutUtility.s_Current.groupStack = groupStack;
            GUILayoutUtility.s_Current.floating = floating;
        }

        internal static void EndWindows()
        {
            LayoutGroup root = GUILayoutUtility.s_Current.root;
            Stack groupStack = GUILayoutUtility.s_Current.groupStack;
            LayoutGroup floating = GUILayoutUtility.s_Current.floating;
            Internal_EndWindows();
            GUILayoutUtility.s_Current.root = root;
            GUILayoutUtility.s_Current.groupStack = groupStack;
            GUILayoutUtility.s_Current.floating = floating;
        }
    }
}
