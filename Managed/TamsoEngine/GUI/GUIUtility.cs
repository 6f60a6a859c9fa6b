using System;

namespace TamsoEngine
{
    // The engine opens and closes the immediate-mode GUI pass of each script's OnGUI here.
    public class GUIUtility
    {
        internal static int s_SkinMode;
        internal static int s_OriginalID;

        internal static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
            s_SkinMode = skinMode;
            s_OriginalID = instanceID;
        }

        internal static void EndGUI(int layoutType)
        {
            GUIContent.ClearStaticCache();
        }

        // True when the exception is the GUI's own signal to leave the pass early.
        internal static bool EndGUIFromException(Exception exception)
        {
            for (Exception current = exception; current != null; current = current.InnerException)
            {
                if (current is ExitGUIException)
                    return true;
            }
            return false;
        }
    }
}
