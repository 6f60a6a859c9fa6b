#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ScriptedAnimatorFixture.h"

// "OnAnimatorIK" reaches the scripts of a humanoid Animator once per evaluation for each
// controller layer that asks for an IK pass, with the layer's index.
namespace
{
struct IKCase
{
    const char* name;
    std::vector<bool> ikPasses;
    const char* trace; // for two evaluations
};

const IKCase kIKCases[] = {
    {"SecondOfTwoLayers", {false, true}, "OnAnimatorIK 1;OnAnimatorIK 1;"},
    {"BothLayers", {true, true}, "OnAnimatorIK 0;OnAnimatorIK 1;OnAnimatorIK 0;OnAnimatorIK 1;"},
    {"NoLayer", {false}, ""},
};

class AnimatorIKMessages : public ScriptedAnimatorTest, public testing::WithParamInterface<IKCase>
{
};

TEST_P(AnimatorIKMessages, ArriveOncePerEvaluationForEachIKLayer)
{
    AddScript(*body, "IKProbe");
    Animator& animator = *Make<Animator>();
    animator.Reset();
    body->AddComponentInternal(&animator);
    animator.SetRuntimeAnimatorController(&Controller(GetParam().ikPasses));
    animator.SetAvatar(avatar);
    ASSERT_TRUE(animator.IsHuman());
    TakeTrace();
    animator.Update(0.1f);
    animator.Update(0.1f);
    EXPECT_EQ(TakeTrace(), GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorIKMessages, testing::ValuesIn(kIKCases),
                         [](const testing::TestParamInfo<IKCase>& info) { return std::string(info.param.name); });

// The goals handed to a humanoid before its update reach its pose in the IK pass of the first
// layer that asks for one; a later layer's pass finds them used. The pose is the same whether or
// not a script on the object takes "OnAnimatorIK", which the update then waits for between the
// passes.
class AnimatorIKPasses : public ScriptedAnimatorTest
{
protected:
    // A second humanoid beside the first, of the same bones, in order of making.
    Tamso::GameObject& MakeBody(std::vector<Transform*>& bones)
    {
        Tamso::GameObject& other = MakeGameObject("OtherBody");
        AddMinimalHumanoidBones(*other.GetTransform(), [&](Transform& parent, const std::string& name, Vector3f position) -> Transform& {
            Transform& bone = Add(parent, name, position);
            bones.push_back(&bone);
            return bone;
        });
        return other;
    }
    Animator& Play(Tamso::GameObject& gameObject)
    {
        Animator& animator = *Make<Animator>();
        animator.Reset();
        gameObject.AddComponentInternal(&animator);
        animator.SetRuntimeAnimatorController(&Controller({true, true}));
        animator.SetAvatar(avatar);
        return animator;
    }
};

TEST_F(AnimatorIKPasses, GoalsReachThePoseAlikeWithAndWithoutAnOnAnimatorIKReceiver)
{
    std::vector<Transform*> plainBones, probedBones, freeBones;
    Tamso::GameObject& plain = MakeBody(plainBones);
    Tamso::GameObject& probed = MakeBody(probedBones);
    Tamso::GameObject& free = MakeBody(freeBones);
    AddScript(probed, "IKProbe");
    Animator& plainAnimator = Play(plain);
    Animator& probedAnimator = Play(probed);
    Animator& freeAnimator = Play(free);
    ASSERT_TRUE(plainAnimator.IsHuman());
    ASSERT_TRUE(probedAnimator.IsHuman());
    const Vector3f goal(0.6f, 1.2f, 0.4f);
    for (int frame = 0; frame < 3; ++frame)
    {
        for (Animator* const animator : {&plainAnimator, &probedAnimator})
        {
            animator->GetIK().SetIKPosition(velmoro::kRightHandGoal, goal);
            animator->GetIK().SetIKPositionWeight(velmoro::kRightHandGoal, 1.0f);
            animator->Update(0.1f);
        }
        freeAnimator.Update(0.1f);
    }
    const size_t hand = plainBones.size() - 1; // the right hand, made last
    EXPECT_GT(Magnitude(plainBones[hand]->GetPosition() - freeBones[hand]->GetPosition()), 0.01f) << "the goal moved the hand";
    ASSERT_EQ(plainBones.size(), probedBones.size());
    for (size_t b = 0; b < plainBones.size(); ++b)
    {
        const Vector3f p = plainBones[b]->GetLocalPosition(), q = probedBones[b]->GetLocalPosition();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], q[c], 1e-5f) << b;
        EXPECT_NEAR(std::abs(Dot(plainBones[b]->GetLocalRotation(), probedBones[b]->GetLocalRotation())), 1.0f, 1e-5f) << b;
    }
    EXPECT_EQ(TraceCount(TakeTrace(), "OnAnimatorIK 0"), 3);
}
}
