#include <gtest/gtest.h>

#include <functional>

#include "LogCapture.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Utilities/Seam.h"
#include "ScriptComponentFixture.h"

namespace
{
class ScriptCalls : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Receiver = AddScript(MakeGameObject("Receiver"), "Receiver");
        ASSERT_NE(m_Receiver, nullptr);
        TakeTrace();
    }

    // The method by name with the SendMessage argument rules.
    void Call(const char* method, MonoObject* argument)
    {
        ScriptingMethod* found = m_Receiver->FindMethod(method);
        ASSERT_NE(found, nullptr) << method;
        m_Receiver->InvokeMethodOrCoroutine(found, AsScripting(argument));
    }

    void Send(MonoBehaviour& receiver, const MessageIdentifier& message, MessageData data)
    {
        SendMessageToObject(receiver, message, data);
    }

    MonoBehaviour* m_Receiver = nullptr;
};

struct ArgumentCase
{
    const char* name;
    const char* method;
    std::function<MonoObject*()> argument;
    const char* trace;
};

class ScriptCallArguments : public ScriptCalls, public testing::WithParamInterface<ArgumentCase>
{
};

TEST_P(ScriptCallArguments, TheArgumentReachesTheParameterConverted)
{
    Call(GetParam().method, GetParam().argument());
    EXPECT_EQ(TakeTrace(), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, ScriptCallArguments,
    testing::Values(ArgumentCase{"IntToFloat", "TakeFloat", [] { return ScriptTest::BoxInt(3); }, "TakeFloat 300;"},
                    ArgumentCase{"FloatToIntTruncated", "TakeInt", [] { return ScriptTest::BoxFloat(2.75f); }, "TakeInt 2;"},
                    ArgumentCase{"FloatToDouble", "TakeDouble", [] { return ScriptTest::BoxFloat(1.5f); }, "TakeDouble 150;"},
                    ArgumentCase{"SameType", "TakeInt", [] { return ScriptTest::BoxInt(-7); }, "TakeInt -7;"},
                    ArgumentCase{"String", "TakeString",
                                 [] { return reinterpret_cast<MonoObject*>(ScriptTest::String("maze")); }, "TakeString maze;"},
                    ArgumentCase{"IgnoredByParameterlessMethod", "NoArguments", [] { return ScriptTest::BoxInt(5); },
                                 "NoArguments;"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST_F(ScriptCalls, AnObjectArgumentMustDeriveFromTheParameterClass)
{
    Call("TakeComponent", AsMono(m_Receiver->GetInstance()));
    EXPECT_EQ(TakeTrace(), "TakeComponent;");
}

TEST_F(ScriptCalls, AnArgumentThatDoesNotConvertGoesThroughInvokeMember)
{
    LoggedEntries entries;
    Call("TakeFloat", reinterpret_cast<MonoObject*>(ScriptTest::String("seven")));
    EXPECT_EQ(TakeTrace(), "");
    const std::vector<LoggedEntry> raised =
        entries.Matching("MissingMethodException: Method 'TamsoTests.Receiver.TakeFloat' not found.");
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised[0].mode, kScriptExceptionMode);
    EXPECT_EQ(raised[0].instanceID, m_Receiver->GetInstanceID());
}

TEST_F(ScriptCalls, AWrongArgumentCountIsRefusedWithTheFailedToCallTexts)
{
    LogCapture capture;
    Call("TakeInt", nullptr);
    EXPECT_TRUE(capture.Contains("Failed to call function TakeInt of class Receiver\n"
                                 "Calling function TakeInt with no parameters but the function requires 1."));
    Call("TakeTwo", ScriptTest::BoxInt(1));
    EXPECT_TRUE(capture.Contains("Failed to call function TakeTwo of class Receiver\n"
                                 "Calling function TakeTwo with 1 parameter but the function requires 2."));
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(ScriptCalls, AnEnumeratorResultStartsACoroutine)
{
    Call("Counted", ScriptTest::BoxInt(4));
    EXPECT_EQ(TakeTrace(), "Counted 4;");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Counted done;");
}

TEST_F(ScriptCalls, AnExceptionIsLoggedWithTheComponent)
{
    LoggedEntries entries;
    Call("Raise", nullptr);
    const std::vector<LoggedEntry> raised = entries.Matching("raised by name");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].instanceID, m_Receiver->GetInstanceID());
}

TEST_F(ScriptCalls, CallByNameFindsParameterlessMethodsOnly)
{
    EXPECT_TRUE(m_Receiver->CallMethodByName("NoArguments"));
    EXPECT_FALSE(m_Receiver->CallMethodByName("TakeInt"));
    EXPECT_FALSE(m_Receiver->CallMethodByName("Missing"));
    EXPECT_EQ(TakeTrace(), "NoArguments;");
}

TEST_F(ScriptCalls, EngineMessagesCarryTheirValues)
{
    Send(*m_Receiver, kOnApplicationPause, MessageData::FromBool(true));
    Send(*m_Receiver, kOnJointBreak, MessageData::FromFloat(12.5f));
    Send(*m_Receiver, kOnApplicationQuit, MessageData());
    EXPECT_EQ(TakeTrace(), "Pause True;Break 1250;Quit;");
}

TEST_F(ScriptCalls, ADisabledScriptGetsOnlyMessagesWithoutTheEnabledOption)
{
    m_Receiver->SetEnabled(false);
    Send(*m_Receiver, kOnBecameVisible, MessageData());
    Send(*m_Receiver, kOnWillRenderObject, MessageData());
    EXPECT_EQ(TakeTrace(), "Visible;");
    m_Receiver->SetEnabled(true);
    Send(*m_Receiver, kOnWillRenderObject, MessageData());
    EXPECT_EQ(TakeTrace(), "WillRender;");
}

TEST_F(ScriptCalls, AMessageHandlerMayBeACoroutine)
{
    Send(*m_Receiver, kOnLevelWasLoaded, MessageData::FromInt(3));
    EXPECT_EQ(TakeTrace(), "Loaded 3;");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Loaded next frame;");
}

TEST_F(ScriptCalls, AManagedMessageArgumentMustFitTheHandler)
{
    MonoBehaviour* hit = AddScript(MakeGameObject("Hit"), "HitReceiver");
    ASSERT_NE(hit, nullptr);
    MessageData data;
    data.type = kMessageParamControllerColliderHit;
    data.scriptingObject = hit->GetInstance();
    LogCapture capture;
    Send(*hit, kOnControllerColliderHit, data);
    EXPECT_TRUE(capture.Contains("OnControllerColliderHit couldn't be called because the expected parameter Receiver doesn't "
                                 "match HitReceiver."));
    EXPECT_EQ(TakeTrace(), "");
    data.scriptingObject = m_Receiver->GetInstance();
    Send(*hit, kOnControllerColliderHit, data);
    EXPECT_EQ(TakeTrace(), "Hit;");
}

// The GUI subsystem's state steps, recorded.
std::vector<std::string> s_GUISteps;
int s_EventType = 0;
ObjectGUIState* const s_State = reinterpret_cast<ObjectGUIState*>(&s_EventType);
ObjectGUIState* const s_Saved = reinterpret_cast<ObjectGUIState*>(&s_GUISteps);

class RecordingGUI final : public IScriptGUI
{
public:
    void AddToGUIList(ListNode<MonoBehaviour>&) override {}
    ObjectGUIState* CreateGUIState() override { return s_State; }
    void DestroyGUIState(ObjectGUIState*) override {}
    ObjectGUIState* BeginGUIPass(ObjectGUIState* state) override
    {
        s_GUISteps.push_back(state == s_State ? "begin" : "begin without state");
        return s_Saved;
    }
    void EndGUIPass(ObjectGUIState* saved) override { s_GUISteps.push_back(saved == s_Saved ? "end" : "end other"); }
    void EndGUIPassThroughException(ObjectGUIState* saved) override
    {
        s_GUISteps.push_back(saved == s_Saved ? "end through exception" : "end other");
    }
    int GetCurrentEventType() const override { return s_EventType; }
};

RecordingGUI s_RecordingGUI;

// The GUI's leaving of a pass, whose internal call belongs to the GUI's own table.
void RecordExitGUI()
{
    s_GUISteps.push_back("exit GUI");
}

class ScriptGUI : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        s_GUISteps.clear();
        s_EventType = 0;
        Seams::Set<IScriptGUI>(&s_RecordingGUI);
        mono_add_internal_call("TamsoEngine.GUIUtility::Internal_ExitGUI", reinterpret_cast<const void*>(&RecordExitGUI));
        m_Script = AddScript(MakeGameObject("Menu"), "GUIScript");
        ASSERT_NE(m_Script, nullptr);
    }
    void TearDown() override
    {
        SetBehaviour(0);
        ScriptComponentTest::TearDown();
        Seams::Set<IScriptGUI>(nullptr);
    }

    static void SetBehaviour(int behaviour) { SetStaticField("GUIScript", "behaviourOfNextCall", &behaviour); }

    static int GUIUtilityField(const char* name)
    {
        MonoClass* klass = mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kEngineAssembly), "TamsoEngine",
                                                "GUIUtility");
        MonoClassField* field = mono_class_get_field_from_name(klass, name);
        int value = 0;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &value);
        return value;
    }

    MonoBehaviour* m_Script = nullptr;
};

TEST_F(ScriptGUI, OnGUIRunsBetweenTheGUIUtilitysBeginAndEnd)
{
    s_EventType = 12;
    EXPECT_TRUE(m_Script->DoGUI(1, 0));
    EXPECT_EQ(TakeTrace(), "OnGUI;");
    EXPECT_EQ(s_GUISteps, (std::vector<std::string>{"begin", "exit GUI", "end"}));
    EXPECT_EQ(GUIUtilityField("s_OriginalID"), m_Script->GetInstanceID());
    s_EventType = 4;
    EXPECT_FALSE(m_Script->DoGUI(1, 0));
}

TEST_F(ScriptGUI, TheGUIsExitSignalEndsThePassQuietly)
{
    SetBehaviour(1);
    s_EventType = 12;
    LoggedEntries entries;
    EXPECT_TRUE(m_Script->DoGUI(1, 0));
    EXPECT_FALSE(entries.Contains("GUIExitException"));
    EXPECT_EQ(s_GUISteps, (std::vector<std::string>{"begin", "exit GUI", "end through exception"}));
}

TEST_F(ScriptGUI, AnyOtherExceptionIsLoggedAndReportsNothingUsed)
{
    SetBehaviour(2);
    s_EventType = 12;
    LoggedEntries entries;
    EXPECT_FALSE(m_Script->DoGUI(1, 0));
    const std::vector<LoggedEntry> raised = entries.Matching("gui failed");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].instanceID, m_Script->GetInstanceID());
}

TEST_F(ScriptGUI, AScriptWithoutOnGUIHasNoPass)
{
    MonoBehaviour* other = AddScript(MakeGameObject("Plain"), "Lifecycle");
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->DoGUI(1, 0));
    EXPECT_TRUE(s_GUISteps.empty());
}
}
