#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "Bindings/CameraProbeBindings.h"
#include "Classes/InternalCalls.h"
#include "CameraProbeBodies.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/LoadSceneOperation.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Support/CaseTables.h"
#include "Support/ScriptCalls.h"

namespace
{
const int kMostFrames = 200;
const int kCasesAssembly = MonoManager::kFirstScriptAssembly;

void RegisterCalls()
{
    RegisterInternalCalls();
    RegisterCameraProbeBindings();
}

// A screen of the phone's size, as the application layer would hand it over.
class PhoneScreen : public ScreenManager
{
public:
    PhoneScreen() { SetScreenSize(640.0f, 1136.0f); }
    int GetSleepTimeout() const override { return m_SleepTimeout; }
    void SetSleepTimeout(int timeout) override { m_SleepTimeout = timeout == -1 ? -1 : 15; }

private:
    int m_SleepTimeout = 15;
};

// The player in this process on the bundle of empty levels, with the preferences in a folder of
// the test's own.
class CameraScriptEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_Home.emplace();
        setenv("XDG_DATA_HOME", m_Home->Path().c_str(), 1);
        RunInitializeCallbacks();
        RegisterScriptClasses();
        SetInternalCallRegistration(&RegisterCalls);
        ASSERT_TRUE(PlayerStartup(TAMSO_CAMERA_SCRIPT_APP));
        SetScreenManager(new PhoneScreen);
    }

private:
    std::optional<TemporaryFolder> m_Home;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new CameraScriptEnvironment);

MonoClass* RunnerClass()
{
    return mono_class_from_name(GetMonoManager().GetScriptImage(kCasesAssembly), "TamsoTests", "CameraCaseRunner");
}

// Each table starts in the empty level Boot and runs as a coroutine over frames of the player; the
// pointer the table set is handed to the input manager before each frame.
class CameraScriptTable : public testing::TestWithParam<TestSupport::CaseTableName>
{
};

TEST_P(CameraScriptTable, EveryCaseHoldsOverPlayerFrames)
{
    PreloadLevelOperation* boot = LoadLevelAsync("Boot", -1, false, true);
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(PlayerStepFrame());
    boot->Release();

    MonoClass* const runner = RunnerClass();
    ASSERT_NE(runner, nullptr);
    MonoDomain* const domain = mono_domain_get();
    TestSupport::CallStatic(runner, "Begin",
                            {mono_string_new(domain, GetParam().className), mono_string_new(domain, GetParam().tableName)});
    int frame = 0;
    for (; frame < kMostFrames; ++frame)
    {
        MonoObject* const finished = TestSupport::CallStatic(runner, "Finished");
        ASSERT_NE(finished, nullptr);
        if (*static_cast<MonoBoolean*>(mono_object_unbox(finished)))
            break;
        ApplyNextPointer();
        ASSERT_TRUE(PlayerStepFrame());
    }
    EXPECT_LT(frame, kMostFrames) << "the table did not finish";
    EXPECT_EQ(TestSupport::CallStaticText(runner, "FailureText"), "");
}

INSTANTIATE_TEST_SUITE_P(
    CameraScript, CameraScriptTable,
    testing::Values(TestSupport::CaseTableName{"MouseEventCases", "Hover"}, TestSupport::CaseTableName{"MouseEventCases", "Click"},
                    TestSupport::CaseTableName{"MouseEventCases", "Drag"}, TestSupport::CaseTableName{"MouseEventCases", "Destroyed"},
                    TestSupport::CaseTableName{"MouseEventCases", "MouseUsed"},
                    TestSupport::CaseTableName{"MouseEventCases", "CameraOrder"},
                    TestSupport::CaseTableName{"MouseEventCases", "Masks"},
                    TestSupport::CaseTableName{"MouseEventCases", "Edges"}),
    TestSupport::CaseTableTestName);
}
