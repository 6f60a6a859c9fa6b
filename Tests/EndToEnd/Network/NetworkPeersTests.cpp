#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using namespace std::chrono_literals;

// Headless frames run back to back, each sleeping 2 ms in the script: the bound leaves the
// peers well over a minute, and their quits end the runs long before it.
const int kMostFrames = 40000;
constexpr auto kLimit = 90s;

PlayerProcess::StartedPlayer StartPeer(const TemporaryFolder& folder, const std::string& name,
                                       const std::vector<std::string>& environment)
{
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_NETWORK_APP;
    def.home = folder.Path() + "/" + name;
    def.frames = kMostFrames;
    def.environment = environment;
    return PlayerProcess::Start(def, folder.Path() + "/" + name + ".txt");
}

// The lines the peer's script logged, without their prefix.
std::vector<std::string> PeerLines(const std::string& output)
{
    return PlayerProcess::LineValues(output, "net: ");
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The ball positions a client logged.
std::vector<float> BallPositions(const std::vector<std::string>& lines)
{
    std::vector<float> positions;
    for (const std::string& line : lines)
    {
        if (line.rfind("ball at ", 0) == 0)
            positions.push_back(std::strtof(line.c_str() + 8, nullptr));
    }
    return positions;
}

// The port of the server's first line, "server started NoError port N"; 0 before it.
int ServerPort(const std::string& output)
{
    for (const std::string& line : PeerLines(output))
    {
        const size_t at = line.find(" port ");
        if (line.rfind("server started NoError", 0) == 0 && at != std::string::npos)
            return std::atoi(line.c_str() + at + 6);
    }
    return 0;
}

TEST(NetworkPeers, AServerAndTwoClientsShareTheBallCallsAndACrate)
{
    TemporaryFolder folder;
    PlayerProcess::StartedPlayer server = StartPeer(folder, "server", {"TAMSO_NETWORK_ROLE=server"});
    ASSERT_TRUE(PlayerProcess::WaitForOutput(server, "port ", 30s)) << PlayerProcess::OutputSoFar(server);
    ASSERT_TRUE(PlayerProcess::WaitForOutput(server, "\n", 1s));
    const int port = ServerPort(PlayerProcess::OutputSoFar(server));
    ASSERT_GT(port, 0) << PlayerProcess::OutputSoFar(server);
    const std::vector<std::string> client = {"TAMSO_NETWORK_ROLE=client", "TAMSO_NETWORK_PORT=" + std::to_string(port)};

    PlayerProcess::StartedPlayer first = StartPeer(folder, "first", client);
    // The second client joins once the first had the greeting: it gets it from the server's buffer.
    ASSERT_TRUE(PlayerProcess::WaitForOutput(first, "net: hello greeting", 30s)) << PlayerProcess::OutputSoFar(first);
    PlayerProcess::StartedPlayer second = StartPeer(folder, "second", client);

    const PlayerProcess::RunResult secondRun = PlayerProcess::Wait(second, kLimit);
    const PlayerProcess::RunResult firstRun = PlayerProcess::Wait(first, kLimit);
    const PlayerProcess::RunResult serverRun = PlayerProcess::Wait(server, kLimit);
    EXPECT_EQ(serverRun.status, 0) << serverRun.output;
    EXPECT_EQ(firstRun.status, 0) << firstRun.output;
    EXPECT_EQ(secondRun.status, 0) << secondRun.output;

    const std::vector<std::string> serverLines = PeerLines(serverRun.output);
    EXPECT_TRUE(Has(serverLines, "report 7 from 1")) << serverRun.output;
    EXPECT_TRUE(Has(serverLines, "report 7 from 2")) << serverRun.output;
    EXPECT_TRUE(Has(serverLines, "crate destroyed")) << serverRun.output;
    EXPECT_TRUE(Has(serverLines, "server done")) << serverRun.output;

    for (const PlayerProcess::RunResult* run : {&firstRun, &secondRun})
    {
        const std::vector<std::string> lines = PeerLines(run->output);
        EXPECT_TRUE(Has(lines, "hello greeting")) << run->output;
        EXPECT_TRUE(Has(lines, "crate appeared")) << run->output;
        EXPECT_TRUE(Has(lines, "crate gone")) << run->output;
        EXPECT_TRUE(Has(lines, "bye")) << run->output;
        const std::vector<float> positions = BallPositions(lines);
        ASSERT_GE(positions.size(), 3u) << run->output;
        EXPECT_TRUE(std::is_sorted(positions.begin() + 1, positions.end())) << run->output;
        EXPECT_GT(positions.back(), positions[1]) << run->output;
        for (const char* fault : {"Exception:", "RPC call failed", "Sending RPC", "Failed to invoke"})
            EXPECT_EQ(run->output.find(fault), std::string::npos) << fault << "\n" << run->output;
    }
}
}
