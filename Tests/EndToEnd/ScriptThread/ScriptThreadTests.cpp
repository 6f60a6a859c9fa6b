#include <gtest/gtest.h>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
// A script started and joined a thread, and each frame started one that ended by itself: the
// player ends after its frames without the scripting runtime's wait for threads to park.
TEST(ScriptThread, ThePlayerEndsWithoutWaitingForTheThreadsScriptsStarted)
{
    const TemporaryFolder folder;
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_SCRIPT_THREAD_APP;
    def.home = folder.Path() + "/home";
    def.frames = 5;
    const PlayerProcess::RunResult result = PlayerProcess::Run(def);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("thread joined, sum 500500"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Frames: 5 in "), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Waiting on threads to park"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Exception"), std::string::npos) << result.output;
}
}
