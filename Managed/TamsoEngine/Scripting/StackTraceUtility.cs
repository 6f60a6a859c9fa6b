using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace TamsoEngine
{
    // Readable managed call stacks for the engine's log: formats stack frames and exceptions and
    // cleans up the runtime's own trace text.
    public static class StackTraceUtility
    {
        const string LineEnd = "\n";
        const string NamespaceSeparator = ".";
        const string MemberSeparator = ":";
        const string ParameterListOpening = "(";
        const string ParameterSeparator = ", ";
        const string Closing = ")";
        const string LocationPrefix = " (at ";
        const string ExcludedTypeName = "Debug";
        const string ExcludedNamespace = "TamsoEngine";
        const string MessageSeparator = ": ";
        const string RethrowPrefix = "Rethrow as ";
        const string NullExceptionMessage = "ExtractStringFromExceptionInternal called with null exception";
        const string WrongTypeMessage = "ExtractStringFromExceptionInternal called with an exception that was not of type System.Exception";
        static readonly string[] RuntimeFramePrefixes =
        {
            "at System.", "at Mono.", "at Microsoft.", "at (wrapper ", "at TamsoEngine.SetupCoroutine", "at TamsoEngine.StackTraceUtility"
        };
        const string DropPrefix = "--- End of ";
        const string StopPrefix = "at (wrapper runtime-invoke)";
        const string CutMarker = " [0x";
        static readonly string[] DropMarkers =
        {
            "System.Reflection.MonoMethod.InternalInvoke", "System.Reflection.MethodBase.Invoke", "(wrapper remoting-invoke"
        };
        const string InternalFramePrefix = "at (wrapper ";
        // The runtime writes a frame as "  at Type.Method (Parameters) [0x0001c] in File:Line":
        // the lead marker opens it and, once the bracketed offset is gone, the location marker
        // stands before the file.
        const string LeadMarker = "at ";
        const string BracketOpen = "[0x";
        const string BracketClose = "]";
        const string RemovedText = "(wrapper managed-to-native) ";
        const string LocationMarker = "  in ";

        static string projectFolder = "";

        public static void SetProjectFolder(string folder)
        {
            projectFolder = folder;
        }

        public static string ExtractStackTrace()
        {
            return FormatStackTrace(new StackTrace(1, true));
        }

        static bool IsRuntimeFrameLine(object line)
        {
            string text = (string)line;
            foreach (string prefix in RuntimeFramePrefixes)
            {
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            }
            return false;
        }

        public static string ExtractStringFromException(object exception)
        {
            string message, stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + LineEnd + stackTrace;
        }

        static void ExtractStringFromExceptionInternal(object exceptionObject, out string message, out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException(NullExceptionMessage);
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException(WrongTypeMessage);

            StringBuilder builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string trace = "";
            for (Exception current = exception; current != null; current = current.InnerException)
            {
                trace = trace.Length == 0 ? current.StackTrace : current.StackTrace + LineEnd + trace;
                string name = current.GetType().Name;
                if (current.Message != null && current.Message.Trim().Length != 0)
                    name = name + MessageSeparator + current.Message;
                message = name;
                if (current.InnerException != null)
                    trace = RethrowPrefix + name + LineEnd + trace;
            }
            builder.Append(trace + LineEnd);
            builder.Append(FormatStackTrace(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        static string PostprocessStacktrace(string text, bool strip)
        {
            if (text == null)
                return "";
            string[] pieces = text.Split('\n');
            for (int i = 0; i < pieces.Length; i++)
                pieces[i] = pieces[i].Trim();
            StringBuilder builder = new StringBuilder(text.Length);
            for (int i = 0; i < pieces.Length; i++)
            {
                string piece = pieces[i];
                if (piece.Length == 0 || piece[0] == '\n')
                    continue;
                if (piece.StartsWith(DropPrefix, StringComparison.Ordinal))
                    continue;
                if (strip && piece.StartsWith(StopPrefix, StringComparison.Ordinal))
                    break;
                if (strip && i != pieces.Length - 1 && IsRuntimeFrameLine(piece))
                {
                    if (IsRuntimeFrameLine(pieces[i + 1]))
                        continue;
                    int cut = piece.IndexOf(CutMarker, StringComparison.Ordinal);
                    if (cut != -1)
                        piece = piece.Substring(0, cut);
                }
                if (ContainsDropMarker(piece))
                    continue;
                if (strip && piece.StartsWith(InternalFramePrefix, StringComparison.Ordinal) && piece.EndsWith(BracketClose, StringComparison.Ordinal))
                    continue;
                if (piece.StartsWith(LeadMarker, StringComparison.Ordinal))
                    piece = piece.Remove(0, LeadMarker.Length);
                int open = piece.IndexOf(BracketOpen, StringComparison.Ordinal);
                int close = open == -1 ? -1 : piece.IndexOf(BracketClose, open, StringComparison.Ordinal);
                if (open != -1 && close > open)
                    piece = piece.Remove(open, close - open + 1);
                piece = piece.Replace(RemovedText, "");
                if (projectFolder.Length != 0)
                    piece = piece.Replace(projectFolder, "");
                piece = piece.Replace('\\', '/');
                int location = piece.LastIndexOf(LocationMarker, StringComparison.Ordinal);
                if (location != -1)
                {
                    piece = piece.Remove(location, LocationMarker.Length);
                    piece = piece.Insert(location, LocationPrefix);
                    piece = piece + Closing;
                }
                builder.Append(piece + LineEnd);
            }
            return builder.ToString();
        }

        static bool ContainsDropMarker(string piece)
        {
            foreach (string marker in DropMarkers)
            {
                if (piece.IndexOf(marker, StringComparison.Ordinal) != -1)
                    return true;
            }
            return false;
        }

        static string FormatStackTrace(StackTrace trace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < trace.FrameCount; i++)
            {
                StackFrame frame = trace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type type = method.DeclaringType;
                if (type == null)
                    continue;
                if (!string.IsNullOrEmpty(type.Namespace))
                    builder.Append(type.Namespace + NamespaceSeparator);
                builder.Append(type.Name + MemberSeparator + method.Name + ParameterListOpening);
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; p++)
                {
                    if (p != 0)
                        builder.Append(ParameterSeparator);
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(Closing);
                string file = frame.GetFileName();
                if (file != null && !(type.Name == ExcludedTypeName && type.Namespace == ExcludedNamespace))
                {
                    builder.Append(LocationPrefix);
                    if (file.StartsWith(projectFolder, StringComparison.Ordinal))
                        file = file.Substring(projectFolder.Length);
                    builder.Append(file + MemberSeparator + frame.GetFileLineNumber() + Closing);
                }
                builder.Append(LineEnd);
            }
            return builder.ToString();
        }
    }
}
