using System.Collections;
using System.Globalization;
using System.Text;

namespace TamsoEngine
{
    // Level loading, quitting, the application's paths and platform facts, the web-page bridge,
    // user authorization and the script's log callback.
    public sealed partial class Application
    {
        // Receives the lines the engine logs.
        public delegate void LogMessageHandler(string condition, string stackTrace, LogType type);

        private static LogMessageHandler s_LogCallback;

        public static void LoadLevel(int index)
        {
            LoadLevelAsync(null, index, false, true);
        }

        public static void LoadLevel(string name)
        {
            LoadLevelAsync(name, -1, false, true);
        }

        public static AsyncOperation LoadLevelAsync(int index)
        {
            return LoadLevelAsync(null, index, false, false);
        }

        public static AsyncOperation LoadLevelAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, false, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(int index)
        {
            return LoadLevelAsync(null, index, true, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, true, false);
        }

        public static void LoadLevelAdditive(int index)
        {
            LoadLevelAsync(null, index, true, true);
        }

        public static void LoadLevelAdditive(string levelName)
        {
            LoadLevelAsync(levelName, -1, true, true);
        }

        public static float GetStreamProgressForLevel(string levelName)
        {
            return GetStreamProgressForLevelByName(levelName);
        }

        public static bool CanStreamedLevelBeLoaded(string levelName)
        {
            return CanStreamedLevelBeLoadedByName(levelName);
        }

        public static void CaptureScreenshot(string filename)
        {
            CaptureScreenshot(filename, 0);
        }

        public static bool isRunningAsPlayer
        {
            get { return !isEditor; }
        }

        public static void ReplyToUserAuthorizationRequest(bool reply)
        {
            ReplyToUserAuthorizationRequest(reply, false);
        }

        public static UserAuthorization authorizationRequestMode
        {
            get { return (UserAuthorization)GetUserAuthorizationRequestMode_Internal(); }
        }

        // Calls the hosting page's function with the arguments as script literals.
        public static void ExternalCall(string functionName, params object[] args)
        {
            StringBuilder call = new StringBuilder(functionName);
            call.Append('(');
            if (args != null)
                AppendLiterals(call, args);
            call.Append(");");
            Internal_ExternalCall(call.ToString());
        }

        // Runs the script in the hosting page; a script not ended by ';' gets one.
        public static void ExternalScript(string script)
        {
            if (script.Length > 0 && script[script.Length - 1] != ';')
                script += ';';
            Internal_ExternalCall(script);
        }

        // The handler receives the lines logged on the main thread; null stops the forwarding.
        public static void SetLogCallback(LogMessageHandler handler)
        {
            s_LogCallback = handler;
            SetLogCallbackDefined(handler != null, false);
        }

        // The same for the lines of every thread that runs managed code; the handler must be safe
        // on those threads.
        public static void SetThreadedLogCallback(LogMessageHandler handler)
        {
            s_LogCallback = handler;
            SetLogCallbackDefined(handler != null, true);
        }

        // Called by the engine for every forwarded line.
        private static void CallLogCallback(string logString, string stackTrace, LogType type)
        {
            LogMessageHandler handler = s_LogCallback;
            if (handler != null)
                handler(logString, stackTrace, type);
        }

        private static void AppendLiterals(StringBuilder text, IEnumerable values)
        {
            bool first = true;
            foreach (object value in values)
            {
                if (!first)
                    text.Append(',');
                AppendLiteral(text, value);
                first = false;
            }
        }

        // The value as a script literal: strings and characters quoted and escaped, numbers in
        // the invariant culture, sequences as arrays.
        private static void AppendLiteral(StringBuilder text, object value)
        {
            if (value == null)
            {
                text.Append("null");
            }
            else if (value is string)
            {
                string escaped = ((string)value).Replace("\\", "\\\\").Replace("\"", "\\\"").Replace("'", "\\'")
                                     .Replace("\n", "\\n").Replace("\r", "").Replace("\u2028", "").Replace("\u2029", "");
                text.Append('"').Append(escaped).Append('"');
            }
            else if (value is int || value is uint || value is short || value is long || value is byte)
            {
                text.Append(value.ToString());
            }
            else if (value is float)
            {
                text.Append(((float)value).ToString(CultureInfo.InvariantCulture));
            }
            else if (value is double)
            {
                text.Append(((double)value).ToString(CultureInfo.InvariantCulture));
            }
            else if (value is char)
            {
                char character = (char)value;
                text.Append(character == '"' ? "\"\\\"\"" : "\"" + character + "\"");
            }
            else if (value is IEnumerable)
            {
                text.Append('[');
                AppendLiterals(text, (IEnumerable)value);
                text.Append(']');
            }
            else
            {
                AppendLiteral(text, value.ToString());
            }
        }
    }
}
