using TamsoEngine;

namespace TamsoTests
{
    // The engine-sender tables: each starts with an empty log.
    public class SendersCaseRunner : FrameCaseRunner
    {
        public static void Begin(string className, string tableName)
        {
            SendersProbe.ClearLog();
            Begin<SendersCaseRunner>(className, tableName);
        }

        public static string FailureText()
        {
            return FailureText(SendersProbe.LogText());
        }
    }
}
