#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "Bindings/GameProbeBindings.h"
#include "Classes/Advertising/Advertising.h"
#include "Classes/App/AppLayerServices.h"
#include "Bindings/AllInternalCalls.h"
#include "Classes/App/InternalCalls.h"
#include "Classes/App/TamsoAppController.h"
#include "Platform/Display/ViewController.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/PlayerTestStartup.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Support/CaseTables.h"
#include "Support/ScriptCalls.h"

namespace
{
const int kMostFrames = 3000;
const int kCasesAssembly = MonoManager::kFirstScriptAssembly + 2;
// The advertising clock moves this far per player frame: an advertisement loads in 20 frames and
// shows for 60.
const double kAdSecondsPerFrame = 0.05;

double s_AdNow = 0.0;

class AdClock final : public IAdvertisingClock
{
public:
    double GetRealtime() override { return s_AdNow; }
};

AdClock s_AdClock;

void RegisterCalls()
{
    RegisterAllInternalCalls();
    RegisterGameProbeBindings();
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

class CasesRootController : public ViewController
{
public:
    ViewControllerMethods& GetMethods() const override
    {
        static ViewControllerMethods s_Methods;
        return s_Methods;
    }
};

// The application controller of the cases: its root view controller presents the interstitials.
class CasesAppController : public TamsoAppController
{
public:
    CasesAppController() { m_RootController = TAMSO_NEW_OWNED(CasesRootController, kMemDefault)(); }
};

// The player in this process on the bundle of empty levels, with the preferences in a folder of
// the test's own, on a fourth-generation iPad (a tablet for the interstitials, a phone for the
// banner), with the application layer's plug-in messages, the advertising clients and a root view
// controller.
class GameScriptEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        m_Home.emplace();
        setenv("XDG_DATA_HOME", m_Home->Path().c_str(), 1);
        setenv("TAMSO_DEVICE_MODEL", "iPad3,4", 1);
        InterfaceState::SetIdiom(kUserInterfaceIdiomPad);
        Seams::Set<IAdvertisingClock>(&s_AdClock);
        RunInitializeCallbacks();
        RegisterScriptClasses();
        InstallAudioModule();
        ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_GAME_SCRIPT_CASES_APP, &RegisterCalls));
        Seams::Set<ScreenManager>(new PhoneScreen);
        InstallApplicationLayerServices();
        m_App.emplace();
    }

    void TearDown() override
    {
        m_App.reset();
        UninstallApplicationLayerServices();
    }

private:
    std::optional<TemporaryFolder> m_Home;
    std::optional<CasesAppController> m_App;
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new GameScriptEnvironment);

MonoClass* RunnerClass()
{
    return mono_class_from_name(GetMonoManager().GetScriptImage(kCasesAssembly), "TamsoTests", "GameCaseRunner");
}

// Each table starts in the empty level Boot and runs as a coroutine over frames of the player.
class GameScriptTable : public testing::TestWithParam<TestSupport::CaseTableName>
{
};

TEST_P(GameScriptTable, EveryCaseHoldsOverPlayerFrames)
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
        // As the frame driver does, paused or not.
        s_AdNow += kAdSecondsPerFrame;
        UpdateAdvertising();
        ASSERT_TRUE(PlayerStepFrame());
        // Background loads finish on a thread of their own.
        Thread::Sleep(0.001);
    }
    EXPECT_LT(frame, kMostFrames) << "the table did not finish";
    EXPECT_EQ(TestSupport::CallStaticText(runner, "FailureText"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Game, GameScriptTable,
    testing::Values(TestSupport::CaseTableName{"LevelBuilderCases", "Placement"},
                    TestSupport::CaseTableName{"LevelBuilderCases", "Reading"},
                    TestSupport::CaseTableName{"LevelBuilderCases", "Faults"},
                    TestSupport::CaseTableName{"BallCases", "Lift"}, TestSupport::CaseTableName{"BallCases", "RollingSound"},
                    TestSupport::CaseTableName{"BallCases", "Hole"}, TestSupport::CaseTableName{"BallCases", "Goal"},
                    TestSupport::CaseTableName{"BallCases", "Escape"},
                    TestSupport::CaseTableName{"MenuCases", "LevelCodes"}, TestSupport::CaseTableName{"MenuCases", "Pages"},
                    TestSupport::CaseTableName{"MenuCases", "SceneCodes"}, TestSupport::CaseTableName{"MenuCases", "Click"},
                    TestSupport::CaseTableName{"CoroutineCases", "Enumerators"},
                    TestSupport::CaseTableName{"CoroutineCases", "PanelSlide"},
                    TestSupport::CaseTableName{"CoroutineCases", "Splash"},
                    TestSupport::CaseTableName{"BehaviourCases", "CollectionsInsideInternalCalls"},
                    TestSupport::CaseTableName{"BehaviourCases", "RotationKeeper"},
                    TestSupport::CaseTableName{"BehaviourCases", "QuitOnEscape"},
                    TestSupport::CaseTableName{"BehaviourCases", "TargetFollower"},
                    TestSupport::CaseTableName{"BehaviourCases", "RendererSwitch"},
                    TestSupport::CaseTableName{"AdvertisingCases", "Rotation"},
                    TestSupport::CaseTableName{"AdvertisingCases", "Controllers"},
                    TestSupport::CaseTableName{"AdvertisingCases", "Networks"},
                    TestSupport::CaseTableName{"AdvertisingCases", "PlatformInterstitial"},
                    TestSupport::CaseTableName{"AdvertisingCases", "Generations"},
                    TestSupport::CaseTableName{"AdvertisingCases", "Banner"},
                    TestSupport::CaseTableName{"BallCases", "Forces"},
                    TestSupport::CaseTableName{"Kit2dAtlasCases", "Settings"},
                    TestSupport::CaseTableName{"Kit2dAtlasCases", "Lookup"},
                    TestSupport::CaseTableName{"Kit2dAtlasCases", "Materials"},
                    TestSupport::CaseTableName{"Kit2dAtlasCases", "Variants"},
                    TestSupport::CaseTableName{"Kit2dAtlasCases", "Geometry"},
                    TestSupport::CaseTableName{"Kit2dAtlasCases", "Entry"},
                    TestSupport::CaseTableName{"Kit2dAtlasCases", "VariantLoading"},
                    TestSupport::CaseTableName{"Kit2dCameraCases", "PixelScale"},
                    TestSupport::CaseTableName{"Kit2dCameraCases", "Rules"},
                    TestSupport::CaseTableName{"Kit2dCameraCases", "CurrentCamera"},
                    TestSupport::CaseTableName{"Kit2dCameraCases", "Anchor"},
                    TestSupport::CaseTableName{"Kit2dSpriteCases", "Index"},
                    TestSupport::CaseTableName{"Kit2dSpriteCases", "ScaleAndTint"},
                    TestSupport::CaseTableName{"Kit2dSpriteCases", "Colliders"},
                    TestSupport::CaseTableName{"Kit2dSpriteCases", "Plain"},
                    TestSupport::CaseTableName{"Kit2dAnimationCases", "Library"},
                    TestSupport::CaseTableName{"Kit2dAnimationCases", "Stepping"},
                    TestSupport::CaseTableName{"Kit2dAnimationCases", "Control"},
                    TestSupport::CaseTableName{"Kit2dAnimationCases", "AnimatedSprite"},
                    TestSupport::CaseTableName{"Kit2dTextCases", "Font"},
                    TestSupport::CaseTableName{"Kit2dTextCases", "Layout"},
                    TestSupport::CaseTableName{"Kit2dTextCases", "Label"},
                    TestSupport::CaseTableName{"Kit2dPanelCases", "NineSlice"},
                    TestSupport::CaseTableName{"Kit2dPanelCases", "Cropped"},
                    TestSupport::CaseTableName{"Kit2dPanelCases", "Repeat"},
                    TestSupport::CaseTableName{"Kit2dUICases", "Clock"},
                    TestSupport::CaseTableName{"Kit2dUICases", "Items"},
                    TestSupport::CaseTableName{"Kit2dUICases", "Router"},
                    TestSupport::CaseTableName{"Kit2dUICases", "Visuals"},
                    TestSupport::CaseTableName{"Kit2dUICases", "Sounds"},
                    TestSupport::CaseTableName{"Kit2dControlCases", "SpriteButton"},
                    TestSupport::CaseTableName{"Kit2dControlCases", "ScrollbarAndFillBar"},
                    TestSupport::CaseTableName{"Kit2dControlCases", "ScrollableArea"},
                    TestSupport::CaseTableName{"Kit2dControlCases", "ScrollableAreaEnds"},
                    TestSupport::CaseTableName{"Kit2dMenuCases", "Router"},
                    TestSupport::CaseTableName{"Kit2dMenuCases", "Sounds"},
                    TestSupport::CaseTableName{"Kit2dMenuCases", "ButtonSounds"},
                    TestSupport::CaseTableName{"Kit2dFormCases", "Toggles"},
                    TestSupport::CaseTableName{"Kit2dFormCases", "TextInput"},
                    TestSupport::CaseTableName{"Kit2dFormCases", "ChoiceBox"},
                    TestSupport::CaseTableName{"Kit2dFormCases", "ClipMask"},
                    TestSupport::CaseTableName{"Kit2dTileMapCases", "ColorGrid"},
                    TestSupport::CaseTableName{"Kit2dTileDataCases", "Layers"},
                    TestSupport::CaseTableName{"Kit2dTileDataCases", "Refresh"},
                    TestSupport::CaseTableName{"Kit2dTileDataCases", "Wake"},
                    TestSupport::CaseTableName{"Kit2dTileSceneCases", "Objects"},
                    TestSupport::CaseTableName{"Kit2dTileSceneCases", "Prefabs"},
                    TestSupport::CaseTableName{"Kit2dTileBakerCases", "RenderMesh"},
                    TestSupport::CaseTableName{"Kit2dTileBakerCases", "Tint"},
                    TestSupport::CaseTableName{"Kit2dTileBakerCases", "Weld"},
                    TestSupport::CaseTableName{"Kit2dTileQueryCases", "Square"},
                    TestSupport::CaseTableName{"Kit2dTileQueryCases", "Staggered"},
                    TestSupport::CaseTableName{"Kit2dBatchingCases", "Record"},
                    TestSupport::CaseTableName{"Kit2dRuntimeAtlasCases", "Scale"},
                    TestSupport::CaseTableName{"Kit2dRuntimeAtlasCases", "Sheets"},
                    TestSupport::CaseTableName{"Kit2dBatchRootCases", "Runs"},
                    TestSupport::CaseTableName{"Kit2dBatchRootCases", "Rebuilds"},
                    TestSupport::CaseTableName{"Kit2dBatchRootCases", "Colliders"},
                    TestSupport::CaseTableName{"Kit2dBatchRootCases", "Upgrade"},
                    TestSupport::CaseTableName{"Kit2dBatchRootCases", "Faults"},
                    TestSupport::CaseTableName{"Kit2dDemoCases", "WindowSwitcher"},
                    TestSupport::CaseTableName{"Kit2dDemoCases", "AnimationPanel"},
                    TestSupport::CaseTableName{"Kit2dDemoCases", "Spinner"},
                    TestSupport::CaseTableName{"Kit2dSourceCases", "Records"}),
    TestSupport::CaseTableTestName);
}
