using System;

namespace TamsoEngine
{
    // Control IDs, the hot and keyboard controls, per-control state objects, and the engine's
    // entry points around each script's GUI pass.
    public partial class GUIUtility
    {
        internal static int s_SkinMode;
        internal static int s_OriginalID;

        public static int hotControl
        {
            get { return Internal_GetHotControl(); }
            set { Internal_SetHotControl(value); }
        }

        public static int GetHotControl()
        {
            return Internal_GetHotControl();
        }

        public static void SetHotControl(int value)
        {
            Internal_SetHotControl(value);
        }

        public static int GetControlID(FocusType focus)
        {
            return GetControlID(0, focus);
        }

        public static int GetControlID(GUIContent contents, FocusType focus)
        {
            return GetControlID(contents.hash, focus);
        }

        public static int GetControlID(FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(0, focus, position);
        }

        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(hint, focus, position);
        }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(contents.hash, focus, position);
        }

        // The control's state object, kept by the control state cache.
        public static object GetStateObject(Type t, int controlID)
        {
            return ControlStateCache.GetStateObject(t, controlID);
        }

        internal static object GetControlStateObject(Type t, int controlID)
        {
            return GetStateObject(t, controlID);
        }

        public static object QueryStateObject(Type t, int controlID)
        {
            return ControlStateCache.QueryStateObject(t, controlID);
        }

        public static void ExitGUI()
        {
            throw new GUIExitException();
        }

        internal static GUISkin GetDefaultSkin()
        {
            return Internal_GetDefaultSkin(s_SkinMode) as GUISkin;
        }

        // Null for an empty slot, a slot outside 0 to 2 or an object that is not a skin.
        internal static GUISkin GetBuiltinSkin(int skin)
        {
            return Internal_GetBuiltinSkin(skin) as GUISkin;
        }

        // Controls that only work inside a GUI pass call this first.
        internal static void CheckOnGUI()
        {
            if (Internal_GetGUIDepth() <= 0)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        internal static void RequireGUIPass()
        {
            CheckOnGUI();
        }

        internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
            s_SkinMode = skinMode;
            s_OriginalID = instanceID;
            GUI.skin = null;
            if (useGUILayout != 0)
            {
                GUILayoutUtility.SelectCache(instanceID, false);
                GUILayoutUtility.Begin(instanceID);
            }
            GUI.changed = false;
        }

        internal static void EndGUI(int layoutType)
        {
            try
            {
                if (Event.current.type == EventType.Layout)
                {
                    if (layoutType == 1)
                        GUILayoutUtility.Layout();
                    else if (layoutType == 2)
                        GUILayoutUtility.LayoutToScreen();
                }
                GUILayoutUtility.SelectCache(s_OriginalID, false);
                GUIContent.ClearStaticCache();
            }
            finally
            {
                Internal_ExitGUI();
            }
        }

        // True, after leaving the pass, when the exception is the GUI's own signal to leave it
        // early or holds that signal one level inside.
        internal static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is GUIExitException) && !(exception.InnerException is GUIExitException))
                return false;
            Internal_ExitGUI();
            return true;
        }

        public static Vector2 GUIPointToScreenPoint(Vector2 guiPoint)
        {
            return GUIClip.Unclip(guiPoint);
        }

        // The size stays; only the position is converted.
        public static Rect GUIRectToScreenRect(Rect guiRect)
        {
            Vector2 position = GUIPointToScreenPoint(new Vector2(guiRect.x, guiRect.y));
            return new Rect(position.x, position.y, guiRect.width, guiRect.height);
        }

        public static Vector2 ScreenPointToGUIPoint(Vector2 screenPoint)
        {
            return GUIClip.Clip(screenPoint);
        }

        public static Rect ScreenRectToGUIRect(Rect screenRect)
        {
            Vector2 position = ScreenPointToGUIPoint(new Vector2(screenRect.x, screenRect.y));
            return new Rect(position.x, position.y, screenRect.width, screenRect.height);
        }

        // Turns the GUI by the angle in degrees about the pivot, a point of the current clip
        // found under the identity matrix.
        public static void RotateGUIAroundPoint(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 before = GUI.matrix;
            GUI.matrix = Matrix4x4.Identity;
            Vector2 pivot = GUIClip.Unclip(pivotPoint);
            GUI.matrix = AroundPivot(pivot, Quaternion.Euler(0f, 0f, angle), new Vector3(1f, 1f, 1f)) * before;
        }

        // Scales the GUI about the pivot, a point of the current clip under the current matrix.
        public static void ScaleGUIAroundPoint(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 before = GUI.matrix;
            Vector2 pivot = GUIClip.Unclip(pivotPoint);
            GUI.matrix = AroundPivot(pivot, Quaternion.Identity, new Vector3(scale.x, scale.y, 1f)) * before;
        }

        static Matrix4x4 AroundPivot(Vector2 pivot, Quaternion rotation, Vector3 scale)
        {
            Vector3 one = new Vector3(1f, 1f, 1f);
            return Matrix4x4.TRS(new Vector3(pivot.x, pivot.y, 0f), rotation, scale) *
                   Matrix4x4.TRS(new Vector3(-pivot.x, -pivot.y, 0f), Quaternion.Identity, one);
        }
    }
}
