#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "ScriptedAnimatorFixture.h"
#include "Tests/Runtime/Animation/RootMotionAvatar.h"

// "OnAnimatorMove" and the root it leaves behind: a generic Animator whose avatar takes root
// motion from the child "Cube", which its clip moves.
namespace
{
class AnimatorMoveTest : public ScriptedAnimatorTest
{
protected:
    Animator& RootMotionAnimator()
    {
        mover = &MakeGameObject("Mover");
        Add(*mover->GetTransform(), "Cube", Vector3f(0, 0, 0));
        Avatar& moving = *Make<Avatar>();
        SetRootMotionConstant(moving, TextHash("Cube"));
        StoredClip stored;
        stored.animationType = 2;
        stored.genericBindings = {{TextHash("Cube"), 1, 0, 4, 0, 0}, {0, 1, 0, 4, 0, 0}};
        stored.constantValues = {5, 6, 7};
        stored.slotCurves = {0, 1, 2, 3}; // the motion's translation and first rotation lane
        stored.deltaCount = 6;
        Animator& animator = AddAnimator(*mover, Controller({false}, {stored}), &moving);
        EXPECT_TRUE(animator.HasRootMotion());
        return animator;
    }
    Vector3f Position() const { return mover->GetTransform()->GetPosition(); }
    static Vector3f Root(const Animator& animator)
    {
        const velmoro::math::float4& t = animator.GetMemory()->rootX.t;
        return Vector3f(t.x, t.y, t.z);
    }

    Tamso::GameObject* mover = nullptr;
};

// A script that takes "OnAnimatorMove" gets it every step whether apply root motion is on or
// off, and the object moves only as the script moves it (here: not at all); the root follows
// the object.
TEST_F(AnimatorMoveTest, OnAnimatorMoveArrivesWithApplyRootMotionOnOrOffAndTheRootFollowsTheObject)
{
    Animator& animator = RootMotionAnimator();
    AddScript(*mover, "AnimatorMoveProbe");
    for (const bool apply : {true, false})
    {
        animator.SetApplyRootMotion(apply);
        TakeTrace();
        animator.Update(0.2f);
        animator.Update(0.2f);
        EXPECT_EQ(TakeTrace(), "OnAnimatorMove;OnAnimatorMove;") << apply;
        EXPECT_NE(animator.GetUpdate().GetDeltaPosition(), Vector3f(0, 0, 0));
        EXPECT_EQ(Position(), Vector3f(0, 0, 0)) << apply;
        EXPECT_EQ(Root(animator), Vector3f(0, 0, 0)) << apply;
    }
}

// Without a receiver the object moves by root motion when apply root motion is on, and stays
// (with the root following it) when it is off.
TEST_F(AnimatorMoveTest, WithoutAReceiverOnlyApplyRootMotionMovesTheObject)
{
    Animator& animator = RootMotionAnimator();
    animator.SetApplyRootMotion(false);
    animator.Update(0.2f);
    EXPECT_EQ(Position(), Vector3f(0, 0, 0));
    EXPECT_EQ(Root(animator), Vector3f(0, 0, 0));
    animator.SetApplyRootMotion(true);
    animator.Update(0.2f);
    EXPECT_NE(Position(), Vector3f(0, 0, 0));
    EXPECT_EQ(Root(animator), Position());
}

// A culled Animator (by renderers, of which it has none) keeps its controller stage, and with
// it its root motion and "OnAnimatorMove".
TEST_F(AnimatorMoveTest, ACulledAnimatorStillSendsOnAnimatorMove)
{
    Animator& animator = RootMotionAnimator();
    AddScript(*mover, "AnimatorMoveProbe");
    animator.GetCulling().SetCullingMode(AnimatorCulling::kCullBasedOnRenderers);
    TakeTrace();
    Vector3f previous(0, 0, 0);
    for (int step = 0; step < 3; ++step)
    {
        animator.Update(0.2f);
        EXPECT_FALSE(animator.GetCulling().IsVisible());
        EXPECT_NE(animator.GetUpdate().GetDeltaPosition(), previous) << step;
        previous = animator.GetUpdate().GetDeltaPosition();
    }
    EXPECT_EQ(TraceCount(TakeTrace(), "OnAnimatorMove"), 3);
}

// Playing back a recording places the object at the recorded root; neither "OnAnimatorMove" nor
// the built-in root motion runs.
TEST_F(AnimatorMoveTest, PlaybackPlacesTheRecordedRootAndSendsNoRootMotion)
{
    Animator& animator = RootMotionAnimator();
    animator.GetRecording().StartRecording(0);
    for (int frame = 0; frame < 6; ++frame)
        animator.Update(0.2f);
    animator.GetRecording().StopRecording();
    const Vector3f recordedLast = Position();
    ASSERT_NE(recordedLast, Vector3f(0, 0, 0));
    AddScript(*mover, "AnimatorMoveProbe");
    animator.GetRecording().StartPlayback();
    animator.GetRecording().SetPlaybackTime(animator.GetRecording().GetRecorderStartTime());
    TakeTrace();
    animator.Update(0.0f);
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_EQ(Position(), Root(animator));
    EXPECT_NE(Position(), recordedLast);
}
}
