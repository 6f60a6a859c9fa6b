using TamsoEngine;

namespace TamsoTests
{
    // The camera tables: each starts with an empty log; the test hands over the pointer a table
    // asked for before each frame.
    public class CameraCaseRunner : FrameCaseRunner
    {
        public static void Begin(string className, string tableName)
        {
            CameraProbe.ClearLog();
            Begin<CameraCaseRunner>(className, tableName);
        }

        public static string FailureText()
        {
            return FailureText(CameraProbe.LogText());
        }
    }
}
