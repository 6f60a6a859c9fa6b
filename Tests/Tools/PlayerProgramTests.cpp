#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Runtime/Files/TemporaryFolder.h"

namespace
{
struct ProgramRun
{
    int status;
    std::string output;
};

// Runs the command line with its standard error joined to its output.
ProgramRun RunCommand(const std::string& command)
{
    ProgramRun run{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    while (size_t count = fread(buffer, 1, sizeof(buffer), pipe))
        run.output.append(buffer, count);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

// An application folder whose Data folder holds the built bundle and the managed assemblies.
class PlayerProgramTest : public testing::Test
{
protected:
    ProgramRun BuildBundle(const std::string& description)
    {
        return RunCommand(Quoted(TAMSO_DATA_BUILDER) + " " + Quoted(description) + " " + Quoted(m_Folder / "Data") + " " +
                          Quoted(TAMSO_GENERATED_DIR));
    }

    ProgramRun RunPlayer(const std::string& arguments)
    {
        // The preferences go to a Library folder of the test's own.
        return RunCommand("XDG_DATA_HOME=" + Quoted(m_Folder / "home") + " " + Quoted(TAMSO_PLAYER) + " " +
                   Quoted(m_Folder.Path()) + " " + arguments);
    }

    void LinkManagedFolder()
    {
        std::filesystem::create_directories(m_Folder / "Data");
        std::filesystem::create_directory_symlink(TAMSO_MANAGED_DIR, m_Folder / "Data/Managed");
    }

    TemporaryFolder m_Folder;
};

TEST_F(PlayerProgramTest, ThePlayerStartsFromTheBuiltBundleAndRunsItsFrames)
{
    // The builder reads the game's assemblies from the Data folder it writes into.
    LinkManagedFolder();
    const ProgramRun build = BuildBundle(TAMSO_BUNDLE_DESCRIPTION);
    ASSERT_EQ(build.status, 0) << build.output;
    for (const char* file : {"mainData", "level0", "level1", "sharedassets0.assets"})
        EXPECT_TRUE(std::filesystem::is_regular_file(m_Folder / ("Data/" + std::string(file)))) << file;

    const ProgramRun play = RunPlayer("--frames 5");
    EXPECT_EQ(play.status, 0) << play.output;
    EXPECT_NE(play.output.find("Initialize engine version: 1.0.0f1\n"), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("Frames: 5 in "), std::string::npos) << play.output;
    // The start-up runs its own frames before the five of the display link.
    EXPECT_NE(play.output.find(", 8 time-manager frames\n"), std::string::npos) << play.output;
    EXPECT_EQ(play.output.find("Loading manager failed"), std::string::npos) << play.output;
}

TEST_F(PlayerProgramTest, WithoutMainDataThePlayerQuitsWithStatusOne)
{
    LinkManagedFolder();
    const ProgramRun play = RunPlayer("--frames 1");
    EXPECT_EQ(play.status, 1);
    EXPECT_NE(play.output.find("No mainData file was found, quitting player!\n   engine intialization failed\n"),
              std::string::npos)
        << play.output;
}

TEST_F(PlayerProgramTest, TheBuilderRefusesABadDescription)
{
    const std::string description = m_Folder.Write("bad.txt", "file mainData\n  manger TimeManager\n");
    const ProgramRun build = BuildBundle(description);
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.output.find("line 2: unknown keyword 'manger'"), std::string::npos) << build.output;
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "Data/mainData"));
}

// The game's assembly listed right after the engine's stands in the slot the player reserves and
// never loads: the builder says so instead of calling the game's classes no script components.
TEST_F(PlayerProgramTest, TheBuilderNamesTheReservedAssemblySlotAScriptAssemblyStandsIn)
{
    LinkManagedFolder();
    const std::string description =
        m_Folder.Write("slots.txt", "file mainData\n  manager MonoManager\n  assembly TamsoEngine.dll\n"
                                    "  assembly Assembly-CSharp.dll\n  gameobject Ball\n  script Assembly-CSharp.dll BallController\n");
    const ProgramRun build = BuildBundle(description);
    EXPECT_EQ(build.status, 1);
    EXPECT_NE(build.output.find("the assembly Assembly-CSharp.dll stands in slot 1, which the player reserves and never loads"),
              std::string::npos)
        << build.output;
}
}
