/*
 * Checks when behaviours join and leave the managers that call them in the Update, FixedUpdate and
 * LateUpdate passes. Behaviours hang on one game object and report each call as a scene event
 * carrying their execution order, so a pass is judged by the list of orders it leaves. Several
 * tests change a behaviour from inside another's onUpdate callback, while the manager is still
 * walking its list.
 */
#include <gtest/gtest.h>

#include "Runtime/Scene/BehaviourManager.h"
#include "SceneFixture.h"
#include "Support/SerializeRoundTrip.h"

namespace
{
class BehaviourPasses : public SceneFixture
{
protected:
    // The order and the enabled flag are set while the behaviour is detached, so both are in place
    // when attaching it adds it to the managers.
    TestPhaseBehaviour& MakeBehaviour(int executionOrder, bool enabled = true)
    {
        TestPhaseBehaviour& behaviour = MakeDetached<TestPhaseBehaviour>();
        behaviour.executionOrder = executionOrder;
        behaviour.SetEnabled(enabled);
        m_GameObject->AddComponentInternal(&behaviour);
        return behaviour;
    }

    void SetUp() override
    {
        SceneFixture::SetUp();
        m_GameObject = &MakeGameObject("Behaving");
    }

    // The execution orders of the behaviours called in one Update pass.
    std::vector<intptr_t> RunUpdatePass()
    {
        SceneEvents().clear();
        GetBehaviourManager().Update();
        return SceneEventData("Update");
    }

    Tamso::GameObject* m_GameObject = nullptr;
};

// The behaviours are added as 100, 0, -1, 0, so the expected -1, 0, 0, 100 cannot come from the
// order of adding; the two equal orders must both run.
TEST_F(BehaviourPasses, EveryPassRunsInAscendingExecutionOrder)
{
    MakeBehaviour(100);
    MakeBehaviour(0);
    MakeBehaviour(-1);
    MakeBehaviour(0);

    EXPECT_EQ((std::vector<intptr_t>{-1, 0, 0, 100}), RunUpdatePass());
    SceneEvents().clear();
    GetFixedBehaviourManager().Update();
    GetLateBehaviourManager().Update();
    EXPECT_EQ((std::vector<intptr_t>{-1, 0, 0, 100}), SceneEventData("FixedUpdate"));
    EXPECT_EQ((std::vector<intptr_t>{-1, 0, 0, 100}), SceneEventData("LateUpdate"));
}

// Both have order 0 and the one added first runs first, so the second is disabled while still
// waiting for its turn.
TEST_F(BehaviourPasses, ABehaviourDisabledBeforeItsTurnIsSkipped)
{
    TestPhaseBehaviour& first = MakeBehaviour(0);
    TestPhaseBehaviour& second = MakeBehaviour(0);
    first.onUpdate = [&] { second.SetEnabled(false); };

    EXPECT_EQ(std::vector<intptr_t>{0}, RunUpdatePass());
    EXPECT_FALSE(second.IsAddedToManager());
}

// Order 100 lies behind the running behaviour, so joining the list at once would show up as 0, 100
// in the first pass; just 0 is expected there.
TEST_F(BehaviourPasses, ABehaviourEnabledDuringAPassRunsFromTheNextPass)
{
    TestPhaseBehaviour& first = MakeBehaviour(0);
    TestPhaseBehaviour& later = MakeBehaviour(100, false);
    first.onUpdate = [&] { later.SetEnabled(true); };

    EXPECT_EQ(std::vector<intptr_t>{0}, RunUpdatePass());
    first.onUpdate = nullptr;
    EXPECT_EQ((std::vector<intptr_t>{0, 100}), RunUpdatePass());
}

// Each of the two runs once, giving 0, 0; a third 0 would mean that the re-added behaviour was
// called twice in one pass.
TEST_F(BehaviourPasses, ABehaviourThatTogglesItselfRunsAgainFromTheNextPass)
{
    TestPhaseBehaviour& toggling = MakeBehaviour(0);
    MakeBehaviour(0);
    toggling.onUpdate = [&] {
        toggling.SetEnabled(false);
        toggling.SetEnabled(true);
    };

    EXPECT_EQ((std::vector<intptr_t>{0, 0}), RunUpdatePass());
    toggling.onUpdate = nullptr;
    // Re-added behind the other one.
    RunUpdatePass();
    // RunUpdatePass clears the events first, so the last event belongs to the latest pass.
    EXPECT_EQ(toggling.GetInstanceID(), SceneEvents().back().instanceID);
}

TEST_F(BehaviourPasses, EnablingOnAnInactiveGameObjectOnlyStoresTheFlag)
{
    TestPhaseBehaviour& behaviour = MakeBehaviour(0, false);
    m_GameObject->Deactivate(kDeactivateNormal);

    // The flag and the membership in a manager are separate: the flag turns true now, while
    // joining waits for the game object's activation.
    behaviour.SetEnabled(true);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_FALSE(behaviour.IsAddedToManager());
    EXPECT_TRUE(RunUpdatePass().empty());

    m_GameObject->Activate();
    EXPECT_TRUE(behaviour.IsAddedToManager());
    EXPECT_EQ(std::vector<intptr_t>{0}, RunUpdatePass());
}

TEST_F(BehaviourPasses, SettingTheCurrentValueDoesNothingEvenAfterTheGameObjectChanged)
{
    TestPhaseBehaviour& behaviour = MakeBehaviour(0);
    // Takes the behaviour out of its managers but leaves its enabled flag true. SetEnabled(true)
    // then sees no change and returns without adding it again.
    behaviour.UpdateEnabledState(false);
    ASSERT_FALSE(behaviour.IsAddedToManager());

    behaviour.SetEnabled(true);

    EXPECT_FALSE(behaviour.IsAddedToManager());
}

TEST_F(BehaviourPasses, ALoadedDisabledBehaviourStaysOutOfTheManagers)
{
    TestPhaseBehaviour& source = MakeDetached<TestPhaseBehaviour>();
    source.SetEnabled(false);
    const std::vector<uint8_t> bytes = WriteToBytes(source);
    EXPECT_EQ(12u, bytes.size());
    // The enabled flag is stored at offset 8 and is 0 because the source was disabled.
    EXPECT_EQ(0, bytes[8]);

    TestPhaseBehaviour& loaded = MakeDetached<TestPhaseBehaviour>();
    ReadFromBytes(loaded, bytes);
    m_GameObject->AddComponentInternal(&loaded);

    EXPECT_FALSE(loaded.GetEnabled());
    EXPECT_FALSE(loaded.IsAddedToManager());
    EXPECT_TRUE(RunUpdatePass().empty());
}

TEST_F(BehaviourPasses, ADestroyedBehaviourLeavesItsManagers)
{
    TestPhaseBehaviour& first = MakeBehaviour(0);
    // Produced directly, as the callback below deletes it during the test.
    Object* const doomed = Object::Produce(TestPhaseBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    m_GameObject->AddComponentInternal(static_cast<Tamso::Component*>(doomed));
    first.onUpdate = [&] {
        // The order matters: the object leaves the component list, then the managers, and is
        // deleted last, so neither is left with a pointer to freed memory.
        m_GameObject->RemoveComponentAtIndex(m_GameObject->GetComponentIndex(static_cast<Tamso::Component*>(doomed)));
        static_cast<TestPhaseBehaviour*>(doomed)->Deactivate(kDeactivateNormal);
        DeleteObject(doomed);
    };

    EXPECT_EQ(std::vector<intptr_t>{0}, RunUpdatePass());
}
}
