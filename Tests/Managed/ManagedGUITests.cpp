/*
 * Runs the managed GUI case tables inside the embedded scripting runtime, without a graphics
 * device. The environment builds what the GUI needs once: runtime, managers, screen, built-in
 * resources and scripts. Each table then starts from ResetGUIProbeState and publishes its own log
 * to the probe. Most tables are rows of one parameterized suite; the table of forged records has a
 * fixture of its own, because it is skipped in builds that do not check addresses, and a field
 * renaming is tested without any fixture.
 */
#include <gtest/gtest.h>

#include "Bindings/AppLayerBindings.h"
#include "Bindings/EngineBindings.h"
#include "Bindings/GUIProbeBindings.h"
#include "GUIProbeBodies.h"
#include "LogCapture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/TextureClassRegistration.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/BuiltinResourceFunction.h"
#include "Support/CaseTables.h"
#include "Support/ScriptingStartup.h"

namespace
{
// The screen size the cases see; expected positions that depend on the screen rest on these two
// values, so changing them can break cases.
constexpr float kScreenWidth = 1024.0F;
constexpr float kScreenHeight = 768.0F;
// Wraps the probe's lookup function as a resource source. It is static because the seam keeps its
// address for as long as the tests run.
BuiltinResourceFunction s_GUIProbeBuiltins(&GetGUIProbeBuiltinResource);

void RegisterGUICalls()
{
    // The engine's calls, the application layer's for the keyboard and authorization, and the
    // probe's own. A managed case that calls into a set not registered here would find no native
    // half.
    RegisterEngineBindings();
    RegisterAppLayerBindings();
    RegisterGUIProbeBindings();
}

// The input and time managers, the font with its glyph texture and material, and the meshes
// text layouts fill.
void SupplyGUIClasses()
{
    // MakeGUIProbeServices produces an input manager, a time manager, a font, a texture and a
    // material by class id. Each needs its registration here, so a new kind of object produced
    // there also needs a line in this list.
    RegisterInputManagerClass();
    RegisterTimeManagerClass();
    RegisterFontClass();
    Tamso::RegisterMaterialClass();
    RegisterMeshClass();
    RegisterTextureAndLightmapClasses();
}

// The scripting runtime with the GUI manager, a 1024 x 768 screen, input and time managers, the
// application's keyboard, and the tests' skin and the free sans face as the built-in skin and
// font. Nothing is drawn: there is no graphics device.
class ManagedGUIEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Comes before everything else in the set-up: the objects below are made from classes
        // supplied through this call, and the script classes are looked up in the assemblies it
        // loads.
        TestSupport::StartScripting({&RegisterGUICalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedGUITests.dll", &SupplyGUIClasses});
        // Makes the font before the built-in lookup is installed below, so that the first request
        // for it already has an answer.
        MakeGUIProbeServices();
        // Installed before the size is set, since the next line reaches the manager through its
        // getter. Nothing in these tests deletes it; it serves until the process ends.
        Seams::Set<ScreenManager>(TAMSO_NEW(ScreenManager, kMemManager)());
        GetScreenManager().SetScreenSize(kScreenWidth, kScreenHeight);
        // From here on a built-in skin or font request goes to the probe. The skin is null until a
        // case supplies one, while the font is ready.
        Seams::Set<IBuiltinResources>(&s_GUIProbeBuiltins);
        // Started after the managers, screen and resources it can draw on. The manager made here
        // is replaced before the first table, as ResetGUIProbeState cleans it up and starts
        // another.
        InitGUIManager();
        // Skins are scriptable objects: their script is the engine's GUISkin class.
        MonoScript::CreateForClass(FindScriptingBindingClass("TamsoEngine", "GUISkin"));
        // The player finds the authorization dialog's script among the built-in resources.
        MonoScript::CreateForClass(FindScriptingBindingClass("TamsoEngine", "UserAuthorizationDialog"));
    }
};

// Adding the environment while statics are initialized puts its set-up ahead of all tests. The
// pointer is not used again; googletest owns the object.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedGUIEnvironment);

// Each table runs with a fresh GUI state and its own log.
class ManagedGUITableRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what an earlier table left behind, such as a hot control, an open keyboard or a
        // composition string. Resetting before the table rather than after it means that a table
        // that failed halfway does not disturb the next.
        ResetGUIProbeState();
        RunningGUITableLog() = &m_Log;
    }
    // The log is a member of the fixture and dies with it, so the probe must let go of it here.
    // GUILoggedText gives an empty string from then on.
    void TearDown() override { RunningGUITableLog() = nullptr; }

private:
    LogCapture m_Log;
};

// Adds the parameter to the common fixture through WithParamInterface instead of deriving from
// TestWithParam. That leaves ManagedGUITableRun free of parameters, so a plain TEST_F can share
// its set-up and log.
class ManagedGUITable : public ManagedGUITableRun, public testing::WithParamInterface<TestSupport::CaseTableName>
{
};

// A table of its own, outside the list of tables.
class ManagedGUIRecords : public ManagedGUITableRun
{
};

TEST_P(ManagedGUITable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    // The parameter names the managed class and the table within it. All cases of one table run
    // within this one test, on the same GUI state, so a case can see what the case before it left.
    TestSupport::ExpectEveryCaseHolds(GetParam());
}

// A row pairs a case class with one of its tables, and a table without a row does not run. Test
// names within a suite must be unique, and table names alone are not: Skin appears under both
// GUIStateCases and UserAuthorizationDialogCases, so the class has to be part of what tells two
// rows apart.
INSTANTIATE_TEST_SUITE_P(
    GUI, ManagedGUITable,
    testing::Values(TestSupport::CaseTableName{"GUITypeCases", "StatesAndOffsets"},
                    TestSupport::CaseTableName{"GUITypeCases", "Styles"},
                    TestSupport::CaseTableName{"GUITypeCases", "Contents"},
                    TestSupport::CaseTableName{"GUITypeCases", "Skins"},
                    TestSupport::CaseTableName{"GUITypeCases", "SkinFonts"},
                    TestSupport::CaseTableName{"GUITypeCases", "CursorBlink"},
                    TestSupport::CaseTableName{"GUITypeCases", "Events"},
                    TestSupport::CaseTableName{"GUITypeCases", "Measuring"},
                    TestSupport::CaseTableName{"GUIUtilityCases", "Clip"},
                    TestSupport::CaseTableName{"GUIUtilityCases", "Conversions"},
                    TestSupport::CaseTableName{"GUIUtilityCases", "Utility"},
                    TestSupport::CaseTableName{"GUIUtilityCases", "NativeCalls"},
                    TestSupport::CaseTableName{"GUIUtilityCases", "DrawTextureRecord"},
                    TestSupport::CaseTableName{"GUIUtilityCases", "ControlIDs"},
                    TestSupport::CaseTableName{"ControlStateCacheCases", "StateObjects"},
                    TestSupport::CaseTableName{"ControlStateCacheCases", "FieldAttributes"},
                    TestSupport::CaseTableName{"GUIStateCases", "StaticState"},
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
                    TestSupport::CaseTableName{"GUILayoutCases", "ScrollIntoView"},
                    TestSupport::CaseTableName{"GUITextFieldCases", "Keyboard"},
                    TestSupport::CaseTableName{"GUITextFieldCases", "SecondField"},
                    TestSupport::CaseTableName{"GUITextFieldCases", "Overloads"},
                    TestSupport::CaseTableName{"GUITextFieldCases", "PasswordField"},
                    TestSupport::CaseTableName{"TextEditorCases", "Words"},
                    TestSupport::CaseTableName{"TextEditorCases", "Moves"},
                    TestSupport::CaseTableName{"TextEditorCases", "Edits"},
                    TestSupport::CaseTableName{"TextEditorCases", "Focus"},
                    TestSupport::CaseTableName{"TextEditorCases", "Scroll"},
                    TestSupport::CaseTableName{"TextEditorCases", "KeyBindings"},
                    TestSupport::CaseTableName{"GUIScrollViewCases", "Bars"},
                    TestSupport::CaseTableName{"GUIScrollViewCases", "LayoutEvent"},
                    TestSupport::CaseTableName{"GUIScrollViewCases", "Wheel"},
                    TestSupport::CaseTableName{"GUIScrollViewCases", "Requests"},
                    TestSupport::CaseTableName{"GUIWindowCases", "Runner"},
                    TestSupport::CaseTableName{"GUIWindowCases", "Brackets"},
                    TestSupport::CaseTableName{"GUIWindowCases", "Moving"},
                    TestSupport::CaseTableName{"GUIWindowCases", "Dragging"},
                    TestSupport::CaseTableName{"GUIWindowCases", "TextureRects"},
                    TestSupport::CaseTableName{"GUILayoutFrontCases", "TextFields"},
                    TestSupport::CaseTableName{"GUILayoutFrontCases", "Composition"},
                    TestSupport::CaseTableName{"GUILayoutFrontCases", "Toolbar"},
                    TestSupport::CaseTableName{"GUILayoutFrontCases", "FlexibleSpace"},
                    TestSupport::CaseTableName{"GUILayoutFrontCases", "GroupBoxes"},
                    TestSupport::CaseTableName{"GUILayoutFrontCases", "ForcedScrollBar"},
                    TestSupport::CaseTableName{"GUILayoutFrontCases", "Areas"},
                    TestSupport::CaseTableName{"UserAuthorizationDialogCases", "Placement"},
                    TestSupport::CaseTableName{"UserAuthorizationDialogCases", "Buttons"},
                    TestSupport::CaseTableName{"UserAuthorizationDialogCases", "Skin"}),
    &TestSupport::CaseTableTestName);

// Record addresses forged through reflection are refused where the engine checks them: the
// debug builds and the sanitizer trees. Release builds trust them, as only the game's own scripts
// can write them.
TEST_F(ManagedGUIRecords, AForgedRecordAddressRaisesOnEveryKindOfRecord)
{
    // The skip leaves the test body at once, so the forged addresses are never used in a build
    // that would follow them. The test is then reported as skipped, not as passed.
    if (!kCheckLiveRecords)
        GTEST_SKIP() << "this build does not check record addresses";
    // Runs through the same helper as the parameterized tables, but is named here directly so that
    // the check above can guard it.
    TestSupport::ExpectEveryCaseHolds(TestSupport::CaseTableName{"ForgedRecordCases", "EveryKind"});
}

// Stored skins are read field by field in the class's order, so no key is read; the former key of
// the custom styles is registered all the same, for the readers that go by key.
TEST(ManagedGUISkin, TheFormerKeyOfTheCustomStylesNamesTheSameField)
{
    // Needs no GUI state or log, hence a plain TEST without the fixture. It asks only whether the
    // renaming is registered for the class and reads no stored skin.
    EXPECT_TRUE(IsFieldRenaming("GUISkin", "customStyles", "m_CustomStyles"));
}
}
