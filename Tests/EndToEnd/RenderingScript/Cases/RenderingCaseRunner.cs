using TamsoEngine;

namespace TamsoTests
{
    // The rendering tables: each starts with an empty log.
    public class RenderingCaseRunner : FrameCaseRunner
    {
        public static void Begin(string className, string tableName)
        {
            RenderingProbe.ClearLog();
            Begin<RenderingCaseRunner>(className, tableName);
        }

        public static string FailureText()
        {
            return FailureText(RenderingProbe.LogText());
        }
    }
}
