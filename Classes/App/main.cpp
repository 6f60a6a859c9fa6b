/*
 * Checks the options first, so a bad command line prints the usage text and exits with 2 before
 * the app layer, runtime or script modules are set up.
 */
#include <cstdio>

#include "Classes/App/AppStartup.h"
#include "Classes/App/PlayerRun.h"
#include "Runtime/Utilities/Log.h"

int main(int argc, char** argv)
{
    PlayerRunOptions options;
    if (!ParsePlayerRunOptions(argc, argv, options))
    {
        std::fputs(kPlayerUsage, stderr);
        return 2;
    }
    AppLayerInit();
    InitRuntimeAndCommandLine(argc, argv);
    RegisterMonoModules();
    int moduleCount = 0;
    PrintConsole("-> registered mono modules %p\n", static_cast<const void*>(GetScriptingModuleNames(&moduleCount)));
    return RunPlayerApplication(options);
}
