#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
// A run ends within a second of its frames; one still going after this hangs.
constexpr auto kHangLimit = std::chrono::seconds(60);

// The runtime's own complaints: assertions it survived (eglib's "assertion '...' failed") and
// its wait for threads to park.
void ExpectNoRuntimeComplaint(const std::string& output)
{
    EXPECT_EQ(output.find("assertion '"), std::string::npos) << output;
    EXPECT_EQ(output.find("* Assertion"), std::string::npos) << output;
    EXPECT_EQ(output.find("Waiting on threads to park"), std::string::npos) << output;
}

PlayerProcess::RunResult RunScriptThreads(const TemporaryFolder& folder, std::vector<std::string> environment)
{
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_SCRIPT_THREAD_APP;
    def.home = folder.Path() + "/home";
    def.frames = 5;
    def.environment = std::move(environment);
    PlayerProcess::StartedPlayer player = PlayerProcess::Start(def, folder.Path() + "/output.txt");
    return PlayerProcess::Wait(player, kHangLimit);
}

// A script started and joined a thread, and each frame started one that ended by itself: the
// player ends after its frames without the scripting runtime's wait for threads to park.
TEST(ScriptThread, ThePlayerEndsWithoutWaitingForTheThreadsScriptsStarted)
{
    const TemporaryFolder folder;
    const PlayerProcess::RunResult result = RunScriptThreads(folder, {});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("thread joined, sum 500500"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Frames: 5 in "), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Exception"), std::string::npos) << result.output;
    ExpectNoRuntimeComplaint(result.output);
}

// The script also left two foreground threads that never end, one sleeping, one spinning: the
// player abandons them with the runtime and ends after its frames with its own status.
TEST(ScriptThread, ThePlayerEndsAfterItsFramesWhileThreadsOfScriptsStillRun)
{
    const TemporaryFolder folder;
    const PlayerProcess::RunResult result = RunScriptThreads(folder, {"TAMSO_LEAVE_THREADS=1"});
    ASSERT_NE(result.status, -1) << "the player did not end:\n" << result.output;
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("threads left running"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("Frames: 5 in "), std::string::npos) << result.output;
    ExpectNoRuntimeComplaint(result.output);
}
}
