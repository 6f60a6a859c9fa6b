#include <gtest/gtest.h>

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
}
