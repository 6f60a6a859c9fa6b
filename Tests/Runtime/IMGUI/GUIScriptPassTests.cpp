/*
 * Runs managed OnGUI methods and window functions through the GUI manager and the embedded Mono
 * runtime, then compares the text they trace. A repaint gives a script with automatic layout two
 * passes, so its text is expected twice. Managed windows are declared by a native script, which
 * holds the managed function through a GC handle. Tests that declare one must call ReleaseFunction
 * at the end.
 */
#include <gtest/gtest.h>

#include "../Mono/ScriptComponents/ScriptComponentEnvironment.h"
#include "../Mono/ScriptComponents/ScriptComponentFixture.h"
#include "GUIScriptFixture.h"
#include "Bindings/EngineBindings.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Managed OnGUI scripts run by the GUI manager through the embedded runtime, between the
// managed GUI utility's begin and end.
class GUIScriptPassTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        // SetUp runs for each test, but the function-local static registers the calls just once
        // per process.
        static const bool s_Registered = RegisterGUICalls();
        ASSERT_TRUE(s_Registered);
        // The manager and the screen are in place before the base set-up; TearDown undoes this in
        // the opposite order.
        InitGUIManager();
        m_Screen.SetScreenSize(320.0F, 480.0F);
        Seams::Set<ScreenManager>(&m_Screen);
        ScriptComponentTest::SetUp();
    }
    void TearDown() override
    {
        // These scripts are created here and not by the base fixture, so it would not free them.
        for (NativeGUIScript* script : m_NativeScripts)
            DestroyAndDeleteObject(script);
        ScriptComponentTest::TearDown();
        Seams::Set<ScreenManager>(nullptr);
        CleanupGUIManager();
    }

    MonoBehaviour& Add(const char* className)
    {
        MonoBehaviour* const script = AddScript(MakeGameObject(className), className);
        EXPECT_NE(script, nullptr);
        return *script;
    }
    // A native script that declares window 4 with the managed window function during layout.
    void DeclareManagedWindow(const char* factory)
    {
        MonoMethod* const method = mono_class_get_method_from_name(ScriptTest::ScriptClass("WindowFunctions"), factory, 0);
        // The native side keeps only this handle, so it is what stops the collector from freeing
        // the function between passes; true also pins it. A second call would overwrite the
        // handle, so a test declares one window function at most.
        m_Function = mono_gchandle_new(mono_runtime_invoke(method, nullptr, nullptr, nullptr), true);
        NativeGUIScript* const script = TAMSO_NEW(NativeGUIScript, kMemBaseObject)("declaring");
        script->AssignNewInstanceID();
        script->onGUI = [this](GUIState& state, NativeGUIScript&) {
            if (state.GetEvent().type != kGUILayout)
                return;
            GUIWindowDef def;
            def.id = 4;
            def.rect = Rectf(0.0F, 0.0F, 30.0F, 30.0F);
            def.function = reinterpret_cast<ScriptingObjectPtr>(mono_gchandle_get_target(m_Function));
            GUIWindowState::DoWindow(state, def);
        };
        GetGUIManager().AddGUIScript(script->GetGUINode());
        m_NativeScripts.push_back(script);
    }
    void ReleaseFunction() { mono_gchandle_free(m_Function); }
    static ScriptingObjectPtr Content(const char* factory)
    {
        MonoMethod* const method = mono_class_get_method_from_name(ScriptTest::ScriptClass("Contents"), factory, 0);
        // No handle protects the returned object, so the tests pass it straight on to the native
        // call.
        return reinterpret_cast<ScriptingObjectPtr>(mono_runtime_invoke(method, nullptr, nullptr, nullptr));
    }
    static std::u16string Units(const UTF16String& text) { return std::u16string(text.GetText(), text.GetLength()); }

private:
    // The calls of the managed GUI and the screen its layout reads, beside the script components'
    // calls the environment registers.
    static bool RegisterGUICalls()
    {
        RegisterScriptingBindingGroup(kObjectBindings);
        RegisterScriptingBindingGroup(kGUIBindings);
        RegisterScriptingBindingGroup(kScreenBindings);
        return true;
    }

    // Automatic layout places a script's root within the screen.
    ScreenManager m_Screen;
    std::vector<NativeGUIScript*> m_NativeScripts;
    uint32_t m_Function = 0;
};
}

// PlainGUI goes first although it was added second, and has a single pass because it does without
// layout. The Lifecycle script does not join the manager's list at all.
TEST_F(GUIScriptPassTest, ScriptsWithOnGUIJoinTheManagerAndSeeTheMasterEventAsCurrent)
{
    Add("LayoutGUI");
    Add("PlainGUI");
    GetGUIManager().Repaint();
    EXPECT_EQ(TakeTrace(), "Plain;Layout True;Layout True;");
    MonoBehaviour& other = Add("Lifecycle");
    EXPECT_FALSE(other.GetGUINode().IsInList());
}

// Both scripts have the same depth, so layout runs in the order added and repaint in reverse,
// which puts Exiting first and last. Its second entry shows that leaving the layout pass early
// does not cost it the repaint.
TEST_F(GUIScriptPassTest, AnExitSignalEndsOnePassQuietlyAndTheOthersGoOn)
{
    Add("ExitingGUI");
    Add("LayoutGUI");
    LoggedEntries entries;
    GetGUIManager().Repaint();
    EXPECT_EQ(TakeTrace(), "Exiting;Layout True;Layout True;Exiting;");
    EXPECT_TRUE(entries.Entries().empty());
}

TEST_F(GUIScriptPassTest, AnyOtherExceptionIsLoggedForItsPass)
{
    MonoBehaviour& failing = Add("FailingGUI");
    Add("LayoutGUI");
    LoggedEntries entries;
    GetGUIManager().Repaint();
    EXPECT_EQ(TakeTrace(), "Failing;Layout True;Layout True;Failing;");
    const std::vector<LoggedEntry> logged = entries.Matching("gui pass failed");
    // One entry for the layout pass and one for the repaint, since the failure in the first does
    // not cancel the second.
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].instanceID, failing.GetInstanceID());
    // The exception cuts the pass short, yet no complaint about GUIClips may follow.
    EXPECT_FALSE(entries.Contains("GUIClips"));
}

TEST_F(GUIScriptPassTest, AWindowRunsItsManagedFunctionInTheLayoutAndTheEvent)
{
    DeclareManagedWindow("Tracing");
    GetGUIManager().Repaint();
    EXPECT_EQ(TakeTrace(), "Window 4;Window 4;");
    // The handles live only through the event that declared the window.
    EXPECT_EQ(GetGUIManager().GetKeyboardState().windows->FindWindow(4)->function, 0u);
    ReleaseFunction();
}

TEST_F(GUIScriptPassTest, AnExitSignalInAWindowFunctionIsNotLogged)
{
    DeclareManagedWindow("Exiting");
    LoggedEntries entries;
    GetGUIManager().Repaint();
    // The function is entered in both passes, so the exit in layout does not drop the window from
    // the event.
    EXPECT_EQ(TakeTrace(), "Exiting window 4;Exiting window 4;");
    EXPECT_TRUE(entries.Entries().empty());
    ReleaseFunction();
}

TEST_F(GUIScriptPassTest, AManagedContentFillsTheSharedNativeContent)
{
    GUIContent& content = GetTempGUIContentFromScripting(Content("TextAndTooltip"));
    EXPECT_EQ(Units(content.text), u"Play");
    EXPECT_EQ(Units(content.tooltip), u"Starts the game");
    EXPECT_EQ(content.image, 0);
    // The same native object is filled again, so the first content's values had to be checked
    // before this call. Empty text here proves that "Play" is not left over.
    GUIContent& none = GetTempGUIContentFromScripting(Content("None"));
    EXPECT_EQ(&none, &content);
    EXPECT_EQ(none.text.GetLength(), 0);
    EXPECT_EQ(none.tooltip.GetLength(), 0);
}
