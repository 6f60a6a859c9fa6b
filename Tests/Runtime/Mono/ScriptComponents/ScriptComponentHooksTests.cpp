#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Mono/MonoHandles.h"
#include "Runtime/Mono/ScriptComponentHooks.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "ScriptComponentFixture.h"

namespace
{
// The lists and the audio module of the subsystems above the scripting host, recorded.
List<MonoBehaviour> s_RenderList;
List<MonoBehaviour> s_GUIList;
std::vector<std::string> s_AudioSteps;
int s_Filter = 0;
int s_DSP = 0;

class ScriptComponentHooksTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        s_AudioSteps.clear();
        ScriptComponentHooks hooks = {};
        hooks.addToRenderObjectList = [](ListNode<MonoBehaviour>& node) { s_RenderList.PushBack(node); };
        hooks.addToGUIList = [](ListNode<MonoBehaviour>& node) { s_GUIList.PushBack(node); };
        hooks.createAudioFilter = [](MonoBehaviour&) {
            s_AudioSteps.push_back("create");
            return static_cast<void*>(&s_Filter);
        };
        hooks.destroyAudioFilter = [](void*) { s_AudioSteps.push_back("destroy"); };
        hooks.getAudioFilterDSP = [](void*) { return static_cast<void*>(&s_DSP); };
        hooks.setDSPBypass = [](void*, bool bypass) { s_AudioSteps.push_back(bypass ? "bypass" : "play"); };
        SetScriptComponentHooks(hooks);
    }
    void TearDown() override
    {
        ScriptComponentTest::TearDown();
        SetScriptComponentHooks({});
    }
};

TEST_F(ScriptComponentHooksTest, AScriptJoinsTheListsOfItsMethodsWhileInTheManagers)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Hooked"), "Hooked");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(s_RenderList.Front(), &component->GetRenderNode());
    EXPECT_EQ(s_GUIList.Front(), &component->GetGUINode());

    component->CallOnRenderObject();
    EXPECT_EQ(TakeTrace(), "Start;OnRenderObject;");
    component->SetEnabled(false);
    EXPECT_TRUE(s_RenderList.Empty());
    EXPECT_TRUE(s_GUIList.Empty());
}

TEST_F(ScriptComponentHooksTest, TheAudioFilterPlaysInTheManagersAndIsBypassedOutside)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Hooked"), "Hooked");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetFilterDSP(), &s_DSP);
    component->SetEnabled(false);
    DeleteObject(component);
    EXPECT_EQ(s_AudioSteps, (std::vector<std::string>{"create", "play", "bypass", "destroy"}));

    MonoBehaviour* silent = AddScript(MakeGameObject("Silent"), "Lifecycle");
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->GetOrCreateFilterDSP(), nullptr);
}

TEST_F(ScriptComponentHooksTest, RequiredComponentsComeFromTheScriptsAttributes)
{
    ScriptFor("Receiver");
    Tamso::GameObject& gameObject = MakeGameObject("Needy");
    MonoBehaviour* component = AddScript(gameObject, "NeedsReceiver");
    ASSERT_NE(component, nullptr);
    ScriptingArrayPtr required = component->GetRequiredComponents();
    // One attribute on a class right below MonoBehaviour: its three fields as they are.
    ASSERT_EQ(GetScriptingArraySize(required), 3);
    EXPECT_EQ(GetScriptingObjectTypeClass(GetScriptingArrayObjectElement(required, 0)),
              AsScripting(ScriptTest::ScriptClass("Receiver")));
    EXPECT_EQ(GetScriptingArrayObjectElement(required, 1), nullptr);
    EXPECT_EQ(GetScriptingArrayObjectElement(required, 2), nullptr);
    EXPECT_EQ(GetRequiredComponentsOfScriptClass(AsScripting(ScriptTest::ScriptClass("Lifecycle"))), nullptr);
    // Adding the script brought the required script first.
    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    EXPECT_EQ(static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(1))->GetScriptClassName(), "Receiver");
}
}
