namespace TamsoEngine
{
    // Logging from scripts into the engine's log.
    public sealed partial class Debug
    {
        // The text logged for a null message.
        internal const string NullMessageText = "Null";

        public static void LogMessage(object message)
        {
            Internal_Log(0, message != null ? message.ToString() : NullMessageText, null);
        }
    }
}
