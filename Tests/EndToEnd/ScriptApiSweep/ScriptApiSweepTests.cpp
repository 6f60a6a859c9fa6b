// Every public member of the engine assembly called by a script with the values a careless
// script passes (Managed/ApiSweepRunner.cs), in player runs: whatever a member does, the player
// goes on (no crash, no hang, no abort, no sanitizer report). The members are shared among
// players that run side by side; a player that crashes or hangs is named by the member it was
// in, and the share goes on from the next member in a new player, so that one run lists every
// faulty member.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Support/SanitizedBuild.h"

namespace
{
typedef std::chrono::steady_clock Clock;

constexpr int kShares = 4;
// A member takes well under a second; a player that names no new member for this long hangs.
#ifdef TAMSO_SANITIZED_BUILD
constexpr auto kMemberLimit = std::chrono::seconds(240);
#else
constexpr auto kMemberLimit = std::chrono::seconds(60);
#endif
// A share whose players fail this often is not worth going on with: the sweep itself is broken.
constexpr int kMostFaultsPerShare = 25;

const char* const kMemberPrefix = "sweep: member ";
const char* const kDonePrefix = "sweep: done";
const char* const kFailedLoads = "level loads failed during the run";

// What ended a player, or what it reported, while it was in a member.
struct Fault
{
    std::string member;
    std::string what;
    std::string excerpt;
};

// Lines that report a fault the player survived or did not: the sanitizers', the runtime's own
// assertions, and aborts.
bool IsFaultLine(const std::string& line)
{
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "* Assertion", "assertion '",
                               "Assertion `", "stack smashing detected", "terminate called"})
    {
        if (line.find(report) != std::string::npos)
            return true;
    }
    return false;
}

// The last lines of the text, at most that many characters.
std::string Tail(const std::string& text, size_t most = 3000)
{
    return text.size() <= most ? text : "..." + text.substr(text.size() - most);
}

// One share of the members, played by as many players as it takes.
class Share
{
public:
    Share(int index, const std::string& folder) : m_Index(index), m_Folder(folder) {}

    // Runs the share to its end; its faults, and whether it got there.
    void Run()
    {
        int from = 0;
        for (int run = 0;; ++run)
        {
            if (static_cast<int>(m_Faults.size()) >= kMostFaultsPerShare)
            {
                m_Faults.push_back({"", "too many faults: the share was given up", ""});
                return;
            }
            const int next = Play(from, run);
            if (next < 0)
                return;
            from = next;
        }
    }

    const std::vector<Fault>& Faults() const { return m_Faults; }
    bool Finished() const { return m_Finished; }
    int Members() const { return m_Members; }

private:
    // One player from the member index on; the index to go on from after a fault, -1 when the
    // share is done or cannot go on.
    int Play(int from, int run)
    {
        PlayerProcess::RunDef def;
        def.player = TAMSO_PLAYER;
        def.app = TAMSO_SCRIPT_API_SWEEP_APP;
        def.home = m_Folder + "/home" + std::to_string(m_Index);
        def.frames = 100000;
        def.environment = {"TAMSO_SWEEP_SHARD=" + std::to_string(m_Index) + "/" + std::to_string(kShares),
                           "TAMSO_SWEEP_FROM=" + std::to_string(from)};
        const PlayerProcess::StartedPlayer player =
            PlayerProcess::Start(def, m_Folder + "/share" + std::to_string(m_Index) + "-run" + std::to_string(run) + ".txt");
        const pid_t pid = player.pid;

        std::string member;
        int memberIndex = -1;
        size_t parsed = 0;
        std::string text;
        Clock::time_point memberStart = Clock::now();
        bool hung = false;
        int status = 0;
        for (;;)
        {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            text = PlayerProcess::OutputSoFar(player);
            for (size_t end = text.find('\n', parsed); end != std::string::npos; end = text.find('\n', parsed))
            {
                const std::string line = text.substr(parsed, end - parsed);
                parsed = end + 1;
                if (line.rfind(kMemberPrefix, 0) == 0)
                {
                    const std::string rest = line.substr(std::char_traits<char>::length(kMemberPrefix));
                    memberIndex = std::atoi(rest.c_str());
                    member = rest.substr(rest.find(' ') + 1);
                    memberStart = Clock::now();
                }
                else if (line.rfind("sweep: members ", 0) == 0)
                    m_Members = std::atoi(line.c_str() + 15);
                else if (line.rfind(kDonePrefix, 0) == 0)
                    m_Finished = true;
                else if (line.rfind("sweep: fault", 0) == 0 || IsFaultLine(line))
                    Report(member, line, text);
            }
            if (done == pid)
                break;
            if (Clock::now() - memberStart > kMemberLimit)
            {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                hung = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }

        // Members that load levels by bad names make the run end with status 1 after its summary,
        // as every run with a failed level load does.
        const bool failedLoads = text.find(kFailedLoads) != std::string::npos;
        if (hung)
            Report(member, "the player hung", text);
        else if (WIFSIGNALED(status))
            Report(member, "the player was ended by signal " + std::to_string(WTERMSIG(status)), text);
        else if ((WEXITSTATUS(status) != 0 && !(WEXITSTATUS(status) == 1 && failedLoads)) || !m_Finished)
            Report(member, "the player exited with status " + std::to_string(WEXITSTATUS(status)) + (m_Finished ? "" : " before the sweep was done"), text);
        if (m_Finished || memberIndex < 0)
            return -1;
        return memberIndex + 1;
    }

    void Report(const std::string& member, const std::string& what, const std::string& text)
    {
        const std::string name = member.empty() ? std::string("(before the first member)") : member;
        if (!m_Faults.empty() && m_Faults.back().member == name && m_Faults.back().what.rfind("the player", 0) != 0)
        {
            // A player that reported a fault and ended for it counts once.
            m_Faults.back().what += "; " + what;
            return;
        }
        m_Faults.push_back({name, what, Tail(text)});
    }

    const int m_Index;
    const std::string m_Folder;
    std::vector<Fault> m_Faults;
    bool m_Finished = false;
    int m_Members = 0;
};

TEST(ScriptApiSweep, EveryPublicMemberRefusesBadArgumentsWithoutEndingThePlayer)
{
    const TemporaryFolder folder;
    std::vector<Share> shares;
    for (int i = 0; i < kShares; ++i)
        shares.emplace_back(i, folder.Path());
    std::vector<std::thread> players;
    for (Share& share : shares)
        players.emplace_back([&share] { share.Run(); });
    for (std::thread& player : players)
        player.join();

    std::ostringstream faults;
    int count = 0;
    for (const Share& share : shares)
    {
        EXPECT_GT(share.Members(), 1000) << "the sweep found too few members";
        for (const Fault& fault : share.Faults())
        {
            ++count;
            faults << "\n" << fault.member << ": " << fault.what << "\n" << fault.excerpt << "\n";
        }
        EXPECT_TRUE(share.Finished() || !share.Faults().empty()) << "a share did not finish";
    }
    EXPECT_EQ(count, 0) << "members that ended or hung the player, or that a sanitizer or assertion reported:" << faults.str();
}
}
