#include "Support/PlayerTestStartup.h"

#include <gtest/gtest.h>

#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Support/ScriptingStartup.h"

namespace TestSupport
{
namespace
{
// The player's loading thread is attached to the scripting runtime for its whole life: as in the
// player's clean-up, it stops before the runtime shuts down. Listeners hear the program's end in
// the reverse order of their adding, so this one, added after the runtime's, runs first.
class LoadingThreadShutdown : public testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const testing::UnitTest&) override { DestroyPreloadManager(); }
};
}

bool StartPlayer(std::string_view applicationFolder, void (*registerInternalCalls)())
{
    // A failed start may have started the runtime already.
    ShutDownScriptingAfterTheLastTest();
    static bool appended = false;
    if (!appended)
        testing::UnitTest::GetInstance()->listeners().Append(new LoadingThreadShutdown);
    appended = true;
    return PlayerStartup(applicationFolder, registerInternalCalls);
}
}
