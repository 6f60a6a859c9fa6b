/*
 * Samples small sets of animation states onto a small hierarchy and checks the values that land on
 * the transforms and on a float field, and the condition the set is left in. A test builds clips,
 * adds them as states with a weight and a layer, and calls Sample, which hands the set and the
 * root transform to SampleAnimation. Changes reach the sampler through set.dirty, into which
 * AddState folds each new state's mask. The last test stands apart and checks when SamplingScratch
 * stays on the stack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LegacyAnimationFixture.h"
#include "Runtime/Animation/Legacy/AnimationSampling.h"
#include "Runtime/Animation/Legacy/SamplingScratch.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// The half angle of 45 degrees has sine and cosine 0.70710678. The negated quaternion is the same
// rotation, which the blending tests rely on.
const Quaternionf kQuarterTurnY(0.0f, 0.70710678f, 0.0f, 0.70710678f);

// One hierarchy (Root, Root/Arm) and the states of one component over it.
class AnimationSamplingTest : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        root = &MakeGameObject("Root");
        arm = &MakeChild(*root->GetTransform(), "Arm");
        fields = &AddComponent<AnimatedFields>(*root);
        set.dirty = AnimationStateSet::kDirtyBoundCurves | AnimationStateSet::kDirtyOrder;
    }

    // A clip that holds the arm's x at the value for one second.
    AnimationClip& HoldArmX(float x, const char* name)
    {
        // Two equal keys, because a curve with a single key animates nothing.
        AnimationClip& clip = MakeClip(name);
        AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(x, 0, 0)}, {1.0f, Vector3f(x, 0, 0)}}));
        return clip;
    }

    // The set owns the state; the returned reference stays good while the vector grows or is
    // sorted, and ends when states is cleared.
    AnimationState& AddState(AnimationClip& clip, const char* name, float weight, int layer = 0)
    {
        set.states.push_back(TAMSO_NEW_OWNED(AnimationState, kMemAnimation)());
        AnimationState& state = *set.states.back();
        state.InitState(&clip, name, 0.0, kWrapLoop, false);
        state.SetEnabled(true);
        state.SetWeight(weight);
        state.SetLayer(layer);
        set.dirty |= state.TakeDirtyMask();
        return state;
    }

    void Sample() { SampleAnimation(set, root->GetTransform()); }
    float ArmX() const { return arm->GetLocalPosition().x; }

    Tamso::GameObject* root = nullptr;
    Transform* arm = nullptr;
    AnimatedFields* fields = nullptr;
    AnimationStateSet set;
};

TEST_F(AnimationSamplingTest, OneStateDrivesWithFullWeightWhateverItsWeight)
{
    // Halfway, the curve gives x 5 and y 2; scaling by the weight 0.3 would give x 1.5.
    AnimationClip& clip = MakeClip("Move");
    AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(0, 0, 0)}, {1.0f, Vector3f(10, 4, 0)}}));
    AnimationState& state = AddState(clip, "Move", 0.3f);
    state.SetTime(0.5);
    Sample();
    EXPECT_FLOAT_EQ(5.0f, ArmX());
    EXPECT_FLOAT_EQ(2.0f, arm->GetLocalPosition().y);
    EXPECT_EQ(1u, set.boundCurves.size());
    EXPECT_EQ(1, set.activeStateCount);
}

// Because the lower state holds 0, expectedX is ten times the upper state's share of the blend.
struct WeightCase
{
    float upperWeight;
    int upperLayer;
    float lowerWeight;
    int lowerLayer;
    float expectedX;  // the upper state holds 10, the lower one 0
};

TEST_F(AnimationSamplingTest, LayersTakeTheirWeightHighestFirstAndTheWeightsOfALayerAreNormalised)
{
    // A layer's weight is taken from what the layers above left over. In the last row layer 2
    // takes 0.5 and layer 1 gets 0.5 of the remaining 0.5, so the upper share is 0.5 / 0.75 and x
    // is 6.667. In the row with 0.0001, counting the lower state would give 9.999, outside the
    // tolerance; 0.0001001 is just enough to drive alone.
    const WeightCase cases[] = {
        {0.6f, 1, 1.0f, 0, 6.0f},     // 0.6 above, 0.4 left below
        {1.0f, 1, 1.0f, 0, 10.0f},    // nothing left for layer 0
        {0.5f, 0, 0.5f, 0, 5.0f},     // one layer: 50/50
        {2.0f, 0, 2.0f, 0, 5.0f},     // and still 50/50
        {0.3f, 0, 0.1f, 0, 7.5f},
        {1.0f, 0, 0.0001f, 0, 10.0f}, // 0.0001 does not contribute
        {0.0f, 0, 0.0001001f, 0, 0.0f},
        {0.5f, 2, 0.5f, 1, 20.0f / 3.0f},  // 0.5 and 0.25, normalised
    };
    for (const WeightCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.upperWeight << "@" << c.upperLayer << " over " << c.lowerWeight << "@" << c.lowerLayer);
        set.states.clear();
        set.FreeBoundCurves();
        set.dirty = AnimationStateSet::kDirtyBoundCurves | AnimationStateSet::kDirtyOrder;
        // No row expects -99, so an arm that was never written shows up, even where the result is
        // 0.
        arm->SetLocalPosition(Vector3f(-99, 0, 0));
        AddState(HoldArmX(10.0f, "Upper"), "Upper", c.upperWeight, c.upperLayer);
        AddState(HoldArmX(0.0f, "Lower"), "Lower", c.lowerWeight, c.lowerLayer);
        Sample();
        EXPECT_NEAR(c.expectedX, ArmX(), 1e-4f);
    }
}

// A plain sum of 0.5 q and 0.5 (-q) would be zero, so the signs have to be aligned before adding.
// The result may carry either sign, hence the absolute dot product.
TEST_F(AnimationSamplingTest, OppositeSignsOfOneRotationBlendWithoutCancelling)
{
    AnimationClip& first = MakeClip("First");
    AddRotationCurve(first, "Arm", RotationKeys({{0.0f, kQuarterTurnY}, {1.0f, kQuarterTurnY}}));
    AnimationClip& second = MakeClip("Second");
    AddRotationCurve(second, "Arm", RotationKeys({{0.0f, -kQuarterTurnY}, {1.0f, -kQuarterTurnY}}));
    AddState(first, "First", 0.5f);
    AddState(second, "Second", 0.5f);
    Sample();
    const Quaternionf rotation = arm->GetLocalRotation();
    EXPECT_NEAR(1.0f, std::fabs(Dot(rotation, kQuarterTurnY)), 1e-5f);
}

TEST_F(AnimationSamplingTest, MoreThan32ContributingStatesBlendAsTheCacheWould)
{
    // 33 states holding x = 0 .. 32 and rotations alternating in sign, all at weight 1.
    std::vector<AnimationClip*> clips;
    for (int i = 0; i < 33; ++i)
    {
        // Starting at 100 keeps the names at three digits, so sorting by name follows the number
        // and puts S132 first.
        const std::string name = "S" + std::to_string(100 + i);
        AnimationClip& clip = HoldArmX(static_cast<float>(i), name.c_str());
        const Quaternionf q = i % 2 == 0 ? kQuarterTurnY : -kQuarterTurnY;
        AddRotationCurve(clip, "Arm", RotationKeys({{0.0f, q}, {1.0f, q}}));
        AddFloatCurve(clip, "", AnimatedFields::kClassID, "speed", FloatKeys({{0.0f, float(i)}, {1.0f, float(i)}}));
        AddState(clip, name.c_str(), 1.0f);
    }
    Sample();
    // -1 tells that the states did not fit the cache. The mean of 0 to 32 is 16.
    EXPECT_EQ(-1, set.activeStateCount) << "the cache holds 32 states";
    EXPECT_NEAR(16.0f, ArmX(), 1e-4f);
    EXPECT_NEAR(16.0f, fields->speed, 1e-4f);
    EXPECT_NEAR(1.0f, std::fabs(Dot(arm->GetLocalRotation(), kQuarterTurnY)), 1e-5f);

    // Without the last one the cache serves; its blend of the first 32 is the same kind of mean.
    set.states.front()->SetEnabled(false);  // S132, first after sorting
    // 31 is now the highest value, so the mean drops to 15.5. With 16 rotations of each sign, an
    // unaligned sum would cancel completely.
    Sample();
    EXPECT_EQ(32, set.activeStateCount);
    EXPECT_NEAR(15.5f, ArmX(), 1e-4f);
    EXPECT_NEAR(15.5f, fields->speed, 1e-4f);
    EXPECT_NEAR(1.0f, std::fabs(Dot(arm->GetLocalRotation(), kQuarterTurnY)), 1e-5f);
}

TEST_F(AnimationSamplingTest, ASingleKeyCurveAnimatesNothing)
{
    AnimationClip& clip = MakeClip("Pose");
    AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(7, 0, 0)}}));
    AddFloatCurve(clip, "", AnimatedFields::kClassID, "speed", FloatKeys({{0.0f, 3.0f}}));
    arm->SetLocalPosition(Vector3f(1, 2, 3));
    AddState(clip, "Pose", 1.0f);
    Sample();
    EXPECT_EQ(Vector3f(1, 2, 3), arm->GetLocalPosition());
    EXPECT_EQ(0.0f, fields->speed);
}

TEST_F(AnimationSamplingTest, AMixingTransformRestrictsTransformCurvesButNotFloatCurves)
{
    Transform& leg = MakeChild(*root->GetTransform(), "Leg");
    AnimationClip& clip = MakeClip("Wave");
    AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(5, 0, 0)}, {1.0f, Vector3f(5, 0, 0)}}));
    AddPositionCurve(clip, "Leg", VectorKeys({{0.0f, Vector3f(6, 0, 0)}, {1.0f, Vector3f(6, 0, 0)}}));
    AddFloatCurve(clip, "", AnimatedFields::kClassID, "speed", FloatKeys({{0.0f, 2.0f}, {1.0f, 2.0f}}));
    AnimationState& state = AddState(clip, "Wave", 1.0f);
    state.AddMixingTransform(arm, false);
    // AddState has already taken the state's mask, so this later change is passed on by hand.
    set.dirty |= state.TakeDirtyMask();
    Sample();
    EXPECT_EQ(5.0f, ArmX());
    EXPECT_EQ(0.0f, leg.GetLocalPosition().x);
    EXPECT_EQ(2.0f, fields->speed);
}

TEST_F(AnimationSamplingTest, AnAdditiveStateAddsItsChangeSinceTheFirstKeyAtMostOnce)
{
    for (const float additiveWeight : {1.0f, 2.0f})
    {
        SCOPED_TRACE(additiveWeight);
        set.states.clear();
        set.FreeBoundCurves();
        set.dirty = AnimationStateSet::kDirtyBoundCurves;
        // Only Lift has a rotation curve, so without this reset the second round would start from
        // the quarter turn left by the first.
        arm->SetLocalRotation(Quaternionf::identity());
        AddState(HoldArmX(0.5f, "Base"), "Base", 1.0f);
        AnimationClip& lift = MakeClip("Lift");
        AddPositionCurve(lift, "Arm", VectorKeys({{0.0f, Vector3f(1, 0, 0)}, {1.0f, Vector3f(3, 0, 0)}}));
        AddRotationCurve(lift, "Arm", RotationKeys({{0.0f, Quaternionf::identity()}, {1.0f, kQuarterTurnY}}));
        AnimationState& additive = AddState(lift, "Lift", additiveWeight);
        additive.SetBlendMode(kBlendModeAdditive);
        // In the loop mode that AddState sets, time 1.0 could wrap to the first key, where the
        // change is zero.
        additive.SetWrapMode(kWrapClampForever);
        additive.SetTime(1.0);
        Sample();
        // Base 0.5 plus the change 3 - 1 = 2 gives 2.5; weight 2 without the cap would give 4.5.
        EXPECT_FLOAT_EQ(2.5f, ArmX());
        EXPECT_NEAR(1.0f, std::fabs(Dot(arm->GetLocalRotation(), kQuarterTurnY)), 1e-5f);
    }
}

TEST_F(AnimationSamplingTest, ADestroyedTargetMakesTheNextSampleRebindInsteadOfWriting)
{
    Transform& hand = MakeChild(*arm, "Hand");
    AnimationClip& clip = MakeClip("Grab");
    AddPositionCurve(clip, "Arm/Hand", VectorKeys({{0.0f, Vector3f(1, 0, 0)}, {1.0f, Vector3f(1, 0, 0)}}));
    AddPositionCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(4, 0, 0)}, {1.0f, Vector3f(4, 0, 0)}}));
    AddState(clip, "Grab", 1.0f);
    Sample();
    ASSERT_EQ(2u, set.boundCurves.size());
    EXPECT_EQ(&hand, set.boundCurves[0].target);
    DestroyNow(*hand.GetGameObject());
    // Zero here makes the 4 below proof of a write by the second sample. The test sets no dirty
    // bit, so the sampler has to notice the loss itself.
    arm->SetLocalPosition(Vector3f(0, 0, 0));
    Sample();
    ASSERT_EQ(2u, set.boundCurves.size());
    EXPECT_EQ(kBindUnbound, set.boundCurves[0].type);
    EXPECT_EQ(4.0f, ArmX());
}

TEST_F(AnimationSamplingTest, TheAffectedRootsAreToldWithTheMaskAndTheAnimatePhysicsBit)
{
    AddComponent<AnimatedFields>(*arm->GetGameObject());
    AnimationClip& clip = MakeClip("Turn");
    AddRotationCurve(clip, "Arm", RotationKeys({{0.0f, Quaternionf::identity()}, {1.0f, kQuarterTurnY}}));
    AddScaleCurve(clip, "Arm", VectorKeys({{0.0f, Vector3f(1, 1, 1)}, {1.0f, Vector3f(2, 2, 2)}}));
    AddState(clip, "Turn", 1.0f);
    for (const bool animatePhysics : {false, true})
    {
        SCOPED_TRACE(animatePhysics);
        set.animatePhysics = animatePhysics;
        // The list is static and shared, so it is emptied before each sample. The root has the
        // component too, but only the arm, where the animated part begins, is expected in it.
        AnimatedFields::s_TransformChanges.clear();
        Sample();
        const std::vector<std::pair<std::string, int>> expected = {{"Arm", 2 | 8 | (animatePhysics ? 16 : 0)}};
        EXPECT_EQ(expected, AnimatedFields::s_TransformChanges);
    }
    EXPECT_EQ(std::vector<Transform*>{arm}, std::vector<Transform*>(set.affectedRoots.begin(), set.affectedRoots.end()));
}

TEST_F(AnimationSamplingTest, StatesSortByLayerDescendingThenByNameDescending)
{
    // One clip serves all six states, since only layer and name matter; z has the highest name but
    // the lowest layer, so it comes last.
    AnimationClip& clip = HoldArmX(1.0f, "Any");
    for (const auto& [name, layer] : std::vector<std::pair<const char*, int>>{{"b", 0}, {"ab", 1}, {"a", 1}, {"c", 0}, {"z", -1}, {"abc", 1}})
        AddState(clip, name, 1.0f, layer);
    Sample();
    std::vector<std::string> order;
    for (const AnimationStateSet::StatePtr& state : set.states)
        order.emplace_back(state->GetName().c_str());
    EXPECT_EQ((std::vector<std::string>{"abc", "ab", "a", "c", "b", "z"}), order);
    EXPECT_EQ(0u, set.dirty);
}

TEST(SamplingScratch, ArraysBelow2000BytesWithTheirSlackLiveOnTheStack)
{
    // 20 curves of five states need a few hundred bytes: no allocation at all.
    EXPECT_TRUE(SamplingScratch<float>(20 * 5).IsOnStack());
    EXPECT_TRUE(SamplingScratch<float>(496).IsOnStack());  // 1984 + 15 < 2000
    // One more float makes 1988 + 15 = 2003, past the limit.
    EXPECT_FALSE(SamplingScratch<float>(497).IsOnStack());
    SamplingScratch<int> large(1000);
    large[999] = 7;
    EXPECT_EQ(7, large[999]);
}
}
