/*
 * Drives a managed case table from a native test: it loads a level, hands the table's names to the
 * runner, then alternates between asking whether the runner is done and stepping one player frame.
 * A second helper filters a binding group by class.
 */
#include "Support/FrameCaseTables.h"

#include <gtest/gtest.h>

#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Support/ScriptCalls.h"

namespace TestSupport
{
void RunFrameCaseTable(MonoClass* runner, const CaseTableName& table, const std::function<void()>& beforeFrame, int mostFrames)
{
    PreloadLevelOperation* boot = LoadLevelAsync("Boot", -1, false, true);
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(PlayerStepFrame());
    boot->Release();

    ASSERT_NE(runner, nullptr);
    MonoDomain* const domain = mono_domain_get();
    // Each ASSERT here returns from this function alone, so the calling test goes on after a fatal
    // failure.
    CallStatic(runner, "Begin", {mono_string_new(domain, table.className), mono_string_new(domain, table.tableName)});
    int frame = 0;
    for (; frame < mostFrames; ++frame)
    {
        MonoObject* const finished = CallStatic(runner, "Finished");
        ASSERT_NE(finished, nullptr);
        if (*static_cast<MonoBoolean*>(mono_object_unbox(finished)))
            break;
        if (beforeFrame)
            beforeFrame();
        ASSERT_TRUE(PlayerStepFrame());
    }
    // The count reaches mostFrames only when no check before a step found the table finished.
    EXPECT_LT(frame, mostFrames) << "the table did not finish";
    EXPECT_EQ(CallStaticText(runner, "FailureText"), "");
}

std::vector<std::string> BindingCallNames(const ScriptingBindingGroup& group, const std::string& className)
{
    std::vector<std::string> names;
    for (const ScriptingInternalCall& call : group.calls)
    {
        const std::string name(call.name);
        // The prefix includes the colons: for class "Input", "Input::GetKey" gives "GetKey", while
        // "InputMap::Get" is skipped.
        if (name.rfind(className + "::", 0) == 0)
            names.push_back(name.substr(className.size() + 2));
    }
    return names;
}
}
