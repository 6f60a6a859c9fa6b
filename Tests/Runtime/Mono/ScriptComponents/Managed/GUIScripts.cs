using System;
using TamsoEngine;

namespace TamsoTests
{
    // OnGUI scripts that the immediate-mode GUI's passes run.
    public class LayoutGUI : MonoBehaviour
    {
        void OnGUI() { Trace.Add("Layout " + (Event.current != null)); }
    }

    public class PlainGUI : MonoBehaviour
    {
        void Awake() { useGUILayout = false; }
        void OnGUI() { Trace.Add("Plain"); }
    }

    public class ExitingGUI : MonoBehaviour
    {
        void OnGUI()
        {
            Trace.Add("Exiting");
            throw new GUIExitException();
        }
    }

    public class FailingGUI : MonoBehaviour
    {
        void OnGUI()
        {
            Trace.Add("Failing");
            throw new InvalidOperationException("gui pass failed");
        }
    }

    // Managed contents handed to the native conversion.
    public static class Contents
    {
        public static GUIContent TextAndTooltip() { return new GUIContent("Play", "Starts the game"); }
        public static GUIContent None() { return GUIContent.none; }
    }

    // Window functions handed to the native window list.
    public static class WindowFunctions
    {
        public static GUI.WindowFunction Tracing()
        {
            return id => Trace.Add("Window " + id);
        }

        public static GUI.WindowFunction Exiting()
        {
            return id =>
            {
                Trace.Add("Exiting window " + id);
                throw new GUIExitException();
            };
        }
    }
}
