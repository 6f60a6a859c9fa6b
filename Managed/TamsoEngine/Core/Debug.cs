using System;

namespace TamsoEngine
{
    // Logging from scripts into the engine's log, and debug lines.
    public sealed partial class Debug
    {
        // The text logged for a null message by the members that accept one.
        internal const string NullMessageText = "Null";

        public static void LogMessage(object message)
        {
            Internal_Log(0, message != null ? message.ToString() : NullMessageText, null);
        }

        public static void LogMessage(object message, Object context)
        {
            Internal_Log(0, message != null ? message.ToString() : NullMessageText, context);
        }

        public static void LogErrorMessage(object message)
        {
            Internal_Log(2, message != null ? message.ToString() : NullMessageText, null);
        }

        // A null message raises System.NullReferenceException and logs nothing.
        public static void LogErrorMessage(object message, Object context)
        {
            Internal_Log(2, message.ToString(), context);
        }

        // A null message raises System.NullReferenceException and logs nothing.
        public static void LogWarningMessage(object message)
        {
            Internal_Log(1, message.ToString(), null);
        }

        // A null message raises System.NullReferenceException and logs nothing.
        public static void LogWarningMessage(object message, Object context)
        {
            Internal_Log(1, message.ToString(), context);
        }

        public static void LogExceptionMessage(Exception exception)
        {
            Internal_LogException(exception, null);
        }

        public static void LogExceptionMessage(Exception exception, Object context)
        {
            Internal_LogException(exception, context);
        }

        public static void DrawLine(Vector3 start, Vector3 end, Color color, float duration)
        {
            DrawLine(start, end, color, duration, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end, Color color)
        {
            DrawLine(start, end, color, 0f, true);
        }

        public static void DrawLine(Vector3 start, Vector3 end)
        {
            DrawLine(start, end, Color.White, 0f, true);
        }

        public static void DrawLineFromDirection(Vector3 start, Vector3 direction, Color color, float duration, bool depthTest)
        {
            DrawLine(start, start + direction, color, duration, depthTest);
        }

        public static void DrawLineFromDirection(Vector3 start, Vector3 direction, Color color, float duration)
        {
            DrawLine(start, start + direction, color, duration, true);
        }

        public static void DrawLineFromDirection(Vector3 start, Vector3 direction, Color color)
        {
            DrawLine(start, start + direction, color, 0f, true);
        }

        public static void DrawLineFromDirection(Vector3 start, Vector3 direction)
        {
            DrawLine(start, start + direction, Color.White, 0f, true);
        }
    }
}
