#include <gtest/gtest.h>

#include <algorithm>

#include "BindingChecks.h"
#include "Classes/InternalCalls.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Support/ScriptingStartup.h"

namespace
{
// The player's internal calls over the engine assembly the player ships.
class PlayerScriptingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterInternalCallsAndModulesOfPlayer, TAMSO_TEST_CLASS_LIBRARY_DIR,
                                     TAMSO_TEST_MANAGED_DIR, TAMSO_TEST_DATA_DIR, "BindingSurvey.dll", nullptr});
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PlayerScriptingEnvironment);

std::string Lines(const std::vector<std::string>& messages)
{
    std::string text;
    for (const std::string& message : messages)
        text += message + "\n";
    return text;
}

TEST(BindingNames, ThePlayerRegistersExactlyTheInternalCallsOfTheEngineAssembly)
{
    const std::vector<std::string> declared = BindingChecks::DeclaredEngineInternalCalls();
    ASSERT_FALSE(declared.empty());
    const std::vector<std::string> mismatches = BindingChecks::CompareWithDeclared(GetPlayerBindingGroups(), declared);
    EXPECT_TRUE(mismatches.empty()) << Lines(mismatches);
}

TEST(BindingNames, TheOcclusionCallsCarryTheirScriptNames)
{
    const std::vector<std::string> declared = BindingChecks::DeclaredEngineInternalCalls();
    for (const char* name : {"TamsoEngine.OcclusionArea::INTERNAL_get_center", "TamsoEngine.OcclusionArea::INTERNAL_set_center",
                             "TamsoEngine.OcclusionArea::INTERNAL_get_size", "TamsoEngine.OcclusionArea::INTERNAL_set_size",
                             "TamsoEngine.OcclusionPortal::get_open", "TamsoEngine.OcclusionPortal::set_open"})
        EXPECT_NE(std::find(declared.begin(), declared.end(), name), declared.end()) << name;
}

TEST(BindingNames, ValueStructsOfThePlayersGroupsMatchTheirNativeTypes)
{
    const std::vector<std::string> mismatches = BindingChecks::CheckStructLayouts(GetPlayerBindingGroups());
    EXPECT_TRUE(mismatches.empty()) << Lines(mismatches);
}

// The comparison itself, on a made-up group: every kind of mismatch names its call.
TEST(BindingNames, EachMismatchNamesItsCall)
{
    const ScriptingInternalCall calls[] = {
        {"TamsoEngine.Probe::get_kept", nullptr, ScriptingCallForm::kWrapped},
        {"TamsoEngine.Probe::Undeclared", nullptr, ScriptingCallForm::kWrapped},
        {"TamsoEngine.Probe::get_kept", nullptr, ScriptingCallForm::kUnwrapped},
    };
    const ScriptingBindingGroup group = {"Probe", calls, {}};
    const ScriptingBindingGroup* const groups[] = {&group};
    const std::vector<std::string> messages =
        BindingChecks::CompareWithDeclared(groups, {"TamsoEngine.Probe::get_kept", "TamsoEngine.Probe::Unregistered"});
    const std::string text = Lines(messages);
    EXPECT_EQ(messages.size(), 3U) << text;
    EXPECT_NE(text.find("TamsoEngine.Probe::get_kept is registered by both Probe and Probe"), std::string::npos) << text;
    EXPECT_NE(text.find("TamsoEngine.Probe::Undeclared is registered by Probe but"), std::string::npos) << text;
    EXPECT_NE(text.find("TamsoEngine.Probe::Unregistered is declared as an internal call but"), std::string::npos) << text;
}
}
