/*
 * Checks how a script component connects to the subsystems above the scripting host, and which
 * components its class requires. SetUp installs recording doubles for the render list, the GUI
 * list and the audio module; the component calls them when it enters or leaves the managers, and
 * the tests read the result from the file-level lists and s_AudioSteps. This state outlives a
 * single test, so the steps are cleared in SetUp, and the lists depend on each component unlinking
 * itself. The doubles have to be installed before a script is added, because joining happens
 * during the add.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Utilities/Seam.h"
#include "ScriptComponentFixture.h"

namespace
{
// The lists and the audio module of the subsystems above the scripting host, recorded. The filter
// and its DSP are tokens: their classes are the audio module's own.
List<MonoBehaviour> s_RenderList;
List<MonoBehaviour> s_GUIList;
std::vector<std::string> s_AudioSteps;
int s_FilterToken = 0;
int s_DSPToken = 0;
// The tokens are two separate ints, so the filter and the DSP have different addresses. The
// doubles compare these pointers and never dereference them.
AudioCustomFilter* const s_Filter = reinterpret_cast<AudioCustomFilter*>(&s_FilterToken);
AudioKit::DSP* const s_DSP = reinterpret_cast<AudioKit::DSP*>(&s_DSPToken);

class RecordingLists final : public IScriptRenderObjectList, public IScriptGUI
{
public:
    void AddToRenderObjectList(ListNode<MonoBehaviour>& node) override { s_RenderList.PushBack(node); }
    void AddToGUIList(ListNode<MonoBehaviour>& node) override { s_GUIList.PushBack(node); }
    // The GUI pass methods are inert, since the tests look only at membership in the GUI list.
    ObjectGUIState* CreateGUIState() override { return nullptr; }
    void DestroyGUIState(ObjectGUIState*) override {}
    ObjectGUIState* BeginGUIPass(ObjectGUIState*) override { return nullptr; }
    void EndGUIPass(ObjectGUIState*) override {}
    void EndGUIPassThroughException(ObjectGUIState*) override {}
    int GetCurrentEventType() const override { return 0; }
};

// Create, bypass, play and destroy leave a step. A foreign filter or DSP pointer leaves none, or
// gets null back, so a mixed-up handle shows as a missing step or a null DSP.
class RecordingAudio final : public IAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void OnLevelLoad() override {}
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, AudioKit::SoundType) override { return nullptr; }
    AudioClip* CreateAudioClipOGGFromWWW(WWW&) override { return nullptr; }
    bool IsFormatSupportedByPlatform(const char*) override { return false; }
    // Records nothing, so fetching a DSP does not disturb the expected sequence in s_AudioSteps.
    AudioKit::DSP* GetOrCreateDSPFromCustomFilter(AudioCustomFilter* filter) override { return filter == s_Filter ? s_DSP : nullptr; }
    AudioCustomFilter* CreateAudioCustomFilter(MonoBehaviour&) override
    {
        s_AudioSteps.push_back("create");
        return s_Filter;
    }
    AudioKit::DSP* GetDSPFromAudioCustomFilter(AudioCustomFilter* filter) override { return filter == s_Filter ? s_DSP : nullptr; }
    void SetBypassOnDSP(AudioKit::DSP* dsp, bool bypass) override
    {
        if (dsp == s_DSP)
            s_AudioSteps.push_back(bypass ? "bypass" : "play");
    }
    void AwakeFromLoadAudioManager(AwakeFromLoadMode) override {}
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override
    {
        if (filter == s_Filter)
            s_AudioSteps.push_back("destroy");
    }
};

RecordingLists s_Lists;
RecordingAudio s_Audio;

class ScriptComponentHooksTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        s_AudioSteps.clear();
        Seams::Set<IScriptRenderObjectList>(&s_Lists);
        Seams::Set<IScriptGUI>(&s_Lists);
        Seams::Set<IAudio>(&s_Audio);
    }
    void TearDown() override
    {
        // The base class deletes the scene objects, and components still in the managers leave
        // them at that point. The doubles therefore stay installed until it has finished.
        ScriptComponentTest::TearDown();
        Seams::Set<IScriptRenderObjectList>(nullptr);
        Seams::Set<IScriptGUI>(nullptr);
        Seams::Set<IAudio>(nullptr);
    }
};

TEST_F(ScriptComponentHooksTest, AScriptJoinsTheListsOfItsMethodsWhileInTheManagers)
{
    MonoBehaviour* component = AddScript(MakeGameObject("Hooked"), "Hooked");
    ASSERT_NE(component, nullptr);
    // The list links the node inside the component, so membership is checked by address.
    EXPECT_EQ(s_RenderList.Front(), &component->GetRenderNode());
    EXPECT_EQ(s_GUIList.Front(), &component->GetGUINode());

    // No frame has run yet, so Start is still pending. The render callback brings it forward,
    // which is why the trace has Start before OnRenderObject.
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
    EXPECT_EQ(component->GetFilterDSP(), s_DSP);
    // Adding gave "create" and "play", and disabling gives "bypass". The component is then already
    // out of the managers, so deleting it adds just "destroy" and no second "bypass".
    component->SetEnabled(false);
    DeleteObject(component);
    EXPECT_EQ(s_AudioSteps, (std::vector<std::string>{"create", "play", "bypass", "destroy"}));

    MonoBehaviour* silent = AddScript(MakeGameObject("Silent"), "Lifecycle");
    ASSERT_NE(silent, nullptr);
    // The double returns s_DSP for s_Filter, so null here means that no filter was made for this
    // script, even by the getter that may create one.
    EXPECT_EQ(silent->GetOrCreateFilterDSP(), nullptr);
}

TEST_F(ScriptComponentHooksTest, RequiredComponentsComeFromTheScriptsAttributes)
{
    // Makes the Receiver asset before the script that requires it is added, since that add has to
    // attach a Receiver on its own.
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
    // A class without the attribute yields a null array, not an empty one.
    EXPECT_EQ(GetRequiredComponentsOfScriptClass(AsScripting(ScriptTest::ScriptClass("Lifecycle"))), nullptr);
    // Adding the script brought the required script first.
    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    // Index 0 is the component the game object already had, index 1 the required script and index
    // 2 the script that asked for it. The cast relies on this order.
    EXPECT_EQ(static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(1))->GetScriptClassName(), "Receiver");
}
}
