/*
 * Tests the records an animator needs to evaluate a controller: how they are created, bound
 * together, evaluated and released. TestAvatar, MakeClip and SyncedController build the constant
 * data, and AnimatorBinding creates the per-character records from it in two steps, first for the
 * avatar and then for the controller. EvaluateStateMachines then runs on the bound records, and
 * the tests read its results from the controller instance and the scratch records.
 * ControllerRecordTest supplies the counting allocator that the fixtures share and checks after
 * each test that no block is left, so constants, clips, avatar and binding must be destroyed
 * before that check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "ControllerBuilders.h"
#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Clip/ClipSampling.h"
#include "Runtime/Animation/Eval/Clip/LayerClipSet.h"
#include "Runtime/Animation/Eval/Controller/SingleClipController.h"
#include "Runtime/Animation/Eval/Controller/StateMachineEval.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "TestAllocators.h"
#include "ZlibCRC.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::ConstantBuilder;

// The parameter's ID, which the blend trees refer to. Its value is found by position instead: as
// the only float parameter it sits at m_FloatValues[0].
constexpr uint32_t kSpeed = 1;
// Size in bytes of the block given to the chained allocator, 256 KiB. All records of a humanoid
// bound to SyncedController have to fit into one such block.
constexpr uint32_t kAnimatorBlockSize = 262144;

// Compares bytes rather than values, so the match has to be exact: there is no tolerance, and a
// component of -0.0 would count as different from 0.0.
bool IsIdentity(const xform& x)
{
    const xform identity;
    return std::memcmp(&identity, &x, sizeof x) == 0;
}

enum class AvatarKind
{
    Plain,      // a transform hierarchy only
    RootMotion, // with a root-motion bone
    Humanoid    // with a human
};

// An avatar of one kind with the skeletons it refers to.
class TestAvatar
{
public:
    TestAvatar(memory::Allocator& allocator, AvatarKind kind) : m_Allocator(allocator)
    {
        // The skeletons get different bone counts, 3 for the avatar, 2 for root motion and 5 for
        // the human, so a test can tell from the size of a pose which skeleton it was made for.
        avatar = memory::NewRecord<AvatarConstant>(allocator);
        m_Skeleton = CreateSkeleton(3, 0, allocator);
        avatar->m_AvatarSkeleton.Set(m_Skeleton);
        if (kind == AvatarKind::RootMotion)
        {
            m_RootSkeleton = CreateSkeleton(2, 0, allocator);
            // The index lies within the three bones of the avatar skeleton, while the root-motion
            // skeleton is a separate one of two bones.
            avatar->m_RootMotionBoneIndex = 1;
            avatar->m_RootMotionSkeleton.Set(m_RootSkeleton);
        }
        if (kind == AvatarKind::Humanoid)
        {
            m_HumanSkeleton = CreateSkeleton(5, 0, allocator);
            m_HumanPose = CreateSkeletonPose(*m_HumanSkeleton, allocator);
            // The human is built from the human skeleton and its pose, so both have to exist
            // first. Only the human is set on the avatar, and the skeleton and pose are reached
            // through it.
            m_Human = CreateHuman(m_HumanSkeleton, m_HumanPose, 0, 0, allocator);
            avatar->m_Human.Set(m_Human);
        }
    }
    // Destroys the parts one by one, users before what they use: the human before its pose and
    // skeleton, and the avatar record at the end. The avatar record only refers to the skeletons
    // and the human, so each needs its own call here. Parts that the kind does not have are still
    // null at this point.
    ~TestAvatar()
    {
        DestroyHuman(m_Human, m_Allocator);
        DestroySkeletonPose(m_HumanPose, m_Allocator);
        DestroySkeleton(m_HumanSkeleton, m_Allocator);
        DestroySkeleton(m_RootSkeleton, m_Allocator);
        DestroySkeleton(m_Skeleton, m_Allocator);
        DestroyAvatarConstant(avatar, m_Allocator);
    }
    // The destructor frees raw pointers, so a copy would free the same records twice.
    TestAvatar(const TestAvatar&) = delete;
    TestAvatar& operator=(const TestAvatar&) = delete;

    AvatarConstant* avatar = nullptr;

private:
    memory::Allocator& m_Allocator;
    Skeleton* m_Skeleton = nullptr;
    Skeleton* m_RootSkeleton = nullptr;
    Skeleton* m_HumanSkeleton = nullptr;
    SkeletonPose* m_HumanPose = nullptr;
    Human* m_Human = nullptr;
};

// A muscle clip of the given time range and curve counts.
ClipMuscleConstant* MakeClip(memory::Allocator& allocator, float start, float stop, uint32_t streamed = 0, uint32_t dense = 0,
                             uint32_t constant = 0)
{
    // The clip's length is stop minus start: a range of 0.5 to 3.5 gives a length of 3. The start
    // need not be 0.
    ClipMuscleConstant* const clip = CreateClipMuscleConstant(allocator);
    clip->m_StartTime = start;
    clip->m_StopTime = stop;
    Clip* const curves = CreateClip(allocator);
    // Only the counts of the streamed and dense curves are set, while the constant curves also get
    // an array of matching size. The total of the three counts is what sizes the playback output,
    // for example 3 + 2 + 4 = 9 values.
    curves->m_StreamedClip.curveCount = streamed;
    curves->m_DenseClip.m_CurveCount = dense;
    curves->m_ConstantClip.dataSize = constant;
    curves->m_ConstantClip.data.Set(memory::NewArray<float>(allocator, constant));
    clip->m_Clip.Set(curves);
    return clip;
}

// The animated values of the tests: a position, a rotation, a float and an integer.
ValueArrayConstant* AnimatedValues(memory::Allocator& allocator)
{
    // The order here is the order of the values in every record made from this array, that is the
    // controller instance, the controller scratch, the result and the value masks.
    const ValueType types[] = {ValueType::Position, ValueType::Quaternion, ValueType::Float, ValueType::Int};
    return CreateValueArrayConstant(types, 4, allocator);
}

// A controller of three layers over one state machine of two states and two motion sets:
// layer 0 owns the state machine (motion set 0), layer 1 is synchronised to it (motion set 1)
// and layer 2 plays nothing.
//   state 1: set 0 a 1D tree of clips 10, 11, 12 over kSpeed; set 1 the leaf 20
//   state 2: set 0 the leaf 13; set 1 a 1D tree of clips 21, 22
ControllerConstant* SyncedController(memory::Allocator& allocator)
{
    // The braces of a state hold one motion per motion set, in set order. The synchronised layer
    // therefore walks the same states as layer 0 but picks the second motion of each.
    ConstantBuilder build(allocator);
    StateConstant* const first = build.State(1, {build.OneD(kSpeed, {0.0f, 1.0f, 2.0f}, {10, 11, 12}), build.Leaf(20)});
    StateConstant* const second = build.State(2, {build.Leaf(13), build.OneD(kSpeed, {0.0f, 1.0f}, {21, 22})});
    StateMachineConstant* stateMachine = build.StateMachine({first, second}, {}, 2);
    LayerConstant* layers[] = {CreateLayerConstant(0, 0, allocator), CreateLayerConstant(0, 1, allocator),
                               CreateLayerConstant(kNoStateMachine, 0, allocator)};
    // The two weights differ so that a test can tell which layer a value came from. The weight of
    // layer 1 also sets its share in the state's duration, whereas motion set 0 enters the timing
    // with weight 1 and not with 0.3.
    layers[0]->m_DefaultWeight = 0.3f;
    layers[1]->m_DefaultWeight = 0.6f;
    layers[1]->m_SyncedLayerAffectsTiming = true;
    ValueArrayConstant* const parameters = build.Parameters({{kSpeed, ValueType::Float}});
    ValueArray* const defaults = CreateValueArray(*parameters, allocator);
    // Halfway between the thresholds 0 and 1, so the tree of state 1 blends clips 10 and 11 at 0.5
    // each and clip 12 gets no weight.
    defaults->m_FloatValues[0] = 0.5f;
    // The layers, the state machine, the parameters and their defaults belong to the controller
    // from here on. The tests free them all with the one call to DestroyControllerConstant.
    return CreateControllerConstant(3, layers, 1, &stateMachine, parameters, defaults, allocator);
}

// Every record an animator holds for one character and controller, bound and unbound in the
// animator's orders.
struct AnimatorBinding
{
    // The members are raw pointers that stay null until their record is created. After a failed
    // bind they therefore show exactly how far it got, which is what Unbind relies on.
    AnimatorInstance* instance = nullptr;
    AnimatorEvalInput* input = nullptr;
    AnimatorScratch* scratch = nullptr;
    AnimatorResult* result = nullptr;
    LayerClipSet* clips = nullptr;
    ControllerInstance* controllerInstance = nullptr;
    ClipPlaybackSet* playbacks = nullptr;
    ControllerScratch* controllerScratch = nullptr;

    // The first step, which makes the records that depend on the avatar alone. It has to succeed
    // before BindController, which dereferences all four of them.
    bool BindAvatar(const AvatarConstant& avatar, memory::Allocator& allocator)
    {
        // Each result is stored in its member before it is tested, and the chain stops at the
        // first null. Records made before the failure stay reachable for Unbind.
        if ((instance = CreateAnimatorInstance(allocator)) == nullptr || (input = CreateAnimatorEvalInput(allocator)) == nullptr ||
            (scratch = CreateAnimatorScratch(avatar, allocator)) == nullptr ||
            (result = CreateAnimatorResult(avatar, false, allocator)) == nullptr)
            return false;
        instance->rootX.t = float4(1.0f, 2.0f, 3.0f, 0.0f);
        return true;
    }

    // The clip entries get `entryClips` in layer and entry order (null: no clip).
    bool BindController(const ControllerConstant& controller, const AvatarConstant& avatar,
                        const std::vector<const ClipMuscleConstant*>& entryClips, memory::Allocator& allocator)
    {
        // Until it is handed to the clip set, this array has no owner, so the failure path just
        // below has to free it by hand. Later failures leave it to Unbind, which releases it along
        // with the clip set.
        ValueArrayConstant* const animated = AnimatedValues(allocator);
        if (animated == nullptr)
            return false;
        if ((clips = CreateLayerClipSet(controller, allocator)) == nullptr)
        {
            DestroyValueArrayConstant(animated, allocator);
            return false;
        }
        clips->values.Set(animated);
        // Runs on across the layers instead of restarting. With SyncedController the clips 0 to 3
        // go to layer 0 and 4 to 6 to layer 1, and layer 2 has no entries. If the list is shorter,
        // the remaining entries keep their null clip.
        size_t next = 0;
        for (uint32_t l = 0; l < clips->layerCount; ++l)
        {
            for (uint32_t c = 0; c < clips->clipCounts[l] && next < entryClips.size(); ++c)
                clips->clipEntries[l][c].clip.Set(entryClips[next++]);
        }
        // One play request per layer, including layers without a state machine.
        if (!CreatePlayRequests(*input, controller.m_LayerCount, allocator) ||
            (controllerInstance = CreateControllerInstance(controller, avatar, *animated, allocator)) == nullptr)
            return false;
        // Links the new record at once, because evaluation reaches it only through the animator
        // instance. The same holds for the controller scratch below.
        instance->controllerInstance.Set(controllerInstance);
        // Has to come after the entries got their clips: playbacks are sized by the curves of
        // those clips, and an entry that is still null gets no playback at all.
        if ((playbacks = CreateClipPlaybackSet(*clips, false, allocator)) == nullptr ||
            (controllerScratch = CreateControllerScratch(controller, avatar, *clips, *animated, allocator)) == nullptr)
            return false;
        scratch->controllerScratch.Set(controllerScratch);
        // The values belong to the animator result and are released with it, so the binding has no
        // member for them.
        result->values.Set(CreateValueArray(*animated, allocator));
        if (result->values.IsNull())
            return false;
        // Comes last because it needs both the clips of the entries and the blend tree instances
        // inside the controller instance. It writes the leaf lengths from which the state
        // durations are computed.
        FillLeafClipLengths(controller, *clips, *controllerInstance);
        return true;
    }

    // Also serves a binding that stopped halfway, where some members are null. The allocator has
    // to be the one used for binding. Resetting the members at the end keeps a second call from
    // freeing the records again.
    void Unbind(memory::Allocator& allocator)
    {
        DestroyClipPlaybackSet(playbacks, allocator);
        DestroyControllerInstance(controllerInstance, allocator);
        DestroyLayerClipSet(clips, allocator);
        DestroyControllerScratch(controllerScratch, allocator);
        DestroyAnimatorResult(result, allocator);
        DestroyAnimatorEvalInput(input, allocator);
        DestroyAnimatorInstance(instance, allocator);
        DestroyAnimatorScratch(scratch, allocator);
        *this = AnimatorBinding();
    }
};

// Tests create everything from m_Allocator and have to give it all back. A TestAvatar local to the
// test body is gone before TearDown runs, but one held by a derived fixture has to be released
// before this TearDown is called.
class ControllerRecordTest : public testing::Test
{
protected:
    void TearDown() override
    {
        EXPECT_EQ(0u, m_Allocator.LiveBlocks());
        EXPECT_EQ(0, m_Allocator.UnknownDeallocations());
    }

    test::CountingAllocator m_Allocator;
};

// With no state machine in any layer there are no leaves to count, yet maxBlendedClips still comes
// out as 2 and not 0. The controller is also created without parameters, which the set has to
// accept and report as a count of 0.
TEST_F(ControllerRecordTest, LayersWithoutStateMachineGetNoClipsAndTwoSlots)
{
    LayerConstant* layers[] = {CreateLayerConstant(kNoStateMachine, 0, m_Allocator),
                               CreateLayerConstant(kNoStateMachine, 0, m_Allocator)};
    ControllerConstant* const controller = CreateControllerConstant(2, layers, 0, nullptr, nullptr, nullptr, m_Allocator);
    LayerClipSet* const set = CreateLayerClipSet(*controller, m_Allocator);
    EXPECT_EQ(2u, set->maxBlendedClips);
    EXPECT_EQ(2u, set->layerCount);
    EXPECT_EQ(0u, set->clipCounts[0]);
    EXPECT_EQ(0u, set->clipCounts[1]);
    EXPECT_TRUE(set->clipEntries[0].IsNull());
    EXPECT_EQ(0u, set->parameterCount);
    DestroyLayerClipSet(set, m_Allocator);
    DestroyControllerConstant(controller, m_Allocator);
}

// Entry numbers restart at 0 in each layer and follow the states through the layer's own motion
// set. Layer 0 numbers clips 10, 11, 12, 13 as 0 to 3, and layer 1 numbers clips 20, 21, 22 as 0
// to 2.
TEST_F(ControllerRecordTest, ASynchronisedLayerNumbersItsOwnEntriesThroughItsMotionSet)
{
    ControllerConstant* const controller = SyncedController(m_Allocator);
    TestAvatar avatar(m_Allocator, AvatarKind::Plain);
    // The lengths are 1, 2 and 3, and two of the ranges do not start at 0, so a length taken from
    // the stop time alone would show up as 3 and 3.5.
    ClipMuscleConstant* const clips[] = {MakeClip(m_Allocator, 0.0f, 1.0f), MakeClip(m_Allocator, 1.0f, 3.0f),
                                         MakeClip(m_Allocator, 0.5f, 3.5f)};
    AnimatorBinding binding;
    ASSERT_TRUE(binding.BindAvatar(*avatar.avatar, m_Allocator));
    // Layer 0: clips 10, 11, 12 (state 1) and 13 (state 2); layer 1: 20 (state 1), 21, 22 (state 2).
    ASSERT_TRUE(binding.BindController(*controller, *avatar.avatar,
                                       {clips[0], clips[0], clips[0], clips[0], nullptr, clips[1], clips[2]}, m_Allocator));
    const LayerClipSet& set = *binding.clips;
    EXPECT_EQ(4u, set.clipCounts[0]);
    EXPECT_EQ(3u, set.clipCounts[1]);
    EXPECT_EQ(0u, set.clipCounts[2]);
    EXPECT_EQ(4u, set.maxBlendedClips) << "two neighbouring leaves of a 1D tree, on each side";
    const StateConstant& second = *controller->m_StateMachineArray[0]->m_StateConstantArray[1];
    // State 2 comes after one leaf in motion set 1 (clip 20), so its leaves start at entry 1. In
    // motion set 0 it comes after three (clips 10, 11, 12), so its leaf is entry 3.
    EXPECT_EQ(1u, second.m_LeafInfoArray[1].m_IndexOffset);
    EXPECT_EQ(3u, second.m_LeafInfoArray[0].m_IndexOffset);
    // The synchronised layer's clip lengths come from its own entries.
    const StateMachineInstance& stateMachine = *binding.controllerInstance->stateMachines[0];
    const BlendTreeInstance& leafOfFirst =
        *BlendTreeInstanceForMotionSet(*controller->m_StateMachineArray[0]->m_StateConstantArray[0], *stateMachine.states[0], 1);
    EXPECT_EQ(0.0f, leafOfFirst.leafClipLengths[0]) << "an entry without clip has length 0";
    const BlendTreeInstance& treeOfSecond = *BlendTreeInstanceForMotionSet(second, *stateMachine.states[1], 1);
    ASSERT_EQ(2u, treeOfSecond.leafCount);
    // Leaves 0 and 1 are entries 1 and 2 of layer 1, which hold the clips of the ranges 1 to 3 and
    // 0.5 to 3.5.
    EXPECT_EQ(2.0f, treeOfSecond.leafClipLengths[0]);
    EXPECT_EQ(3.0f, treeOfSecond.leafClipLengths[1]);
    const BlendTreeInstance& treeOfFirst =
        *BlendTreeInstanceForMotionSet(*controller->m_StateMachineArray[0]->m_StateConstantArray[0], *stateMachine.states[0], 0);
    EXPECT_EQ(1.0f, treeOfFirst.leafClipLengths[2]);
    binding.Unbind(m_Allocator);
    for (ClipMuscleConstant* clip : clips)
        DestroyClipMuscleConstant(clip, m_Allocator);
    DestroyControllerConstant(controller, m_Allocator);
}

// Creates every record and reads it before any evaluation, so the values are those the create
// functions leave behind. Only the first entry of layer 0 has a clip, which shows entries with and
// without one side by side.
TEST_F(ControllerRecordTest, RecordsStartAtTheirDefaults)
{
    ControllerConstant* const controller = SyncedController(m_Allocator);
    TestAvatar avatar(m_Allocator, AvatarKind::Plain);
    ClipMuscleConstant* const clip = MakeClip(m_Allocator, 0.0f, 1.0f, 3, 2, 4);
    AnimatorBinding binding;
    ASSERT_TRUE(binding.BindAvatar(*avatar.avatar, m_Allocator));
    ASSERT_TRUE(binding.BindController(*controller, *avatar.avatar, {clip, nullptr}, m_Allocator));

    const AnimatorEvalInput& input = *binding.input;
    EXPECT_EQ(3u, input.playRequestCount);
    EXPECT_EQ(0u, input.playRequests[2].stateID);
    EXPECT_EQ(-1, input.targetIndex);
    EXPECT_EQ(1.0f, input.targetTime);
    EXPECT_EQ(1.0f, input.feetPivotActive);
    EXPECT_FALSE(input.stabilizeFeet);
    EXPECT_FALSE(input.layersAffectMassCenter);

    const AnimatorInstance& instance = *binding.instance;
    // The record holds vector data, so its address has to be a multiple of 16 whatever the
    // allocator returned before it.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(&instance) % 16);
    EXPECT_TRUE(IsIdentity(instance.leftFootGoalX));
    EXPECT_TRUE(IsIdentity(instance.rightFootGoalX));
    EXPECT_EQ(float4(0.0f), instance.pivot);
    EXPECT_EQ(0.5f, instance.pivotWeight);
    EXPECT_TRUE(instance.pivotUninitialised);
    EXPECT_FALSE(instance.poseWritten);
    EXPECT_EQ(binding.controllerInstance, instance.controllerInstance.Get());

    const AnimatorScratch& scratch = *binding.scratch;
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(&scratch) % 16);
    EXPECT_TRUE(IsIdentity(scratch.rootX));
    EXPECT_EQ(float4(0.0f), scratch.footMotion);
    EXPECT_FALSE(scratch.needsFootIK);

    const LayerClipSet& set = *binding.clips;
    EXPECT_EQ(-1, set.gravityWeightIndex);
    // All bits set stands for "not yet assigned" in the unsigned fields, as -1 does in the signed
    // ones. Zero would not do for either, since 0 is a valid index.
    EXPECT_EQ(0xFFFFFFFFu, set.objectMappingStride);
    ASSERT_EQ(1u, set.parameterCount);
    EXPECT_EQ(-1, set.parameterValueMap[0]);
    EXPECT_TRUE(set.layerValueMasks[0].IsNull());
    const LayerClipEntry& entry = set.clipEntries[0][1];
    EXPECT_TRUE(entry.clip.IsNull());
    EXPECT_EQ(0xFFFFFFFFu, entry.globalClipIndex);
    EXPECT_TRUE(entry.positionMap.IsNull() && entry.rotationMap.IsNull() && entry.scaleMap.IsNull() &&
                entry.floatMap.IsNull() && entry.intMap.IsNull() && entry.objectMapping.IsNull());

    const ClipPlayback* const playback = GetClipPlayback(*binding.playbacks, 0, 0);
    ASSERT_NE(nullptr, playback);
    // Every real sample time is later than this, so the first sample cannot be mistaken for one
    // that continues from an earlier time.
    EXPECT_EQ(-INFINITY, playback->lastTime);
    EXPECT_EQ(0u, playback->streamPosition);
    EXPECT_EQ(3u, playback->keyCacheCount);
    for (uint32_t i = 0; i < 15; ++i)
        EXPECT_EQ(0.0f, playback->keyCache[i]);
    EXPECT_EQ(4u, playback->constantCount);
    EXPECT_EQ(nullptr, GetClipPlayback(*binding.playbacks, 0, 1)) << "an entry without clip has no playback";
    // The 3 streamed, 2 dense and 4 constant curves of the one bound clip.
    EXPECT_EQ(9u, binding.playbacks->outputBuffer->valueCount);

    const ControllerInstance& controllerInstance = *binding.controllerInstance;
    EXPECT_EQ(0.3f, controllerInstance.layerWeights[0]);
    EXPECT_EQ(0.6f, controllerInstance.layerWeights[1]);
    EXPECT_EQ(0.5f, controllerInstance.parameterValues->m_FloatValues[0]);
    // The current state is an index into the state array and not an ID: 0 is the state with ID 1.
    EXPECT_EQ(0u, controllerInstance.stateMachines[0]->currentState);

    const ControllerScratch& controllerScratch = *binding.controllerScratch;
    EXPECT_EQ(2u, controllerScratch.motionSetWeightCount);
    EXPECT_EQ(0.0f, controllerScratch.motionSetWeights[1]);
    // The same 4 as maxBlendedClips of the clip set. Each list that gathers clips is sized for
    // this worst case when it is created, so that evaluation need not grow it.
    EXPECT_EQ(4u, controllerScratch.layerBlend->capacity);
    EXPECT_EQ(4u, controllerScratch.stateMachineResults[0]->current.clipLists[1].capacity);
    EXPECT_EQ(4u, controllerScratch.stateMachineScratches[0]->states[0]->motionSets[0].leafList->capacity);
    ASSERT_EQ(12u, controllerScratch.clipSlotCapacity);
    EXPECT_EQ(0u, controllerScratch.clipSlotCount);
    for (uint32_t i = 0; i < controllerScratch.clipSlotCapacity; ++i)
    {
        const ClipSlotRecord& slot = controllerScratch.clipSlots[i];
        EXPECT_EQ(0xFFFFFFFFu, slot.globalClipIndex);
        EXPECT_EQ(-1, slot.layerIndex);
        EXPECT_EQ(0.0f, slot.weight);
        EXPECT_EQ(0.0f, slot.clipTime);
        EXPECT_EQ(0, slot.reverse);
    }
    binding.Unbind(m_Allocator);
    DestroyClipMuscleConstant(clip, m_Allocator);
    DestroyControllerConstant(controller, m_Allocator);
}

// With the reduced flag set, a playback keeps only as many constant curves as the bound count
// leaves after the five streamed and dense ones. A count of 7 leaves 2 of the clip's 4 constants,
// and counts of 4 and 1 leave none rather than wrapping below zero.
TEST_F(ControllerRecordTest, ReducedCurveSetsSampleTheBoundCurves)
{
    ControllerConstant* const controller = CreateSingleClipController("Idle", m_Allocator);
    ClipMuscleConstant* const clip = MakeClip(m_Allocator, 0.0f, 1.0f, 3, 2, 4);
    LayerClipSet* const set = CreateLayerClipSet(*controller, m_Allocator);
    set->clipEntries[0][0].clip.Set(clip);
    // Bound counts above and below the five streamed and dense curves, which sampling writes
    // whole: the output holds them all.
    const struct
    {
        uint32_t bound, constants, output;
    } cases[] = {{7, 2, 7}, {4, 0, 5}, {1, 0, 5}};
    for (const auto& c : cases)
    {
        set->clipEntries[0][0].boundCurveCount = c.bound;
        // The bound count is read when the set is created, so each case needs a new set.
        ClipPlaybackSet* const playbacks = CreateClipPlaybackSet(*set, true, m_Allocator);
        ClipPlayback& playback = *GetClipPlayback(*playbacks, 0, 0);
        EXPECT_EQ(c.constants, playback.constantCount) << c.bound;
        EXPECT_EQ(c.output, playbacks->outputBuffer->valueCount) << c.bound;
        // Writes into the output buffer itself. If a bound count of 1 shrank the buffer to one
        // value, the five streamed and dense curves would run past its end.
        SampleClip(*clip->m_Clip, 0.5f, playback, playbacks->outputBuffer->values.Get());
        DestroyClipPlaybackSet(playbacks, m_Allocator);
    }
    DestroyLayerClipSet(set, m_Allocator);
    DestroyClipMuscleConstant(clip, m_Allocator);
    DestroyControllerConstant(controller, m_Allocator);
}

// Which motion and human records each kind of avatar gets.
class AvatarRecordsTest : public ControllerRecordTest, public testing::WithParamInterface<AvatarKind>
{
};

TEST_P(AvatarRecordsTest, MotionAndHumanRecordsFollowTheAvatar)
{
    const AvatarKind kind = GetParam();
    // A humanoid needs the motion records as well, though its avatar has no root-motion skeleton.
    // The human records go to the humanoid alone.
    const bool motion = kind != AvatarKind::Plain, human = kind == AvatarKind::Humanoid;
    ControllerConstant* const controller = SyncedController(m_Allocator);
    TestAvatar avatar(m_Allocator, kind);
    AnimatorBinding binding;
    ASSERT_TRUE(binding.BindAvatar(*avatar.avatar, m_Allocator));
    // No clips are bound, because which of these records exist depends only on the avatar.
    ASSERT_TRUE(binding.BindController(*controller, *avatar.avatar, {}, m_Allocator));
    for (uint32_t l = 0; l < binding.controllerInstance->layerCount; ++l)
    {
        const LayerInstance& layer = binding.controllerInstance->layers[l];
        EXPECT_FALSE(layer.savedValues.IsNull());
        EXPECT_FALSE(layer.savedMask.IsNull());
        EXPECT_EQ(motion, !layer.savedMotion.IsNull()) << l;
        EXPECT_EQ(human, !layer.savedHumanPose.IsNull()) << l;
    }
    const ControllerScratch& scratch = *binding.controllerScratch;
    EXPECT_EQ(motion, !scratch.layerMotion.IsNull());
    EXPECT_EQ(human, !scratch.layerHumanPose.IsNull());
    EXPECT_EQ(motion, !scratch.layerBlend->slotMotions.IsNull());
    EXPECT_EQ(human, !scratch.layerBlend->slotPoses.IsNull());
    const AnimatorScratch& animatorScratch = *binding.scratch;
    EXPECT_EQ(motion, !animatorScratch.localPose.IsNull());
    EXPECT_EQ(motion, !animatorScratch.globalPose.IsNull());
    EXPECT_EQ(human, !animatorScratch.workPose.IsNull());
    EXPECT_EQ(human, !animatorScratch.humanPose.IsNull());
    if (motion)
    {
        // The skeleton is chosen by kind: 5 bones come from the human skeleton and 2 from the
        // root-motion one. The avatar pose in the result always has the 3 bones of the avatar
        // skeleton.
        EXPECT_EQ(human ? 5u : 2u, animatorScratch.localPose->m_Count) << "poses of the human or the root-motion skeleton";
    }
    const AnimatorResult& result = *binding.result;
    EXPECT_FALSE(result.avatarPose.IsNull());
    EXPECT_EQ(3u, result.avatarPose->m_Count);
    EXPECT_EQ(motion, !result.motion.IsNull());
    EXPECT_EQ(human, !result.rootLayersPose.IsNull());
    EXPECT_EQ(human, !result.outputPose.IsNull());
    // Without transform output only a humanoid keeps the avatar pose.
    AnimatorResult* const bare = CreateAnimatorResult(*avatar.avatar, true, m_Allocator);
    EXPECT_EQ(human, !bare->avatarPose.IsNull());
    DestroyAnimatorResult(bare, m_Allocator);
    binding.Unbind(m_Allocator);
    DestroyControllerConstant(controller, m_Allocator);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AvatarRecordsTest,
                         testing::Values(AvatarKind::Plain, AvatarKind::RootMotion, AvatarKind::Humanoid));

// The per-character records come from the chained block, while the controller and the avatar stay
// in the counting allocator, since they are shared data that outlives a binding.
TEST_F(ControllerRecordTest, AnAnimatorOfTheBlockSizeBindsEverythingInOneChain)
{
    memory::ChainedAllocator block(kAnimatorBlockSize);
    ControllerConstant* const controller = SyncedController(m_Allocator);
    TestAvatar avatar(m_Allocator, AvatarKind::Humanoid);
    AnimatorBinding binding;
    ASSERT_TRUE(binding.BindAvatar(*avatar.avatar, block));
    ASSERT_TRUE(binding.BindController(*controller, *avatar.avatar, {}, block));
    // The head is still the current block only if the chain never had to add a second one.
    EXPECT_EQ(block.GetHead(), block.GetCurrent()) << "the records of a small controller fit one block";
    // What the binding cache fills, filled by hand: maps in the same chain, masks, the stride.
    LayerClipSet& set = *binding.clips;
    int16_t* const positions = memory::NewArray<int16_t>(block, 1);
    positions[0] = 3;
    // Entry 2 of layer 1 belongs to clip 22. The lookup by layer and entry further down has to
    // find this same entry.
    set.clipEntries[1][2].positionMap.Set(positions);
    set.layerValueMasks[0].Set(CreateValueMask(*set.values, block));
    set.gravityWeightIndex = 0;
    set.objectMappingStride = 4;
    EvaluateStateMachines(controller, *binding.input, *binding.instance, *binding.scratch);
    // The flag starts out false, so evaluation must have run and set it, even though no entry has
    // a clip.
    EXPECT_TRUE(binding.scratch->needsFootIK);
    EXPECT_EQ(3, GetLayerClipEntry(set, 1, 2)->positionMap[0]);
    // Unbinding reads the records it destroys, so it has to happen before the block is reset
    // beneath them.
    binding.Unbind(block);
    block.Reset();
    DestroyControllerConstant(controller, m_Allocator);
}

// Repeats the whole bind with one more allocation allowed each time, so that each allocation in
// turn is the one that fails. The loop ends at the first budget under which everything binds, and
// the limit of 2000 only keeps it from running on if that never happens.
TEST_F(ControllerRecordTest, RunningOutOfMemoryAnywhereLeavesNothingBehind)
{
    ControllerConstant* const controller = SyncedController(m_Allocator);
    TestAvatar avatar(m_Allocator, AvatarKind::Humanoid);
    ClipMuscleConstant* const clip = MakeClip(m_Allocator, 0.0f, 1.0f, 2, 1, 1);
    // Taken after the controller, avatar and clip exist, so it is the count that each round has to
    // return to.
    const size_t before = m_Allocator.LiveBlocks();
    bool bound = false;
    for (int budget = 0; !bound && budget < 2000; ++budget)
    {
        m_Allocator.FailAfter(budget);
        AnimatorBinding binding;
        // If the avatar step fails, the && skips the controller step, which would otherwise
        // dereference null records.
        bound = binding.BindAvatar(*avatar.avatar, m_Allocator) &&
                binding.BindController(*controller, *avatar.avatar, {clip, clip, clip, clip, clip, clip, clip}, m_Allocator);
        // Lifts the limit again, so that only the bind runs short of memory.
        m_Allocator.FailAfter(-1);
        // Whatever was bound evaluates; state machines that could not be built are skipped.
        if (binding.input != nullptr && binding.instance != nullptr && binding.scratch != nullptr)
            EvaluateStateMachines(controller, *binding.input, *binding.instance, *binding.scratch);
        binding.Unbind(m_Allocator);
        ASSERT_EQ(before, m_Allocator.LiveBlocks()) << "budget " << budget;
    }
    EXPECT_TRUE(bound);
    DestroyClipMuscleConstant(clip, m_Allocator);
    DestroyControllerConstant(controller, m_Allocator);
}

// The name's CRC-32 serves as the state's name ID, its path ID and the ID of its clip, so whoever
// knows the name can compute the ID to play. The expected value comes from a separate CRC in the
// test code.
TEST_F(ControllerRecordTest, TheSingleClipControllerPlaysItsClipByTheNameID)
{
    ControllerConstant* const controller = CreateSingleClipController("Run Left", m_Allocator);
    const uint32_t id = test::ZlibCRC("Run Left");
    ASSERT_EQ(1u, controller->m_LayerCount);
    const LayerConstant& layer = *controller->m_LayerArray[0];
    EXPECT_EQ(0u, layer.m_StateMachineIndex);
    EXPECT_EQ(0u, layer.m_StateMachineMotionSetIndex);
    EXPECT_EQ(0xFFFFFFFFu, layer.m_BodyMask.word0);
    // Together with the full first word, 32 + 27 = 59 bits of the mask are set and the top five
    // bits of the second word stay clear.
    EXPECT_EQ(0x07FFFFFFu, layer.m_BodyMask.word1);
    EXPECT_TRUE(layer.m_SkeletonMask.IsNull());
    EXPECT_EQ(LayerBlendingMode::Override, layer.m_LayerBlendingMode);
    EXPECT_TRUE(layer.m_IKPass);
    ASSERT_EQ(1u, controller->m_StateMachineCount);
    const StateMachineConstant& stateMachine = *controller->m_StateMachineArray[0];
    EXPECT_EQ(1u, stateMachine.m_StateConstantCount);
    EXPECT_EQ(0u, stateMachine.m_AnyStateTransitionConstantCount);
    EXPECT_EQ(0u, stateMachine.m_DefaultState);
    EXPECT_EQ(1u, stateMachine.m_MotionSetCount);
    const StateConstant& state = *stateMachine.m_StateConstantArray[0];
    EXPECT_EQ(id, state.m_NameID);
    EXPECT_EQ(id, state.m_PathID);
    EXPECT_EQ(0u, state.m_TagID);
    EXPECT_EQ(1.0f, state.m_Speed);
    EXPECT_EQ(0.0f, state.m_CycleOffset);
    EXPECT_TRUE(state.m_IKOnFeet);
    EXPECT_TRUE(state.m_Loop);
    EXPECT_FALSE(state.m_Mirror);
    EXPECT_EQ(0u, state.m_TransitionConstantCount);
    ASSERT_EQ(1u, state.m_BlendTreeConstantIndexCount);
    EXPECT_EQ(0, state.m_BlendTreeConstantIndexArray[0]);
    ASSERT_EQ(1u, state.m_LeafInfoArray[0].m_IDCount);
    EXPECT_EQ(id, state.m_LeafInfoArray[0].m_IDArray[0]);
    EXPECT_EQ(0u, state.m_LeafInfoArray[0].m_IndexOffset);
    EXPECT_EQ(id, state.m_BlendTreeConstantArray[0]->m_NodeArray[0]->m_ClipID);
    // There are no parameters, but the arrays exist and are empty rather than null, so code that
    // reads the counts needs no special case.
    EXPECT_EQ(0u, controller->m_Values->m_Count);
    EXPECT_EQ(0u, controller->m_DefaultValues->m_FloatCount);

    // Bound like any controller, it plays its one clip at full weight.
    TestAvatar avatar(m_Allocator, AvatarKind::Plain);
    ClipMuscleConstant* const clip = MakeClip(m_Allocator, 0.0f, 2.0f);
    AnimatorBinding binding;
    ASSERT_TRUE(binding.BindAvatar(*avatar.avatar, m_Allocator));
    ASSERT_TRUE(binding.BindController(*controller, *avatar.avatar, {clip}, m_Allocator));
    binding.input->deltaTime = 0.5f;
    EvaluateStateMachines(controller, *binding.input, *binding.instance, *binding.scratch);
    const StateMachineResult& result = *binding.controllerScratch->stateMachineResults[0];
    ASSERT_EQ(1u, result.current.clipLists[0].count);
    EXPECT_EQ(0u, result.current.clipLists[0].clipIndices[0]);
    EXPECT_EQ(1.0f, result.current.clipLists[0].weights[0]);
    // State time is a fraction of the clip and not in seconds: 0.5 s of a clip lasting 2 s gives
    // 0.25.
    EXPECT_FLOAT_EQ(0.25f, result.current.time);
    binding.Unbind(m_Allocator);
    DestroyClipMuscleConstant(clip, m_Allocator);
    DestroyControllerConstant(controller, m_Allocator);
}

class EvaluateStateMachinesTest : public ControllerRecordTest
{
protected:
    // Gives all seven entries a clip of 1 s, except for the fifth. That one is the first entry of
    // layer 1, clip 20, and lasts 4 s, so in state 1 the two motion sets differ in length. If an
    // assertion fails here, the test body is skipped but TearDown still runs and releases what was
    // bound.
    void SetUp() override
    {
        m_Avatar = std::make_unique<TestAvatar>(m_Allocator, AvatarKind::Plain);
        m_Controller = SyncedController(m_Allocator);
        m_Clip = MakeClip(m_Allocator, 0.0f, 1.0f);
        m_Long = MakeClip(m_Allocator, 0.0f, 4.0f);
        ASSERT_TRUE(m_Binding.BindAvatar(*m_Avatar->avatar, m_Allocator));
        ASSERT_TRUE(m_Binding.BindController(*m_Controller, *m_Avatar->avatar,
                                             {m_Clip, m_Clip, m_Clip, m_Clip, m_Long, m_Clip, m_Clip}, m_Allocator));
    }
    void TearDown() override
    {
        m_Binding.Unbind(m_Allocator);
        DestroyClipMuscleConstant(m_Long, m_Allocator);
        DestroyClipMuscleConstant(m_Clip, m_Allocator);
        DestroyControllerConstant(m_Controller, m_Allocator);
        // The avatar is a member and would otherwise live until the fixture is destroyed, which is
        // after the base TearDown has counted the live blocks.
        m_Avatar.reset();
        ControllerRecordTest::TearDown();
    }
    // Advances by one frame. Apart from the time step, the input keeps what the test or an earlier
    // frame left in it.
    void Evaluate(float deltaTime)
    {
        m_Binding.input->deltaTime = deltaTime;
        EvaluateStateMachines(m_Controller, *m_Binding.input, *m_Binding.instance, *m_Binding.scratch);
    }
    StateMachineInstance& StateMachine() { return *m_Binding.controllerInstance->stateMachines[0]; }

    ControllerConstant* m_Controller = nullptr;
    std::unique_ptr<TestAvatar> m_Avatar;
    ClipMuscleConstant* m_Clip = nullptr;
    ClipMuscleConstant* m_Long = nullptr;
    AnimatorBinding m_Binding;
};

// The duration is a blend of both sets by the weight of layer 1: 0.4 * 1 + 0.6 * 4 = 2.8 s. A step
// of 0.28 s then moves the state by a tenth.
TEST_F(EvaluateStateMachinesTest, ASynchronisedLayerSharesTheTimingByItsWeight)
{
    Evaluate(0.28f);
    EXPECT_EQ(1.0f, m_Binding.controllerScratch->motionSetWeights[0]);
    EXPECT_FLOAT_EQ(0.6f, m_Binding.controllerScratch->motionSetWeights[1]);
    // Motion set 0 lasts 1 s (clips 10 and 11 at 0.5 each), motion set 1 4 s (clip 20).
    EXPECT_FLOAT_EQ((1.0f - 0.6f) * 1.0f + 0.6f * 4.0f, StateMachine().states[0]->duration);
    EXPECT_FLOAT_EQ(0.28f / 2.8f, m_Binding.controllerScratch->stateMachineResults[0]->current.time);

    // The flag is read on each evaluation, so a change after binding takes effect in the next
    // frame: motion set 1 drops to weight 0 and the duration falls back to the 1 s of motion set
    // 0.
    m_Controller->m_LayerArray[1]->m_SyncedLayerAffectsTiming = false;
    Evaluate(0.1f);
    EXPECT_EQ(0.0f, m_Binding.controllerScratch->motionSetWeights[1]);
    EXPECT_FLOAT_EQ(1.0f, StateMachine().states[0]->duration);
}

TEST_F(EvaluateStateMachinesTest, TheOwningLayersPlayRequestIsApplied)
{
    m_Binding.input->playRequests[1].stateID = 2; // the synchronised layer's request is not read
    Evaluate(0.1f);
    EXPECT_FALSE(StateMachine().inTransition);
    m_Binding.input->playRequests[0].stateID = 2;
    m_Binding.input->playRequests[0].transitionDuration = 0.25f;
    // The state ID alone does not start the transition in this setup. The pending flag in the
    // state machine instance is set along with it.
    StateMachine().playPending = true;
    Evaluate(0.1f);
    EXPECT_TRUE(StateMachine().inTransition);
    // The request names the state by its ID, 2, while the instance records the index, 1.
    EXPECT_EQ(1u, StateMachine().nextState);
    EXPECT_EQ(kPlayRequestTransition, StateMachine().transitionIndex);
}

TEST_F(EvaluateStateMachinesTest, FootIKIsNeededWhileAStateAsksForIt)
{
    Evaluate(0.1f);
    EXPECT_TRUE(m_Binding.scratch->needsFootIK);
    // Both states are cleared, so no state is left that could ask for foot IK. The second
    // evaluation has to turn the flag from true back to false, which shows that it is worked out
    // anew each frame.
    for (uint32_t s = 0; s < 2; ++s)
        m_Controller->m_StateMachineArray[0]->m_StateConstantArray[s]->m_IKOnFeet = false;
    Evaluate(0.1f);
    EXPECT_FALSE(m_Binding.scratch->needsFootIK);
}

TEST_F(EvaluateStateMachinesTest, NothingHappensWithoutAController)
{
    // Set to true beforehand, since evaluation would overwrite the flag. That it stays true shows
    // that the scratch was left alone and not merely reset.
    m_Binding.scratch->needsFootIK = true;
    EvaluateStateMachines(nullptr, *m_Binding.input, *m_Binding.instance, *m_Binding.scratch);
    EXPECT_TRUE(m_Binding.scratch->needsFootIK);
    EXPECT_EQ(0.0f, StateMachine().states[0]->time);
}

TEST_F(EvaluateStateMachinesTest, EvaluatingAllocatesNothing)
{
    // Both baselines are taken after SetUp has bound everything. The allocation count also catches
    // a block that is allocated and freed within a frame, which the live count would miss.
    const int allocations = m_Allocator.Allocations();
    const size_t live = m_Allocator.LiveBlocks();
    for (int frame = 0; frame < 200; ++frame)
    {
        // Sweeps the speed from 0 to 1.99, so the blend weights change every frame and the value
        // passes 1, the top threshold of the tree in state 2.
        m_Binding.controllerInstance->parameterValues->m_FloatValues[0] = 0.01f * static_cast<float>(frame);
        // Starts a transition in mid-run, so that frames with two active states are covered too.
        // The pending flag is raised only once, though the requested ID stays in the input.
        if (frame == 50)
        {
            m_Binding.input->playRequests[0].stateID = 2;
            m_Binding.input->playRequests[0].transitionDuration = 0.5f;
            StateMachine().playPending = true;
        }
        Evaluate(1.0f / 30.0f);
    }
    EXPECT_EQ(allocations, m_Allocator.Allocations());
    EXPECT_EQ(live, m_Allocator.LiveBlocks());
    // Shows that the transition really ran to its end, in the state at index 1, within the 150
    // remaining frames, which are 5 s.
    EXPECT_EQ(1u, StateMachine().currentState);
}
}
