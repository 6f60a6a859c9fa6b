using System;

namespace TamsoEngine
{
    // Ends the player through the crash path when an exception escapes everything on the main
    // thread. The scripting host registers it once, after loading the engine's assemblies.
    public sealed partial class UnhandledExceptionHandler
    {
        static void RegisterUECatcher()
        {
            AppDomain.CurrentDomain.UnhandledException += (sender, args) => HandleUnhandledException(sender, args);
        }
    }
}
