/*
 * Checks how Animators enter, leave and move between the manager's normal and physics lists, and
 * how the player loop hooks behave with a zero delta or without a manager. Each Animator remembers
 * its index in a list, and -1 means it is not in it; the index and the list must agree after each
 * change. The manager is a global shared by all tests, so they measure against its present
 * contents and put it back when they destroy it.
 */
#include <gtest/gtest.h>

#include "AnimatorTestSupport.h"
#include "Runtime/Animation/Animator/AnimatorManager.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
class AnimatorManagerTest : public AnimatorTest
{
protected:
    // Looks the manager up on each call, because a reference kept from earlier would be stale once
    // it has been destroyed and created again.
    AnimatorManager& Manager()
    {
        AnimatorManager* const manager = GetAnimatorManager();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
};

TEST_F(AnimatorManagerTest, AnimatorsJoinTheirListAndARemovalMovesTheLastIntoThePlace)
{
    AnimatorController& controller = MakeController();
    // The list may already hold other Animators, so positions are counted from its present size.
    const size_t before = Manager().GetNormalList().size();
    Animator* animators[3];
    for (Animator*& animator : animators)
        animator = &AddAnimator(MakeGameObject("Character"), &controller);
    ASSERT_EQ(Manager().GetNormalList().size(), before + 3);
    EXPECT_EQ(animators[2]->GetNormalListIndex(), int(before + 2));
    // Removing index before from a list of before + 3 moves the entry at before + 2 into the gap.
    // The third Animator must therefore learn its new index, or its own later removal would hit
    // the wrong entry.
    animators[0]->SetEnabled(false);
    EXPECT_EQ(animators[0]->GetNormalListIndex(), -1);
    EXPECT_FALSE(animators[0]->IsInManagerList());
    EXPECT_EQ(animators[2]->GetNormalListIndex(), int(before));
    EXPECT_EQ(Manager().GetNormalList()[before], animators[2]);
}

TEST_F(AnimatorManagerTest, AnAnimatorWithoutControllerIsNeverAdded)
{
    Animator& animator = AddAnimator(MakeGameObject("Character"), nullptr);
    EXPECT_FALSE(animator.IsInManagerList());
    // Switching it off and on goes through the same joining step again, and the missing controller
    // must still keep it out.
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_FALSE(animator.IsInManagerList());
}

TEST_F(AnimatorManagerTest, AnimatingPhysicsMovesTheAnimatorToTheEndOfThePhysicsList)
{
    AnimatorController& controller = MakeController();
    Animator& first = AddAnimator(MakeGameObject("First"), &controller);
    // The first Animator is moved before the second exists, so their order in the physics list
    // shows that a newcomer goes to the end.
    first.SetAnimatePhysics(true);
    Animator& second = AddAnimator(MakeGameObject("Second"), &controller);
    ASSERT_NE(second.GetNormalListIndex(), -1);
    second.SetAnimatePhysics(true);
    EXPECT_EQ(second.GetNormalListIndex(), -1);
    EXPECT_EQ(second.GetFixedListIndex(), int(Manager().GetPhysicsList().size()) - 1);
    EXPECT_EQ(Manager().GetPhysicsList().back(), &second);
    EXPECT_LT(first.GetFixedListIndex(), second.GetFixedListIndex());
}

TEST_F(AnimatorManagerTest, ThePassesRunTheirStagesAndAZeroDeltaTouchesNothing)
{
    AnimatorController& controller = MakeController();
    Animator& animator = AddAnimator(*character, &controller);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    ASSERT_NE(hooks.animatorUpdatePass1, nullptr);
    // An arbitrary position that serves as a marker: a pass that wrote the clip's values would
    // overwrite it.
    cube->SetLocalPosition(Vector3f(7, 8, 9));
    // The time scale of 0 makes the delta zero even though game time is advanced.
    Time().SetTimeScale(0.0f);
    AdvanceGameTime(30);
    hooks.animatorUpdatePass1();
    hooks.animatorUpdatePass2();
    EXPECT_EQ(animator.GetEvaluatedValues(), nullptr);
    EXPECT_EQ(cube->GetLocalPosition(), Vector3f(7, 8, 9));
}

TEST_F(AnimatorManagerTest, TheHooksReturnAtOnceWhenTheManagerIsGone)
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    DestroyAnimatorManager();
    // The hooks stay registered after the manager is destroyed, so each has to look for it and
    // return when there is none.
    for (PlayerLoopHook hook : {hooks.animatorFixedPass1, hooks.animatorFixedPass2, hooks.animatorUpdatePass1, hooks.animatorUpdatePass2})
    {
        ASSERT_NE(hook, nullptr);
        hook();
    }
    // The manager is created again because later tests expect one.
    CreateAnimatorManager();
}
}
