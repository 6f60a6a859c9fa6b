/*
 * Checks how the scripting runtime starts, decides which assemblies belong to the platform, and
 * shuts down. The runtime starts once per process, so tests of start, failure and shut-down run a
 * separate probe program and judge its exit status and printed text. The others call into the
 * runtime that already runs in the test process, or test plain functions that need none.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "LogCapture.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/RuntimeThreadJoins.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "ScriptingTestEnvironment.h"

namespace
{
struct ProbeResult
{
    // The probe's exit code, or -1 when it could not be started or did not exit normally.
    int status;
    std::string output;
};

// Runs the probe through the shell, with standard error joined to its output. The arguments are
// pasted in as they are, so callers put quotes around paths that may contain spaces. An
// environment text such as NAME=1 stands before the program and applies to that one command.
ProbeResult RunStartupProbe(const std::string& arguments, const std::string& environment = "")
{
    ProbeResult result{-1, ""};
    FILE* pipe = popen((environment + " " + TAMSO_STARTUP_PROBE + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[512];
    // A line longer than 511 characters arrives in pieces; appending them unchanged joins it
    // again.
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        result.output += buffer;
    // Waits for the probe to end and returns a wait status, not the exit code. On Linux an exit
    // with 1 arrives as 256 and has to be unpacked; an end by signal has no exit code and becomes
    // -1.
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TEST(ScriptingRuntimeStartup, PrintsPathsAndFallsBackFromTheOldRuntimeVersion)
{
    const std::string libraries = ScriptingTest::ClassLibraryFolder();
    // The first argument is the configuration folder and the rest are search paths; here one
    // folder serves as both.
    const ProbeResult result = RunStartupProbe("'" + libraries + "' '" + libraries + "'");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("Mono path[0] = '" + libraries + "'\n"), std::string::npos);
    // One search path was passed, so a second numbered line would mean that it was split or
    // repeated.
    EXPECT_EQ(result.output.find("Mono path[1]"), std::string::npos);
    EXPECT_NE(result.output.find("Mono config path = '" + libraries + "'\n"), std::string::npos);
    EXPECT_NE(result.output.find("v2.0.50727"), std::string::npos);
    EXPECT_NE(result.output.find("Using default runtime: v4.0.30319"), std::string::npos);
    EXPECT_NE(result.output.find("runtime running\n"), std::string::npos);
    EXPECT_NE(result.output.find("runtime shut down: yes\n"), std::string::npos);
    EXPECT_NE(result.output.find("finalizer calls closed: yes\n"), std::string::npos);
}

TEST(ScriptingRuntimeStartup, TheCleanUpEndsAndJoinsTheFinalizerThreadWithoutWaitingForItToPark)
{
    const std::string libraries = ScriptingTest::ClassLibraryFolder();
    const ProbeResult result = RunStartupProbe("'" + libraries + "' '" + libraries + "'");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("finalizer thread running: yes\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("finalizer thread ended: yes\n"), std::string::npos) << result.output;
    // This text must be absent: the clean-up is to join the ended thread without going through the
    // runtime's own wait.
    EXPECT_EQ(result.output.find("Waiting on threads to park"), std::string::npos) << result.output;
}

// A thread the runtime made (as for a script's thread) that has ended is joined by the clean-up
// without the wait for it to park, as the finalizer thread is.
TEST(ScriptingRuntimeStartup, TheCleanUpJoinsAnEndedRuntimeThreadWithoutWaitingForItToPark)
{
    const std::string libraries = ScriptingTest::ClassLibraryFolder();
    const ProbeResult result = RunStartupProbe("'" + libraries + "' '" + libraries + "'", "TAMSO_PROBE_RUNTIME_THREAD=1");
    EXPECT_EQ(result.status, 0) << result.output;
    // Checked as well because the missing wait message would prove nothing if the extra thread had
    // never run.
    EXPECT_NE(result.output.find("runtime thread ran: yes\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("finalizer thread ended: yes\n"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Waiting on threads to park"), std::string::npos) << result.output;
}

// The joins mark threads in the runtime's per-thread record only on the release whose record they
// know, and only when the main thread's mark reads as a thread the runtime did not make; any other
// runtime keeps its own wait to park.
TEST(RuntimeThreadJoins, MarkOnlyTheKnownReleaseWhereTheMainThreadReadsAsNotMadeByTheRuntime)
{
    // The marks are passed by address, since a null pointer has a meaning of its own: there is no
    // record for the main thread.
    const int notMade = 0;
    const int made = 1;
    const int other = 0x7f;
    // The first two cases show that the last number and the text in brackets do not matter. The
    // next three keep the release and vary just the mark. The rest keep a good mark and vary the
    // build: "6.80.0" must not pass for 6.8.0 by sharing its first characters, and "6.8" is too
    // short to tell.
    const struct
    {
        const char* build;
        const int* mainMark;
        bool known;
    } cases[] = {
        {"6.8.0.105 (Debian 6.8.0.105+dfsg-3.3+deb12u1 Sat Jun 21 16:33:59 UTC 2025)", &notMade, true},
        {"6.8.0.123 (tarball)", &notMade, true},
        {"6.8.0.105 (Debian 6.8.0.105+dfsg-3.3+deb12u1 Sat Jun 21 16:33:59 UTC 2025)", &made, false},
        {"6.8.0.105 (Debian 6.8.0.105+dfsg-3.3+deb12u1 Sat Jun 21 16:33:59 UTC 2025)", &other, false},
        {"6.8.0.105 (Debian 6.8.0.105+dfsg-3.3+deb12u1 Sat Jun 21 16:33:59 UTC 2025)", nullptr, false},
        {"6.12.0.200 (tarball)", &notMade, false},
        {"6.80.0", &notMade, false},
        {"5.18.0.240 (Debian 5.18.0.240+dfsg-3)", &notMade, false},
        {"6.8", &notMade, false},
        {"", &notMade, false},
        {nullptr, &notMade, false},
    };
    // Null entries are replaced by words in the failure message, because neither a null text can
    // be printed nor a null mark dereferenced.
    for (const auto& c : cases)
        EXPECT_EQ(RuntimeThreadMarkIsKnown(c.build, c.mainMark), c.known)
            << (c.build != nullptr ? c.build : "(no build text)") << ", main thread's mark "
            << (c.mainMark != nullptr ? std::to_string(*c.mainMark) : "(no record)");
}

// The runtime's clean-up first waits for every thread attached to it to end: with a thread the
// engine has not detached it is left to the end of the process, with an error, and the shut-down
// goes on.
TEST(ScriptingRuntimeStartup, AThreadStillAttachedLeavesTheCleanUpToTheEndOfTheProcess)
{
    const std::string libraries = ScriptingTest::ClassLibraryFolder();
    const ProbeResult result = RunStartupProbe("'" + libraries + "' '" + libraries + "'", "TAMSO_PROBE_ATTACHED_THREAD=1");
    // The exit status is still 0: a clean-up left undone is logged as an error but does not make
    // the shut-down fail.
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("Threads attached to the scripting runtime still run: its clean-up is left to the end of the "
                                 "process"),
              std::string::npos)
        << result.output;
    // The finalizer thread still running shows that the clean-up was really left out, while the
    // line after it shows that the rest of the shut-down was reached.
    EXPECT_NE(result.output.find("finalizer thread ended: no\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("runtime shut down: yes\n"), std::string::npos) << result.output;
}

TEST(ScriptingRuntimeStartup, NumbersEveryPath)
{
    const std::string libraries = ScriptingTest::ClassLibraryFolder();
    const ProbeResult result = RunStartupProbe("/config '" + libraries + "' /second");
    EXPECT_EQ(result.status, 0) << result.output;
    // Searched as one piece of text, so the lines must follow each other directly and in this
    // order. Numbering starts at 0 with the second argument, as the first is the configuration
    // folder.
    EXPECT_NE(result.output.find("Mono path[0] = '" + libraries + "'\nMono path[1] = '/second'\nMono config path = '/config'\n"),
              std::string::npos)
        << result.output;
}

TEST(ScriptingRuntimeStartup, FailsWithoutTheClassLibraries)
{
    const ProbeResult result = RunStartupProbe("/nonexistent /nonexistent/Managed");
    EXPECT_EQ(result.status, 1) << result.output;
    // Matched letter for letter, so this text and the logged message have to change together.
    EXPECT_NE(result.output.find("mono intialization failed"), std::string::npos) << result.output;
}

TEST(ScriptingRuntimeStartup, JoinsSearchPathsWithOneColon)
{
    EXPECT_EQ(JoinAssemblySearchPaths({"/data/Managed"}), "/data/Managed");
    EXPECT_EQ(JoinAssemblySearchPaths({"a", "b"}), "a:b");
    // An empty path keeps its place in the list and leaves two colons side by side.
    EXPECT_EQ(JoinAssemblySearchPaths({"a", "", "c"}), "a::c");
}

TEST(ScriptingRuntimeStartup, RunsWithFloatArithmeticInDoubleRoundedOnStore)
{
    MonoClass* probe = ScriptingTest::TestClass("FloatProbe");
    ASSERT_NE(probe, nullptr);
    // This is 2 to the power 24, above which neighbouring floats lie 2 apart. Adding 1 gives
    // 16777217, which a double holds exactly but a float rounds back to 16777216.
    float big = 16777216.0f;
    float one = 1.0f;
    void* arguments[] = {&big, &one};
    MonoObject* exception = nullptr;
    MonoObject* evaluated = mono_runtime_invoke(mono_class_get_method_from_name(probe, "SumThenSubtract", 2), nullptr, arguments, &exception);
    // Has to stop the test here: after an exception there is no result to unbox.
    ASSERT_EQ(exception, nullptr);
    // The sum stayed in double, so taking 16777216 away leaves 1.
    EXPECT_EQ(*static_cast<float*>(mono_object_unbox(evaluated)), 1.0f);
    MonoObject* stored = mono_runtime_invoke(mono_class_get_method_from_name(probe, "StoreThenSubtract", 2), nullptr, arguments, &exception);
    ASSERT_EQ(exception, nullptr);
    // Storing the sum in a float lost the added 1, so the difference is 0.
    EXPECT_EQ(*static_cast<float*>(mono_object_unbox(stored)), 0.0f);
}

struct PlatformCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* fileName;
    bool expected;
};

class PlatformAssemblyDecision : public testing::TestWithParam<PlatformCase>
{
};

TEST_P(PlatformAssemblyDecision, ComparesTheFolderExactly)
{
    // Two folders, both written with forward slashes, so the cases with backslashes match only if
    // separators are made alike before the comparison.
    AssemblySearchPathList paths;
    paths.emplace_back("/data/Managed");
    paths.emplace_back("C:/Game/Managed");
    EXPECT_EQ(IsAssemblyInSearchPaths(GetParam().fileName, paths), GetParam().expected) << GetParam().fileName;
}

// The folder must equal a search path as a whole. "C:\Game\Managed" matches once its separators
// are turned, but a subfolder, a parent or another letter case does not. With a doubled separator
// one slash stays on the folder, so "/data/Managed/" differs from "/data/Managed".
INSTANTIATE_TEST_SUITE_P(Names, PlatformAssemblyDecision, testing::Values(
    PlatformCase{"UnixFolder", "/data/Managed/System.dll", true},
    PlatformCase{"WindowsFolder", "C:\\Game\\Managed\\System.dll", true},
    PlatformCase{"Subfolder", "C:\\Game/Managed\\Sub\\System.dll", false},
    PlatformCase{"OtherCase", "/data/managed/System.dll", false},
    PlatformCase{"DoubledSeparator", "/data/Managed//System.dll", false},
    PlatformCase{"ParentFolder", "/data/System.dll", false},
    PlatformCase{"NoFolder", "System.dll", false},
    PlatformCase{"Empty", "", false}),
    [](const testing::TestParamInfo<PlatformCase>& info) { return info.param.name; });

TEST(PlatformAssembly, NameWithoutFolderMatchesOnlyAnEmptyPath)
{
    AssemblySearchPathList paths;
    // A bare file name has an empty folder, which equals this empty path. The same name is refused
    // above, where no path in the list is empty.
    paths.emplace_back("");
    EXPECT_TRUE(IsAssemblyInSearchPaths("System.dll", paths));
}

TEST(PlatformAssembly, AnswersForTheRunningRuntimeAndSaysSo)
{
    LogCapture capture;
    const std::string name = ScriptingTest::ManagedFolder() + "/TamsoEngine.dll";
    // True because the running runtime was started with this folder among its search paths; the
    // function takes no list and relies on that start.
    EXPECT_TRUE(IsPlatformAssembly(name.c_str()));
    EXPECT_TRUE(capture.Contains("Platform assembly: " + name + " (this message is harmless)\n"));
    EXPECT_FALSE(IsPlatformAssembly("/elsewhere/Game.dll"));
    EXPECT_TRUE(capture.Contains("Non platform assembly: /elsewhere/Game.dll (this message is harmless)\n"));
}

TEST(ScriptingRuntimeStartup, RefusesASecondStart)
{
    LogCapture capture;
    // The test process already has its runtime, so this call must be refused even with a usable
    // folder, and the checks after it make sure that the refusal left the runtime running.
    EXPECT_FALSE(InitializeMonoRuntime({ScriptingTest::ClassLibraryFolder()}, ScriptingTest::ClassLibraryFolder()));
    EXPECT_TRUE(capture.Contains("The scripting runtime starts once per process"));
    EXPECT_TRUE(IsMonoRuntimeRunning());
}
}
