using System;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using TamsoEngine;

namespace TamsoTests
{
    // The stack-trace utility over the runtime's own traces of this assembly (built with debug
    // information): exception chains, frame formatting against the project folder, and the
    // clean-up of raw trace text.
    public static class StackTraceCases
    {
        const BindingFlags Hidden = BindingFlags.Static | BindingFlags.NonPublic;

        static readonly FieldInfo folderField = typeof(StackTraceUtility).GetField("projectFolder", Hidden);

        static string Postprocess(string text, bool strip)
        {
            return (string)typeof(StackTraceUtility).GetMethod("PostprocessStacktrace", Hidden).Invoke(null, new object[] { text, strip });
        }

        static void Extract(object exception, out string message, out string stackTrace)
        {
            object[] arguments = { exception, null, null };
            typeof(StackTraceUtility).GetMethod("ExtractStringFromExceptionInternal", Hidden).Invoke(null, arguments);
            message = (string)arguments[1];
            stackTrace = (string)arguments[2];
        }

        static Exception RaisedBy(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e;
            }
            return null;
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void ThrowInner()
        {
            throw new ArgumentException("inner text");
        }

        static void ThrowOuter()
        {
            try
            {
                ThrowInner();
            }
            catch (Exception e)
            {
                throw new InvalidOperationException("outer text", e);
            }
        }

        static string TraceHere()
        {
            return StackTraceUtility.ExtractStackTrace();
        }

        static string ThisFile()
        {
            return new StackFrame(0, true).GetFileName();
        }

        // Runs the check with the project folder set, then puts the engine's folder back.
        static void WithProjectFolder(string folder, Action check)
        {
            object kept = folderField.GetValue(null);
            StackTraceUtility.SetProjectFolder(folder);
            try
            {
                check();
            }
            finally
            {
                folderField.SetValue(null, kept);
            }
        }

        public static void Exceptions(CaseTable t)
        {
            Exception outer = RaisedBy(ThrowOuter);
            string message, trace;
            Extract(outer, out message, out trace);
            t.Text("the message names the innermost exception", message, "ArgumentException: inner text");

            string inner = outer.InnerException.StackTrace;
            string rethrow = "Rethrow as InvalidOperationException: outer text\n";
            t.True("the inner frames come first, then the outer one's", trace.StartsWith(inner + "\n" + rethrow + outer.StackTrace + "\n"));
            t.True("the inner trace holds the inner thrower", inner.Contains("ThrowInner"));
            t.True("then the frames of the caller", trace.Contains("TamsoTests.StackTraceCases:Exceptions(CaseTable) (at "));

            Extract(new Exception(" \t "), out message, out trace);
            t.Text("a white-space message leaves the type name alone", message, "Exception");
            t.Text("the text joins both", StackTraceUtility.ExtractStringFromException(new Exception("joined")).Split('\n')[0],
                   "Exception: joined");

            Exception refused = RaisedBy(() => Extract(null, out message, out trace));
            t.True("a null exception is refused", refused.InnerException is ArgumentException
                                                   && refused.InnerException.Message.Contains("null exception"));
            refused = RaisedBy(() => Extract("text", out message, out trace));
            t.True("so is an object of another type", refused.InnerException is ArgumentException
                                                       && refused.InnerException.Message.Contains("not of type System.Exception"));
            refused = RaisedBy(() => typeof(StackTraceUtility).GetMethod("IsRuntimeFrameLine", Hidden).Invoke(null, new object[] { 3 }));
            t.True("a frame line must be text", refused.InnerException is InvalidCastException);
        }

        public static void Frames(CaseTable t)
        {
            string file = ThisFile();
            string folder = Path.GetDirectoryName(file) + "/";
            WithProjectFolder(folder, () => {
                string text = TraceHere();
                t.True("a frame under the project folder shows its relative path",
                       text.StartsWith("TamsoTests.StackTraceCases:TraceHere() (at StackTraceCases.cs:"));
                t.True("every line ends", text.EndsWith("\n"));
                t.True("the utility's own call is left out", !text.Contains("StackTraceUtility:ExtractStackTrace"));
            });
            WithProjectFolder("", () => {
                t.True("without a folder the path is whole",
                       TraceHere().StartsWith("TamsoTests.StackTraceCases:TraceHere() (at " + file + ":"));
            });
            t.True("parameter types are listed", TraceHere().Contains("TamsoTests.StackTraceCases:Frames(CaseTable) (at "));
        }

        public static void RawTraces(CaseTable t)
        {
            Exception raised = RaisedBy(ThrowInner);
            string raw = raised.StackTrace;
            string file = ThisFile();
            string folder = Path.GetDirectoryName(file) + "/";
            t.True("the runtime's raw frame has the expected shape", raw.TrimStart().StartsWith("at TamsoTests.StackTraceCases.ThrowInner () [0x")
                                                                  && raw.Contains("] in " + file + ":"));

            WithProjectFolder("", () => {
                string cleaned = Postprocess(raw, true);
                t.True("with no project folder yet the trace is cleaned", cleaned.StartsWith("TamsoTests.StackTraceCases.ThrowInner () (at " + file + ":"));
                t.True("its location is closed", cleaned.Split('\n')[0].EndsWith(")"));
            });
            WithProjectFolder(folder, () => {
                t.True("a frame under the project folder is relative",
                       Postprocess(raw, true).StartsWith("TamsoTests.StackTraceCases.ThrowInner () (at StackTraceCases.cs:"));
            });

            t.Text("null is empty", Postprocess(null, true), "");
            t.Text("blank lines are dropped", Postprocess("\n   \n\t\n", true), "");
            var cases = new[] {
                new { name = "backslashes become slashes", raw = "  at Game.Run () [0x00004] in C:\\Game\\Run.cs:7 ", strip = true,
                      cleaned = "Game.Run () (at C:/Game/Run.cs:7)\n" },
                new { name = "a line without the location marker gets no closing", raw = "  at Game.Run ()", strip = true,
                      cleaned = "Game.Run ()\n" },
                new { name = "of a run of runtime lines the last remains, cut before its offset",
                      raw = "  at System.A.One () [0x00001] in <0a1b>:0 \n  at System.A.Two () [0x00002] in <0a1b>:0 \n"
                            + "  at System.A.Three () [0x00003] in <0a1b>:0 \n  at Game.Run () [0x00004] in Run.cs:7 ",
                      strip = true, cleaned = "System.A.Three ()\nGame.Run () (at Run.cs:7)\n" },
                new { name = "without strip the runtime lines stay",
                      raw = "  at System.A.One () [0x00001] in <0a1b>:0 \n  at Game.Run () [0x00004] in Run.cs:7 ",
                      strip = false, cleaned = "System.A.One () (at <0a1b>:0)\nGame.Run () (at Run.cs:7)\n" },
                new { name = "the runtime-invoke wrapper ends a stripped trace",
                      raw = "  at Game.Run () [0x00004] in Run.cs:7 \n  at (wrapper runtime-invoke) object.runtime_invoke_void (object,intptr,intptr,intptr)\n"
                            + "  at Game.After ()", strip = true, cleaned = "Game.Run () (at Run.cs:7)\n" },
                new { name = "the end of an inner trace is dropped",
                      raw = "  at Game.Run ()\n  --- End of inner exception stack trace ---\n  at Game.Outer ()", strip = true,
                      cleaned = "Game.Run ()\nGame.Outer ()\n" },
                new { name = "the native-call wrapper text is removed",
                      raw = "  at (wrapper managed-to-native) Game.Native:Call ()\n  at Game.Run ()", strip = false,
                      cleaned = "Game.Native:Call ()\nGame.Run ()\n" },
                new { name = "a stripped internal frame ending in a bracket is dropped",
                      raw = "  at Game.Run ()\n  at (wrapper dynamic-method) Game.Run (object) [0x00000]", strip = true,
                      cleaned = "Game.Run ()\n" },
            };
            foreach (var c in cases)
                t.Text(c.name, Postprocess(c.raw, c.strip), c.cleaned);
        }
    }
}
