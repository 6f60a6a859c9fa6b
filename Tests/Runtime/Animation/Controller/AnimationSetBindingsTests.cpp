/*
 * Checks the bindings a controller gets on awaking: which transforms count as animated or
 * constant, which curve feeds each value, and how parameters, object curves and the gravity weight
 * find theirs. Stored clips go into the controller's clip list, AwakeAfterLoad makes the bindings,
 * and Entry gives the maps of one clip. Curves are numbered in the order a clip lists its
 * bindings, with the three sampled curves before the constants, and the expected indices follow
 * from that.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControllerTestSupport.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/StoredClip.h"

namespace
{
using namespace velmoro;
using Binding = StoredClip::Binding;

uint32_t Hash(const char* text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text, std::strlen(text)));
}

// A stored clip of three sampled curves (two streamed, one dense), the given constant curves
// and generic bindings, and slots naming the first four curves.
StoredClip GenericClip(std::vector<Binding> bindings, std::vector<float> constants, std::vector<int32_t> slots = {0, 1, 2, 3})
{
    StoredClip clip;
    clip.animationType = 2;
    clip.genericBindings = std::move(bindings);
    clip.constantValues = std::move(constants);
    clip.slotCurves = std::move(slots);
    // The total is the three sampled curves and one curve per constant. Two positions need six
    // curves, so three constants go with them: 3 + 3 = 6.
    clip.deltaCount = uint32_t(3 + clip.constantValues.size());
    return clip;
}

// Path and attribute come first, the class ID is fourth, the custom type fifth and the
// object-reference flag last. On class 4, attribute 1 takes three curves and attribute 2 four.
const Binding kHipsPosition = {0x10, 1, 0, 4, 0, 0};
const Binding kFootPosition = {0x20, 1, 0, 4, 0, 0};
const Binding kHipsRotation = {0x10, 2, 0, 4, 0, 0};
const Binding kLampIntensity = {0x10, 0x77, 0, 108, 0, 0};
const Binding kMuscle = {0, 3, 0, 95, 8, 0};

class AnimationSetBindingsBuild : public ControllerTest
{
protected:
    // One layer of one state per clip; the controller's parameters are floats of these IDs.
    const AnimationSetBindings& Build(const std::vector<StoredClip>& stored, const std::vector<uint32_t>& parameters = {})
    {
        AnimatorController& controller = NewController();
        AnimationClipList clips;
        for (const StoredClip& clip : stored)
        {
            AnimationClip& made = NewClip(clip);
            EXPECT_NE(made.GetMuscleClip(), nullptr);
            clips.push_back(PPtr<AnimationClip>(&made));
        }
        // Clip IDs and list positions must agree: the builder numbers clips from 0 in state order,
        // which is the order of the list.
        controller.SetAsset(BuildClipController(controller.GetAllocator(), {uint32_t(stored.size())}, parameters), 0);
        controller.SetAnimationClips(clips);
        // Awaking makes the bindings out of the block and the clip list, so both have to be set
        // before it.
        controller.AwakeAfterLoad(kDidLoadFromDisk);
        const AnimationSetBindings* const bindings = controller.GetAnimationSetBindings();
        EXPECT_NE(bindings, nullptr);
        return *bindings;
    }

    static const LayerClipEntry& Entry(const AnimationSetBindings& bindings, uint32_t clip)
    {
        return bindings.m_AnimationSet->clipEntries[0][clip];
    }
};

std::vector<uint32_t> TransformPaths(const AnimationSetBindings& bindings)
{
    std::vector<uint32_t> paths;
    for (uint32_t i = 0; i < bindings.m_TransformBindingCount; ++i)
        paths.push_back(bindings.m_TransformBindings[i].path);
    return paths;
}

// The hips take the sampled curves 0 to 2, the foot the constant curves 3 to 5. Both clips agree
// on the foot's values, so it leaves the animated range and its three floats become shared
// constant values.
TEST_F(AnimationSetBindingsBuild, APositionConstantInEveryClipComesLastWithItsValues)
{
    const AnimationSetBindings& bindings = Build({GenericClip({kHipsPosition, kFootPosition}, {1, 2, 3}),
                                                  GenericClip({kHipsPosition, kFootPosition}, {1, 2, 3})});
    EXPECT_EQ(TransformPaths(bindings), (std::vector<uint32_t>{0x10, 0x20}));
    EXPECT_EQ(bindings.m_AnimatedTransformCount, 1u);
    ASSERT_EQ(bindings.m_ConstantValueCount, 3u);
    EXPECT_EQ(std::vector<float>(bindings.m_ConstantValues, bindings.m_ConstantValues + 3), (std::vector<float>{1, 2, 3}));
    const LayerClipEntry& entry = Entry(bindings, 1);
    EXPECT_EQ(entry.positionMap[0], 0);
    EXPECT_EQ(entry.positionMap[1], 3);
    EXPECT_EQ(entry.boundCurveCount, 4u); // the last animated curve ends at 3, slot 3 needs 4
    const ValueArrayConstant& values = *bindings.m_AnimationSet->values;
    ASSERT_EQ(values.m_Count, 2u);
    EXPECT_EQ(values.m_ValueArray[1].m_ID, 0x20u);
    EXPECT_EQ(values.m_ValueArray[1].m_Type, ValueType::Position);
    EXPECT_EQ(values.m_ValueArray[1].m_Index, 1u);
}

struct AnimatedAfterAllCase
{
    const char* name;
    std::vector<Binding> secondClipBindings;
    std::vector<float> secondClipConstants;
};

class AnimationSetBindingsAnimated : public AnimationSetBindingsBuild, public testing::WithParamInterface<AnimatedAfterAllCase>
{
};

// The first clip stays the same: hips sampled, foot constant at 1, 2, 3. One clip that disagrees
// is enough to put both transforms in the animated range and to leave no constant values.
TEST_P(AnimationSetBindingsAnimated, OneClipThatDiffersMakesTheTransformAnimated)
{
    const AnimationSetBindings& bindings = Build({GenericClip({kHipsPosition, kFootPosition}, {1, 2, 3}),
                                                  GenericClip(GetParam().secondClipBindings, GetParam().secondClipConstants)});
    EXPECT_EQ(bindings.m_TransformBindingCount, 2u);
    EXPECT_EQ(bindings.m_AnimatedTransformCount, 2u);
    EXPECT_EQ(bindings.m_ConstantValueCount, 0u);
}

// The first case swaps the bindings, so the second clip samples the foot and holds the hips.
// 3.0000002f is the next float above 3, so the last case holds only if constants are compared
// exactly and without a tolerance.
const AnimatedAfterAllCase kAnimatedCases[] = {
    {"SampledInOneClip", {kFootPosition, kHipsPosition}, {1, 2, 3}},
    {"AnotherConstant", {kHipsPosition, kFootPosition}, {1, 2, 4}},
    {"OneBitApart", {kHipsPosition, kFootPosition}, {1, 2, 3.0000002f}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnimationSetBindingsAnimated, testing::ValuesIn(kAnimatedCases),
                         [](const testing::TestParamInfo<AnimatedAfterAllCase>& info) { return std::string(info.param.name); });

// The lamp reads curve 3, the constant 5 right after the three hips curves. Being constant does
// not take it out of the float bindings.
TEST_F(AnimationSetBindingsBuild, AConstantFloatPropertyStaysAnimated)
{
    const AnimationSetBindings& bindings = Build({GenericClip({kHipsPosition, kLampIntensity}, {5})});
    ASSERT_EQ(bindings.m_FloatBindingCount, 1u);
    EXPECT_EQ(bindings.m_FloatBindings[0].attribute, 0x77u);
    EXPECT_EQ(bindings.m_ConstantValueCount, 0u);
    EXPECT_EQ(bindings.m_AnimatedTransformCount, 1u);
    EXPECT_EQ(Entry(bindings, 0).floatMap[0], 3);
}

// The muscle is curve 0 and gets no binding, yet it must be counted, or the rotation would be read
// one curve early; the rotation's four curves are 1 to 4.
TEST_F(AnimationSetBindingsBuild, AMuscleCurveTakesACurveIndexButNoValue)
{
    const AnimationSetBindings& bindings = Build({GenericClip({kMuscle, kHipsRotation}, {0, 0})});
    EXPECT_EQ(bindings.m_FloatBindingCount, 0u);
    EXPECT_EQ(bindings.m_ObjectReferenceBindingCount, 0u);
    ASSERT_EQ(bindings.m_TransformBindingCount, 1u);
    EXPECT_EQ(bindings.m_AnimationSet->values->m_Count, 1u);
    EXPECT_EQ(Entry(bindings, 0).rotationMap[0], 1);
    EXPECT_TRUE(Entry(bindings, 0).floatMap.IsNull());
}

TEST_F(AnimationSetBindingsBuild, AnAnimatorCurveNamedLikeAParameterDrivesIt)
{
    const Binding speed = {0, Hash("Speed"), 0, 95, 0, 0};
    const AnimationSetBindings& bindings = Build({GenericClip({kLampIntensity, speed}, {0})}, {Hash("Jump"), Hash("Speed")});
    const LayerClipSet& set = *bindings.m_AnimationSet;
    ASSERT_EQ(set.parameterCount, 2u);
    EXPECT_EQ(set.parameterValueMap[0], -1);
    EXPECT_EQ(set.parameterValueMap[1], 0); // the Animator (95) sorts before the lamp (108)
    EXPECT_EQ(bindings.m_FloatBindings[1].attribute, 0x77u);
}

// The sprite follows the three hips curves and so reads curve 3. Its integer value stands before
// the position in the value array, though the clip lists it second.
TEST_F(AnimationSetBindingsBuild, AnObjectCurveTakesAnIntegerSlotAndTheClipsObjectTable)
{
    const Binding sprite = {0x30, 0x99, 0, 212, 0, 1};
    const AnimationSetBindings& bindings = Build({GenericClip({kHipsPosition, sprite}, {0})});
    ASSERT_EQ(bindings.m_ObjectReferenceBindingCount, 1u);
    const LayerClipEntry& entry = Entry(bindings, 0);
    EXPECT_EQ(entry.intMap[0], 3);
    EXPECT_EQ(entry.objectMappingCount, 1u);
    EXPECT_EQ(bindings.m_AnimationSet->values->m_ValueArray[0].m_Type, ValueType::Int);
}

struct CurveCountCase
{
    const char* name;
    std::vector<int32_t> slots;
    uint32_t curveCount;
};

class AnimationSetBindingsCurveCount : public AnimationSetBindingsBuild, public testing::WithParamInterface<CurveCountCase>
{
};

// Without bindings only the slots decide the count. In {-1, -1, 2} the unused slots are -1 and the
// largest is 2, which gives 3; an empty list gives 0.
TEST_P(AnimationSetBindingsCurveCount, AClipWithoutBindingsCountsOneBeyondItsLargestSlot)
{
    const AnimationSetBindings& bindings = Build({GenericClip({}, {7}, GetParam().slots)});
    EXPECT_EQ(Entry(bindings, 0).boundCurveCount, GetParam().curveCount);
}

const CurveCountCase kCurveCountCases[] = {
    {"FourSlots", {0, 1, 2, 3}, 4},
    {"OneLateSlot", {-1, -1, 2}, 3},
    {"NoSlot", {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, AnimationSetBindingsCurveCount, testing::ValuesIn(kCurveCountCases),
                         [](const testing::TestParamInfo<CurveCountCase>& info) { return std::string(info.param.name); });

// The clip lists the lamp first, but class 95 sorts before class 108, so the gravity weight
// becomes value 0. The index is a place in the sorted values and not a curve number, which would
// be 1.
TEST_F(AnimationSetBindingsBuild, TheSetStoresFourAsItsLastIntegerAndFindsTheGravityWeight)
{
    const Binding gravity = {0, Hash("GravityWeight"), 0, 95, 0, 0};
    const AnimationSetBindings& bindings = Build({GenericClip({kLampIntensity, gravity}, {0})});
    EXPECT_EQ(bindings.m_AnimationSet->objectMappingStride, 4u);
    EXPECT_EQ(bindings.m_AnimationSet->gravityWeightIndex, 0);
    EXPECT_EQ(bindings.m_AnimationSet->values->m_ValueArray[0].m_ID, Hash("GravityWeight"));
}

// A plain clip leaves its entry as empty as a missing one does. The bindings are still made, with
// no values.
TEST_F(AnimationSetBindingsBuild, AMissingClipLeavesItsSlotEmpty)
{
    AnimatorController& controller = NewController();
    controller.SetAsset(BuildClipController(controller.GetAllocator(), {2}), 0);
    AnimationClip& plain = NewPlainClip();
    controller.SetAnimationClips(Clips({nullptr, &plain}));
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    const AnimationSetBindings* const bindings = controller.GetAnimationSetBindings();
    ASSERT_NE(bindings, nullptr);
    EXPECT_TRUE(Entry(*bindings, 0).clip.IsNull());
    EXPECT_TRUE(Entry(*bindings, 1).clip.IsNull());
    EXPECT_EQ(bindings->m_TransformBindingCount, 0u);
    EXPECT_EQ(bindings->m_AnimationSet->values->m_Count, 0u);
}

// Class 4 precedes the other classes. Within it the attribute outranks the path, so path 9 with
// attribute 1 precedes path 1 with attribute 2; elsewhere the class decides, then the
// object-reference flag, before the path.
TEST(AnimationSetBindingsOrder, TransformsComeFirstByAttributeThenPathAndTheRestByClass)
{
    const auto binding = [](uint32_t path, uint32_t attribute, uint16_t classID, uint8_t pptr = 0) {
        GenericBinding b;
        b.path = path;
        b.attribute = attribute;
        b.classID = classID;
        b.isPPtrCurve = pptr;
        return b;
    };
    EXPECT_TRUE(CompareGenericBinding(binding(9, 1, 4), binding(1, 2, 4)));
    EXPECT_TRUE(CompareGenericBinding(binding(1, 2, 4), binding(2, 2, 4)));
    EXPECT_TRUE(CompareGenericBinding(binding(9, 9, 4), binding(0, 0, 1)));
    EXPECT_TRUE(CompareGenericBinding(binding(0, 0, 1), binding(0, 0, 95)));
    EXPECT_TRUE(CompareGenericBinding(binding(5, 0, 95), binding(0, 0, 95, 1)));
    GenericBinding scripted = binding(1, 2, 4);
    scripted.customType = 3;
    // Custom types take no part in the order: neither side is less, so the two bindings count as
    // equal in a sort.
    EXPECT_FALSE(CompareGenericBinding(scripted, binding(1, 2, 4)));
    EXPECT_FALSE(CompareGenericBinding(binding(1, 2, 4), scripted));
    EXPECT_EQ(BindingValueCount(binding(0, 2, 4)), 4u);
    EXPECT_EQ(BindingValueCount(binding(0, 3, 4)), 3u);
    EXPECT_EQ(BindingValueCount(binding(0, 2, 95)), 1u);
}
}
