using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using TamsoEngine;
using TamsoEngineInternal;

namespace TamsoTests
{
    // The profiler of a build without one, the reproduction screenshot, the cursor and the
    // display list as scripts see them.
    public static class ServiceCases
    {
        const BindingFlags AnyStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        public static void Profiling(CaseTable t)
        {
            ObjectProbe.ClearLog();
            t.True("no profiler", !Profiler.supported);
            t.True("never enabled", !Profiler.enabled);
            t.True("no binary log", !Profiler.enableBinaryLog);
            t.True("no log file", Profiler.logFile == null);
            t.Text("asking logs nothing", ObjectProbe.LogText(), "");

            var setters = new[] {
                new { name = "enabling", set = (Action)(() => Profiler.enabled = true) },
                new { name = "the binary log", set = (Action)(() => Profiler.enableBinaryLog = true) },
                new { name = "a log file", set = (Action)(() => Profiler.logFile = "profile.log") },
            };
            foreach (var s in setters)
            {
                ObjectProbe.ClearLog();
                s.set();
                t.True(s.name + " is refused", ObjectProbe.LogText().StartsWith("Profiler is not supported in this build"));
                t.Equal(s.name + " as an error", ObjectProbe.LastLogMode(), 0x1);
            }
            t.True("enabling leaves it disabled", !Profiler.enabled);
            t.True("and without a binary log", !Profiler.enableBinaryLog);
            t.True("and without a log file", Profiler.logFile == null);

            ObjectProbe.ClearLog();
            GameObject target = new GameObject("Sampled");
            Profiler.BeginSample("frame");
            Profiler.BeginSample("frame", target);
            Profiler.EndSample();
            Profiler.AddFramesFromFile("frames.data");
            t.Text("the sampling calls do nothing", ObjectProbe.LogText(), "");
            t.Equal("no heap size", Profiler.usedHeapSize, 0U);
            t.Equal("no runtime size", Profiler.GetRuntimeMemorySize(target), 0);
            t.Equal("no runtime heap", Profiler.GetMonoHeapSize(), 0U);
            t.Equal("nothing of it used", Profiler.GetMonoUsedSize(), 0U);
            TamsoEngine.Object.DestroyImmediate(target);

            uint allocated = Profiler.GetTotalAllocatedMemory();
            uint reserved = Profiler.GetTotalReservedMemory();
            t.True("the engine has allocated memory", allocated > 0U);
            t.True("inside what it reserved", reserved >= allocated);
            t.True("the unused part is at most the reserved one", Profiler.GetTotalUnusedReservedMemory() <= reserved);
        }

        public static void Reproducing(CaseTable t)
        {
            t.Raises<TamsoException>("screenshots are for internal builds",
                                     "This method only works with internal development builds.", () => Reproduction.CaptureScreenshot());
        }

        public static void Cursors(CaseTable t)
        {
            Cursor.SetCursor(null, new Vector2(3f, 4f), CursorMode.ForceSoftware);
            t.Text("no texture asks for the system cursor", ObjectProbe.CursorRequest(), "0|3 4|1");
            Cursor.SetCursor(null, CursorMode.Auto);
            t.Text("without a hotspot it is the corner", ObjectProbe.CursorRequest(), "0|0 0|0");
        }

        static IntPtr NativeDisplay(Display display)
        {
            return (IntPtr)typeof(Display).GetField("nativeDisplay", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(display);
        }

        static void Recreate(IntPtr[] displays)
        {
            typeof(Display).GetMethod("RecreateDisplayList", AnyStatic).Invoke(null, new object[] { displays });
        }

        public static void Displays(CaseTable t)
        {
            t.True("a main display before the engine reports any", Display.main != null);
            t.Equal("without a native display", NativeDisplay(Display.main), IntPtr.Zero);
            t.Equal("alone in the list", Display.displays.Length, 1);
            t.True("and the list's first", ReferenceEquals(Display.displays[0], Display.main));

            Recreate(new[] { new IntPtr(0x1000), new IntPtr(0x2000) });
            t.Equal("the engine's list replaces it", Display.displays.Length, 2);
            t.Equal("in order", NativeDisplay(Display.displays[1]), new IntPtr(0x2000));
            t.Equal("the first is the main display", NativeDisplay(Display.main), new IntPtr(0x1000));

            Recreate(new IntPtr[0]);
            t.Equal("an empty list keeps the displays", Display.displays.Length, 2);
            t.Equal("and the main display", NativeDisplay(Display.main), new IntPtr(0x1000));

            int updates = 0;
            Display.DisplaysUpdatedDelegate counter = () => updates++;
            MethodInfo fire = typeof(Display).GetMethod("FireDisplaysUpdated", AnyStatic);
            fire.Invoke(null, null);
            t.Equal("no handler, nothing fires", updates, 0);
            Display.onDisplaysUpdated += counter;
            fire.Invoke(null, null);
            t.Equal("the handler hears the update", updates, 1);
            Display.onDisplaysUpdated -= counter;
            fire.Invoke(null, null);
            t.Equal("a removed handler does not", updates, 1);
            Recreate(new[] { IntPtr.Zero });
        }
    }
}
