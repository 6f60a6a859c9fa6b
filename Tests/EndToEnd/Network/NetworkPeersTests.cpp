/*
 * Runs several players as separate processes, gives each its role through environment variables,
 * and judges them by their exit status and the lines they log after "net: ". Ports are not fixed:
 * a server or proxy prints its port, the test parses it from the output and hands it to the peers
 * started next, so each listener must have reported before its clients start. The second test also
 * runs a proxy service and ends its server through a file. Each test declares its temporary folder
 * first, so that it outlives the processes writing into it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using namespace std::chrono_literals;

// Headless frames run back to back, each sleeping 2 ms in the script: the bound leaves the
// peers well over a minute, and their quits end the runs long before it.
const int kMostFrames = 40000;
// A peer that never quits sleeps 40000 * 2 ms = 80 s in all before its frames run out, which is 10
// s under this limit, with the work of the frames on top.
constexpr auto kLimit = 90s;

// The name gives both the home folder and the output file, "first" giving first and first.txt, so
// it must be unique within a test's folder.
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

// Matches whole lines: "report 7 from 12" does not count as "report 7 from 1".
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
        // rfind with position 0 looks at the start of the line only. The 8 is the length of "ball
        // at ", and strtof stops at the first character that is not part of the number.
        if (line.rfind("ball at ", 0) == 0)
            positions.push_back(std::strtof(line.c_str() + 8, nullptr));
    }
    return positions;
}

// The port of the line that starts with the start, "server started NoError port N" or "gate
// started NoError port N"; 0 before it.
int StartedPort(const std::string& output, const std::string& start = "server started NoError")
{
    for (const std::string& line : PeerLines(output))
    {
        const size_t at = line.find(" port ");
        // Both parts are needed, so a start that reported another result than NoError gives no
        // port. The 6 skips " port ".
        if (line.rfind(start, 0) == 0 && at != std::string::npos)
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
    const int port = StartedPort(PlayerProcess::OutputSoFar(server));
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
        // The first position is left out of the order check, so three are needed to have two to
        // compare. 5, 1, 2 passes and 1, 3, 2 fails. Since is_sorted accepts equal values, the
        // check after it demands real movement: 5, 2, 2 fails there.
        ASSERT_GE(positions.size(), 3u) << run->output;
        EXPECT_TRUE(std::is_sorted(positions.begin() + 1, positions.end())) << run->output;
        EXPECT_GT(positions.back(), positions[1]) << run->output;
        for (const char* fault : {"Exception:", "RPC call failed", "Sending RPC", "Failed to invoke"})
            EXPECT_EQ(run->output.find(fault), std::string::npos) << fault << "\n" << run->output;
    }
}

// A service of tamso-netservices in a child process: it ends when the pipe on its standard input
// closes.
class ServiceProcess
{
public:
    // When the pipe cannot be made, both members stay -1 and the destructor has nothing to do;
    // WaitForPort then returns 0 unless the output file already names a port.
    ServiceProcess(const std::string& kind, const std::string& outputFile) : m_OutputFile(outputFile)
    {
        int input[2];
        if (pipe(input) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            dup2(input[0], STDIN_FILENO);
            const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            // The child must drop its copy of the write end, or its standard input would never
            // reach the end when the parent closes its own.
            close(input[1]);
            execl(TAMSO_NETSERVICES, TAMSO_NETSERVICES, kind.c_str(), "--time-limit", "120", static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, which exit would run and flush a second time.
            _exit(127);
        }
        close(input[0]);
        m_Input = input[1];
    }
    // Closing the pipe asks the service to end, so it comes before the wait. waitpid with WNOHANG
    // gives 0 while the child still runs; after 5 seconds it is killed and then reaped, so no
    // zombie stays behind. The check for a positive pid matters, as kill and waitpid take -1 to
    // mean more than one process.
    ~ServiceProcess()
    {
        if (m_Input >= 0)
            close(m_Input);
        if (m_Pid > 0)
        {
            int status = 0;
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            while (waitpid(m_Pid, &status, WNOHANG) == 0)
            {
                if (std::chrono::steady_clock::now() >= deadline)
                {
                    kill(m_Pid, SIGKILL);
                    waitpid(m_Pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(20ms);
            }
        }
    }
    // A copy would close the same descriptor and wait for the same child a second time.
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // The port it printed as "port N", waiting for it at most the limit; 0 when it did not.
    int WaitForPort(std::chrono::milliseconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;)
        {
            // The file is read afresh each round; until the child has created it, the text is just
            // empty.
            std::ifstream file(m_OutputFile);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            const size_t at = text.find("port ");
            // The newline shows that the number is complete: a half-written "port 23" of "port
            // 23466" would otherwise be taken as 23.
            if (at != std::string::npos && text.find('\n', at) != std::string::npos)
                return std::atoi(text.c_str() + at + 5);
            // Checked after the read, so even a limit of zero looks at the file once.
            if (std::chrono::steady_clock::now() >= deadline)
                return 0;
            std::this_thread::sleep_for(20ms);
        }
    }

private:
    std::string m_OutputFile;
    pid_t m_Pid = -1;
    // The write end of the pipe, owned by this object; -1 when there is none.
    int m_Input = -1;
};

TEST(NetworkPeers, AServerWithAPasswordAndSecurityTakesOnlyTheRightPasswordDirectlyAndThroughTheProxy)
{
    TemporaryFolder folder;
    ServiceProcess proxy("proxy", folder.Path() + "/proxy.txt");
    const int proxyPort = proxy.WaitForPort(30s);
    ASSERT_GT(proxyPort, 0);
    const std::string proxySetting = "TAMSO_NETWORK_PROXY_PORT=" + std::to_string(proxyPort);
    const std::string quitFile = folder.Path() + "/gate.quit";
    PlayerProcess::StartedPlayer server =
        StartPeer(folder, "gate", {"TAMSO_NETWORK_ROLE=gate-server", "TAMSO_NETWORK_PASSWORD=pw", "TAMSO_NETWORK_SECURE=1",
                                   "TAMSO_NETWORK_QUIT_FILE=" + quitFile, proxySetting});
    ASSERT_TRUE(PlayerProcess::WaitForOutput(server, "net: gate ready", 30s)) << PlayerProcess::OutputSoFar(server);
    const int port = StartedPort(PlayerProcess::OutputSoFar(server), "gate started NoError");
    ASSERT_GT(port, 0) << PlayerProcess::OutputSoFar(server);

    // One client of the gate: relayed adds the proxy setting to its environment, and joins is the
    // expected outcome, which here depends on the password alone.
    struct Joiner
    {
        const char* name;
        const char* password;
        bool relayed;
        bool joins;
    };
    const Joiner joiners[] = {{"direct-right", "pw", false, true},
                              {"direct-wrong", "x", false, false},
                              {"relayed-right", "pw", true, true},
                              {"relayed-wrong", "x", true, false}};
    std::vector<PlayerProcess::StartedPlayer> started;
    for (const Joiner& joiner : joiners)
    {
        std::vector<std::string> environment = {"TAMSO_NETWORK_ROLE=gate-client",
                                                "TAMSO_NETWORK_PORT=" + std::to_string(port),
                                                std::string("TAMSO_NETWORK_PASSWORD=") + joiner.password};
        if (joiner.relayed)
            environment.push_back(proxySetting);
        // All four are started before the first wait, so they run side by side. The order is that
        // of joiners, which lets one index serve both lists below.
        started.push_back(StartPeer(folder, joiner.name, environment));
    }
    for (size_t i = 0; i < started.size(); ++i)
    {
        const PlayerProcess::RunResult run = PlayerProcess::Wait(started[i], kLimit);
        SCOPED_TRACE(joiners[i].name);
        EXPECT_EQ(run.status, 0) << run.output;
        const std::vector<std::string> lines = PeerLines(run.output);
        const bool joined = std::any_of(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.rfind("connected as ", 0) == 0; });
        EXPECT_EQ(joined, joiners[i].joins) << run.output;
        // Checked both ways, so a client that logs nothing fails too: with the wrong password it
        // has rightly not joined, but the refusal is missing.
        EXPECT_EQ(Has(lines, "refused 23"), !joiners[i].joins) << run.output;
        EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
    }
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the wait. It is written only after all clients have ended, since the server is meant to stay
    // up for them until then.
    std::ofstream(quitFile) << "quit\n";
    const PlayerProcess::RunResult serverRun = PlayerProcess::Wait(server, kLimit);
    EXPECT_EQ(serverRun.status, 0) << serverRun.output;
    const std::vector<std::string> serverLines = PeerLines(serverRun.output);
    EXPECT_TRUE(Has(serverLines, "gate ready relay -2")) << serverRun.output;
    // Two of the four clients have the right password, one direct and one relayed; a third
    // connection would be a refused client that got in.
    EXPECT_EQ(std::count_if(serverLines.begin(), serverLines.end(),
                            [](const std::string& line) { return line.rfind("player connected ", 0) == 0; }),
              2)
        << serverRun.output;
    EXPECT_TRUE(Has(serverLines, "gate done")) << serverRun.output;
}
}
