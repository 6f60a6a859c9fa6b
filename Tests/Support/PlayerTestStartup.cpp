#include "Support/PlayerTestStartup.h"

#include "Runtime/Misc/Player/PlayerStartup.h"
#include "Support/ScriptingStartup.h"

namespace TestSupport
{
bool StartPlayer(std::string_view applicationFolder, void (*registerInternalCalls)())
{
    // A failed start may have started the runtime already.
    ShutDownScriptingAfterTheLastTest();
    return PlayerStartup(applicationFolder, registerInternalCalls);
}
}
