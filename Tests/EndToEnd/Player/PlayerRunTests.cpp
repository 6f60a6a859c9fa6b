#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Files/TemporaryFolder.h"

namespace
{
// One run of the player with its standard output and error joined.
class PlayerProcess
{
public:
    PlayerProcess(const std::vector<std::string>& arguments, const std::string& home)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        m_Pid = fork();
        if (m_Pid == 0)
        {
            dup2(pipeEnds[1], STDOUT_FILENO);
            dup2(pipeEnds[1], STDERR_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            setenv("XDG_DATA_HOME", home.c_str(), 1);
            std::vector<char*> argv{const_cast<char*>(TAMSO_PLAYER)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(TAMSO_PLAYER, argv.data());
            _exit(127);
        }
        close(pipeEnds[1]);
        m_Output = pipeEnds[0];
    }
    ~PlayerProcess()
    {
        if (m_Output >= 0)
            close(m_Output);
        if (m_Pid > 0 && !m_Waited)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    // Reads until the text has appeared or the output ends; whether it appeared.
    bool ReadUntil(const std::string& text)
    {
        while (m_Text.find(text) == std::string::npos)
        {
            if (!ReadMore())
                return false;
        }
        return true;
    }

    void Signal(int signal) const { kill(m_Pid, signal); }

    // Reads the rest of the output; the exit status, -1 when the player did not exit normally.
    int Wait()
    {
        while (ReadMore())
        {
        }
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Waited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& Text() const { return m_Text; }

private:
    bool ReadMore()
    {
        char buffer[4096];
        const ssize_t count = read(m_Output, buffer, sizeof(buffer));
        if (count <= 0)
            return false;
        m_Text.append(buffer, static_cast<size_t>(count));
        return true;
    }

    pid_t m_Pid = -1;
    int m_Output = -1;
    bool m_Waited = false;
    std::string m_Text;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The width and height of a PNG file from its header, 0 x 0 for anything else.
std::pair<uint32_t, uint32_t> PNGSize(const std::string& path)
{
    const std::string bytes = ReadFile(path);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {0, 0};
    auto word = [&bytes](size_t at) {
        return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
               uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {word(16), word(20)};
}

// The lines appear in the output in this order.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines)
    {
        const size_t found = text.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        at = found + line.size();
    }
}

class PlayerRun : public testing::Test
{
protected:
    PlayerProcess* Start(const std::vector<std::string>& arguments)
    {
        m_Process = std::make_unique<PlayerProcess>(arguments, m_Folder / "home");
        return m_Process.get();
    }

    TemporaryFolder m_Folder;
    std::unique_ptr<PlayerProcess> m_Process;
};

TEST_F(PlayerRun, HeadlessRunStartsLikeTheDeviceRunsItsFramesAndLeavesScreenshotsAndASummary)
{
    const std::string output = m_Folder / "play-output";
    PlayerProcess& player =
        *Start({TAMSO_BUNDLE_FOLDER, "--frames", "12", "--screenshot-every", "5", "--output", output});
    EXPECT_EQ(player.Wait(), 0) << player.Text();
    ExpectInOrder(player.Text(), {"-> registered mono modules 0x", "-> applicationDidFinishLaunching()",
                                  "-> applicationDidBecomeActive()", "Mono path[0] = '", "Initialize engine version: ",
                                  "Frames: 12 in ", "-> applicationWillTerminate()"});
    EXPECT_EQ(player.Text().find("intialization failed"), std::string::npos) << player.Text();

    for (const char* screenshot : {"frame00005.png", "frame00010.png", "final.png"})
        EXPECT_EQ(PNGSize(output + "/" + screenshot), std::make_pair(640u, 960u)) << screenshot;
    EXPECT_FALSE(std::filesystem::exists(output + "/frame00012.png"));
    const std::string summary = ReadFile(output + "/summary.txt");
    EXPECT_EQ(summary.rfind("frames 12\nseconds ", 0), 0u) << summary;
    EXPECT_NE(summary.find("\nmilliseconds per frame "), std::string::npos) << summary;
}

TEST_F(PlayerRun, HeadlessGameTimeFollowsTheDisplayLinkAtThirtyFramesPerSecond)
{
    PlayerProcess& player = *Start({TAMSO_BUNDLE_FOLDER, "--frames", "12", "--output", m_Folder / "out"});
    ASSERT_EQ(player.Wait(), 0) << player.Text();
    // The start-up frames run at virtual time 0 (the second after the time reset takes one 0.02 s
    // step); the default target rate starts the link at interval 2: twelve calls span 24 refreshes.
    EXPECT_NE(ReadFile(m_Folder / "out/summary.txt").find("\ngame time 0.4200\n"), std::string::npos);
}

TEST_F(PlayerRun, SIGTERMTerminatesTheApplicationAndTheProcessExitsWithStatusZero)
{
    PlayerProcess& player = *Start({TAMSO_BUNDLE_FOLDER});
    ASSERT_TRUE(player.ReadUntil("-> applicationDidBecomeActive()")) << player.Text();
    player.Signal(SIGTERM);
    EXPECT_EQ(player.Wait(), 0) << player.Text();
    ExpectInOrder(player.Text(), {"Frames: ", "-> applicationWillTerminate()"});
}

TEST_F(PlayerRun, WithoutMainDataTheStartFailsWithStatusOne)
{
    std::filesystem::create_directories(m_Folder / "App/Data");
    std::filesystem::create_directory_symlink(TAMSO_MANAGED_DIR, m_Folder / "App/Data/Managed");
    PlayerProcess& player = *Start({m_Folder / "App", "--frames", "3"});
    EXPECT_EQ(player.Wait(), 1);
    EXPECT_NE(player.Text().find("No mainData file was found, quitting player!\n   engine intialization failed\n"),
              std::string::npos)
        << player.Text();
}

TEST_F(PlayerRun, ABadCommandLineOrAMissingInputFileIsRefusedBeforeTheStart)
{
    for (const char* frames : {"many", "0", "-3"})
    {
        PlayerProcess bad({"--frames", frames}, m_Folder / "home");
        EXPECT_EQ(bad.Wait(), 2) << frames;
        EXPECT_NE(bad.Text().find("usage: tamso-player"), std::string::npos) << bad.Text();
    }

    PlayerProcess& missing = *Start({TAMSO_BUNDLE_FOLDER, "--input", m_Folder / "none.input"});
    EXPECT_EQ(missing.Wait(), 1);
    EXPECT_EQ(missing.Text().find("-> applicationDidFinishLaunching()"), std::string::npos) << missing.Text();
}
}
