/*
 * Checks how the command-line queries read an argument list installed through
 * SetCommandLineArguments. Tests install their own list with the fixture's Use and then ask for
 * switches or values by a name without its dash. The installed list is process-wide state, so the
 * fixture empties it after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/CommandLine.h"

namespace
{
class CommandLine : public testing::Test
{
protected:
    void TearDown() override { SetCommandLineArguments(0, nullptr); }

    void Use(std::vector<const char*> arguments)
    {
        // Moved into the member first, because the pointer handed over next is the member's own
        // storage. That storage lives until after TearDown has emptied the list, while the
        // parameter ends with this call.
        m_Arguments = std::move(arguments);
        SetCommandLineArguments(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }

private:
    std::vector<const char*> m_Arguments;
};
}

TEST_F(CommandLine, NonInteractiveSwitchesNeedTheDashAndIgnoreCase)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool interactive;
    };
    const Case cases[] = {
        {{"player"}, true},
        {{"player", "-batchmode"}, false},
        {{"player", "-BatchMode"}, false},
        {{"player", "batchmode"}, true},
        {{"player", "-automated"}, false},
        {{"player", "-AUTOMATED", "x"}, false},
        {{"player", "-batchmodex"}, true},
    };
    for (const Case& test : cases)
    {
        Use(test.arguments);
        EXPECT_EQ(IsInteractiveSession(), test.interactive) << test.arguments.back();
    }
}

TEST_F(CommandLine, ValuesRunToTheNextDashedArgument)
{
    Use({"player", "-logFile", "a", "b", "-x", "c"});
    EXPECT_EQ(GetCommandLineValues("logFile"), (CommandLineValues{"a", "b"}));
    EXPECT_EQ(GetCommandLineValues("LOGFILE"), (CommandLineValues{"a", "b"}));
    EXPECT_EQ(GetFirstCommandLineValue("logFile"), EngineString("a"));
    EXPECT_EQ(GetCommandLineValues("x"), CommandLineValues{"c"});
    EXPECT_TRUE(GetCommandLineValues("missing").empty());
    EXPECT_EQ(GetFirstCommandLineValue("missing"), EngineString());
    EXPECT_TRUE(HasCommandLineSwitch("x"));
    EXPECT_FALSE(HasCommandLineSwitch("a"));
}

TEST_F(CommandLine, OnlyTheFirstOccurrenceCounts)
{
    // The first -data is followed at once by a dashed argument, so its list of values is empty;
    // the second one, which does have a value, is not consulted.
    Use({"player", "-data", "-data", "second"});
    EXPECT_TRUE(GetCommandLineValues("data").empty());
}
