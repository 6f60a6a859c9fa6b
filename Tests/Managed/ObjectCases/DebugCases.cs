using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using TamsoEngine;

namespace TamsoTests
{
    // Script logging: the levels, the null rule of each member, the context object, exceptions,
    // debug lines, the services the player lacks, and the console writer.
    public static class DebugCases
    {
        const string Location = "\n \n(Filename: artifacts/iPhonePlayer-armv7Generated/TamsoEngineDebug.cpp Line: 53)\n\n";

        static readonly List<string> lines = new List<string>();

        static void Record(string condition, string stackTrace, LogType type)
        {
            lines.Add(type + " " + condition);
        }

        public static void Messages(CaseTable t)
        {
            GameObject context = new GameObject("Context");
            var cases = new[] {
                new { name = "a message", log = (Action)(() => Debug.LogMessage("plain")), mode = 0x4400, id = 0, text = "plain" },
                new { name = "with a context", log = (Action)(() => Debug.LogMessage(7, context)), mode = 0x4400,
                      id = context.GetInstanceIdentifier(), text = "7" },
                new { name = "a warning", log = (Action)(() => Debug.LogWarningMessage("careful")), mode = 0x4200, id = 0, text = "careful" },
                new { name = "a warning with a context", log = (Action)(() => Debug.LogWarningMessage("careful", context)), mode = 0x4200,
                      id = context.GetInstanceIdentifier(), text = "careful" },
                new { name = "an error", log = (Action)(() => Debug.LogErrorMessage("broken")), mode = 0x4100, id = 0, text = "broken" },
                new { name = "an error with a null context", log = (Action)(() => Debug.LogErrorMessage("broken", null)), mode = 0x4100,
                      id = 0, text = "broken" },
                new { name = "a null message", log = (Action)(() => Debug.LogMessage(null)), mode = 0x4400, id = 0, text = "Null" },
                new { name = "a null message with a context", log = (Action)(() => Debug.LogMessage(null, context)), mode = 0x4400,
                      id = context.GetInstanceIdentifier(), text = "Null" },
                new { name = "a null error", log = (Action)(() => Debug.LogErrorMessage(null)), mode = 0x4100, id = 0, text = "Null" },
            };
            foreach (var c in cases)
            {
                ObjectProbe.ClearLog();
                c.log();
                t.Text(c.name + " reads on the console", ObjectProbe.LogText(), c.text + Location);
                t.Equal(c.name + " has its mode", ObjectProbe.LastLogMode(), c.mode);
                t.Equal(c.name + " names its context", ObjectProbe.LastLogInstanceID(), c.id);
            }

            Action[] raising = {
                () => Debug.LogWarningMessage(null), () => Debug.LogWarningMessage(null, context), () => Debug.LogErrorMessage(null, context)
            };
            for (int i = 0; i < raising.Length; i++)
            {
                ObjectProbe.ClearLog();
                t.Raises<NullReferenceException>("null message form " + i + " raises", raising[i]);
                t.Text("and logs nothing", ObjectProbe.LogText(), "");
            }

            var internalLog = typeof(Debug).GetMethod("Internal_Log",
                                                      System.Reflection.BindingFlags.Static | System.Reflection.BindingFlags.NonPublic);
            foreach (int level in new[] { 2, -1, 5 })
            {
                ObjectProbe.ClearLog();
                internalLog.Invoke(null, new object[] { level, null, null });
                t.Equal("level " + level + " is an error", ObjectProbe.LastLogMode(), 0x4100);
                t.Text("a null text logs an empty line", ObjectProbe.LogText(), Location);
            }

            lines.Clear();
            Application.SetLogCallback(Record);
            Debug.LogMessage("m");
            Debug.LogWarningMessage("w");
            Debug.LogErrorMessage("e");
            Application.SetLogCallback(null);
            t.Text("the handler gets the log types", string.Join("|", lines.ToArray()), "Log m|Warning w|Error e");
            TamsoEngine.Object.DestroyImmediate(context);
        }

        // Kept out of line: the runtime may inline it once its caller is compiled, and the trace
        // must name it.
        [MethodImpl(MethodImplOptions.NoInlining)]
        static void Thrower()
        {
            throw new InvalidOperationException("thrown here");
        }

        public static void Exceptions(CaseTable t)
        {
            GameObject context = new GameObject("Context");
            Exception caught = null;
            try
            {
                Thrower();
            }
            catch (Exception e)
            {
                caught = e;
            }
            ObjectProbe.ClearLog();
            Debug.LogExceptionMessage(caught, context);
            string text = ObjectProbe.LogText();
            t.Equal("an exception line", ObjectProbe.LastLogMode(), 0x20104);
            t.Equal("with its context", ObjectProbe.LastLogInstanceID(), context.GetInstanceIdentifier());
            t.True("reads the exception", text.StartsWith("InvalidOperationException: thrown here"));
            t.True("and its stack trace", text.Contains("TamsoTests.DebugCases.Thrower"));

            lines.Clear();
            Application.SetLogCallback(Record);
            Debug.LogExceptionMessage(new ArgumentException("never thrown"));
            Application.SetLogCallback(null);
            t.Equal("the handler gets one line", lines.Count, 1);
            t.True("of an exception", lines.Count == 1 && lines[0].StartsWith("Exception ArgumentException: never thrown\n"));
            t.Equal("without a context", ObjectProbe.LastLogInstanceID(), 0);
            TamsoEngine.Object.DestroyImmediate(context);
        }

        public static void Lines(CaseTable t)
        {
            Vector3 a = new Vector3(1f, 2f, 3f);
            Vector3 b = new Vector3(4f, 6f, 8f);
            const string Defaults = "1 2 3|4 6 8|1 1 1 1|0|1";
            Debug.DrawLine(a, b);
            t.Text("a line fills in white, no duration and the depth test", ObjectProbe.LastDebugLine(), Defaults);
            Debug.DrawLineFromDirection(a, b - a);
            t.Text("a line by direction reaches the same call", ObjectProbe.LastDebugLine(), Defaults);

            Color red = Color.Red;
            var cases = new[] {
                new { name = "with a colour", draw = (Action)(() => Debug.DrawLine(a, b, red)), line = "1 2 3|4 6 8|1 0 0 1|0|1" },
                new { name = "with a duration", draw = (Action)(() => Debug.DrawLine(a, b, red, 2f)), line = "1 2 3|4 6 8|1 0 0 1|2|1" },
                new { name = "without the depth test", draw = (Action)(() => Debug.DrawLine(a, b, red, 2f, false)),
                      line = "1 2 3|4 6 8|1 0 0 1|2|0" },
                new { name = "by direction with a colour", draw = (Action)(() => Debug.DrawLineFromDirection(a, b - a, red)),
                      line = "1 2 3|4 6 8|1 0 0 1|0|1" },
                new { name = "by direction with a duration", draw = (Action)(() => Debug.DrawLineFromDirection(a, b - a, red, 2f)),
                      line = "1 2 3|4 6 8|1 0 0 1|2|1" },
                new { name = "by direction without the depth test",
                      draw = (Action)(() => Debug.DrawLineFromDirection(a, b - a, red, 2f, false)), line = "1 2 3|4 6 8|1 0 0 1|2|0" },
            };
            foreach (var c in cases)
            {
                c.draw();
                t.Text(c.name, ObjectProbe.LastDebugLine(), c.line);
            }
        }

        public static void Services(CaseTable t)
        {
            ObjectProbe.ClearLog();
            Debug.Break();
            Debug.DebugBreak();
            Debug.ClearDeveloperConsole();
            Debug.developerConsoleVisible = true;
            t.True("no developer console", !Debug.developerConsoleVisible);
            t.Text("the requests do nothing", ObjectProbe.LogText(), "");
            t.True("no build settings: not a debug build", !Debug.isDebugBuild);

            Debug.OpenConsoleFile();
            t.True("no console file", ObjectProbe.LogText().StartsWith("Opening Console File is not supported on this platform."));
            t.Equal("as an error", ObjectProbe.LastLogMode(), 0x1);
        }

        public static void ConsoleWriter(CaseTable t)
        {
            TamsoLogWriter writer = new TamsoLogWriter();
            ObjectProbe.ClearLog();
            writer.Write('x');
            t.Text("one character", ObjectProbe.LogText(), "x");
            ObjectProbe.ClearLog();
            writer.Write((string)null);
            t.Text("a null string prints nothing", ObjectProbe.LogText(), "");
            t.True("in UTF-8", writer.Encoding.WebName == "utf-8");

            TextWriter previous = Console.Out;
            lines.Clear();
            Application.SetLogCallback(Record);
            ObjectProbe.ClearLog();
            TamsoLogWriter.Init();
            Console.Write("value {0}", 3);
            Console.WriteLine("!");
            Console.SetOut(previous);
            Application.SetLogCallback(null);
            t.Text("the console output reaches the engine's console", ObjectProbe.LogText(), "value 3!" + Environment.NewLine);
            t.Equal("without a log line", lines.Count, 0);
        }
    }
}
