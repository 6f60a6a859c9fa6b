#include <gtest/gtest.h>

#include "Bindings/EngineBindings.h"
#include "Bindings/GUIProbeBindings.h"
#include "GUIProbeBodies.h"
#include "LogCapture.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Text/TextServices.h"
#include "Support/CaseTables.h"
#include "Support/ScriptingStartup.h"

namespace
{
constexpr float kScreenWidth = 1024.0F;
constexpr float kScreenHeight = 768.0F;

void RegisterGUICalls()
{
    RegisterEngineBindings();
    RegisterGUIProbeBindings();
}

// The scripting runtime with the GUI manager, a 1024 x 768 screen and the tests' skin as the
// built-in one. Nothing is drawn: there is no graphics device.
class ManagedGUIEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterGUICalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedGUITests.dll", nullptr});
        SetScreenManager(TAMSO_NEW(ScreenManager, kMemManager)());
        GetScreenManager().SetScreenSize(kScreenWidth, kScreenHeight);
        GetTextServices().getBuiltinResource = &GetGUIProbeBuiltinResource;
        InitGUIManager();
        // Skins are scriptable objects: their script is the engine's GUISkin class.
        MonoScript::CreateForClass(FindScriptingBindingClass("TamsoEngine", "GUISkin"));
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedGUIEnvironment);

// Each table runs with a fresh GUI state and its own log.
class ManagedGUITable : public testing::TestWithParam<TestSupport::CaseTableName>
{
protected:
    void SetUp() override
    {
        ResetGUIProbeState();
        RunningGUITableLog() = &m_Log;
    }
    void TearDown() override { RunningGUITableLog() = nullptr; }

private:
    LogCapture m_Log;
};

TEST_P(ManagedGUITable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    TestSupport::ExpectEveryCaseHolds(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    GUI, ManagedGUITable,
    testing::Values(TestSupport::CaseTableName{"GUIStateCases", "StaticState"},
                    TestSupport::CaseTableName{"GUIStateCases", "Guard"},
                    TestSupport::CaseTableName{"GUIStateCases", "Properties"},
                    TestSupport::CaseTableName{"GUIStateCases", "Skin"},
                    TestSupport::CaseTableName{"GUIControlCases", "Box"},
                    TestSupport::CaseTableName{"GUIControlCases", "RepeatButton"},
                    TestSupport::CaseTableName{"GUIControlCases", "Edges"},
                    TestSupport::CaseTableName{"GUIControlCases", "SharedContent"},
                    TestSupport::CaseTableName{"GUIGridCases", "Spacing"},
                    TestSupport::CaseTableName{"GUIGridCases", "Rectangles"},
                    TestSupport::CaseTableName{"GUIGridCases", "Selection"},
                    TestSupport::CaseTableName{"GUIGridCases", "NoElements"},
                    TestSupport::CaseTableName{"GUIGridCases", "SegmentStyles"},
                    TestSupport::CaseTableName{"GUISliderCases", "Scrollbars"},
                    TestSupport::CaseTableName{"GUISliderCases", "ArrowRepeat"},
                    TestSupport::CaseTableName{"GUISliderCases", "Troughs"},
                    TestSupport::CaseTableName{"GUISliderCases", "Handler"},
                    TestSupport::CaseTableName{"GUISliderCases", "Paging"},
                    TestSupport::CaseTableName{"GUILayoutCases", "Groups"},
                    TestSupport::CaseTableName{"GUILayoutCases", "Distribution"},
                    TestSupport::CaseTableName{"GUILayoutCases", "Protocol"},
                    TestSupport::CaseTableName{"GUILayoutCases", "Windows"},
                    TestSupport::CaseTableName{"GUILayoutCases", "Options"},
                    TestSupport::CaseTableName{"GUILayoutCases", "Entries"},
                    TestSupport::CaseTableName{"GUILayoutCases", "ScrollGroup"},
                    TestSupport::CaseTableName{"GUILayoutCases", "ScrollIntoView"}),
    &TestSupport::CaseTableTestName);
}
