/*
 * Checks how layers turn playing clips into slots, how slots blend into values, poses and motion,
 * and how the root then moves. RigClip supplies constant curves, so a number found in a result
 * tells which clip it came from. In the fixture, Build makes the avatar, the controller and the
 * clips, and Bind attaches the clips and creates the animator. A test then either describes the
 * playing clips by hand with SetSide and evaluates one side or the controller alone, or runs a
 * whole Evaluate. TearDown releases the records and checks that no block is left, and tests that
 * loop over avatar kinds call it after each kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "AnimatorRig.h"
#include "ClipFixtures.h"
#include "ControllerBuilders.h"
#include "EvalTestMath.h"
#include "HumanPoseFixtures.h"
#include "Runtime/Animation/Eval/Controller/ControllerEval.h"
#include "Runtime/Animation/Eval/Controller/LayerClipEval.h"
#include "Runtime/Animation/Eval/Human/HumanPoseOps.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::RigEntryMaps;
using test::RigAnimator;
using test::RigAvatar;
using test::RigAvatarKind;
using test::RigBinding;

constexpr uint32_t kFloatCount = 4;
constexpr float kDefaultFloat = 7.0f; // the default of every animated float
// Also the curve index of a clip's first animated float. The slots before it are present in each
// clip, whether or not a humanoid uses them, so the float maps are the same for the avatar kinds.
constexpr uint32_t kHumanSlots = kMuscleClipCurveCount;

// A clip of constant curves: first the 134 muscle-clip slots (used by humanoids), then one
// curve per animated float. Looping, 1 s long.
class RigClip
{
public:
    RigClip(memory::Allocator& allocator, const std::vector<float>& floats, bool humanSlots = false) : fixture(allocator)
    {
        std::vector<float> constants(kHumanSlots, 0.0f);
        // The root's position is at 7 to 9 and its rotation at 10 to 13; goal g has its position
        // from 14 + 7g and its rotation up to 20 + 7g. A one in the last component, with zeros
        // before it, makes these rotations the identity instead of a zero quaternion.
        constants[13] = 1.0f;
        for (uint32_t g = 0; g < kGoalCount; ++g)
            constants[20 + 7 * g] = 1.0f;
        constants.insert(constants.end(), floats.begin(), floats.end());
        values = constants;
        // Slot k reads curve k. Other avatars do not need this table, so it keeps what the fixture
        // put there.
        if (humanSlots)
            for (uint32_t k = 0; k < kHumanSlots; ++k)
                fixture.constant->m_IndexArray[k] = int32_t(k);
        fixture.constant->m_LoopTime = true;
        Commit();
    }
    // The constants and the start and stop values from `values`.
    void Commit()
    {
        // Changes to `values` reach the clip only through this call or through SetConstants. Start
        // and stop are both set to the constant, so there is no loop difference, and an additive
        // layer sees a change of zero. Calling SetConstants alone leaves the start and stop values
        // behind on purpose in one test.
        fixture.SetConstants(values);
        std::vector<ValueDelta> deltas;
        for (float v : values)
            deltas.push_back({v, v});
        fixture.SetDeltas(deltas);
    }
    // The floats this clip animates, -1 where it animates none.
    static RigEntryMaps Maps(const std::vector<int16_t>& floats)
    {
        RigEntryMaps maps;
        // Float 2 becomes curve 134 + 2 = 136. A negative entry stays -1 and is not offset, as
        // otherwise it would point at the last muscle slot.
        for (int16_t f : floats)
            maps.floats.push_back(f < 0 ? int16_t(-1) : int16_t(kHumanSlots + uint32_t(f)));
        return maps;
    }

    ClipMuscleConstant* constant() const { return fixture.constant; }

    test::ClipFixture fixture;
    std::vector<float> values;
};

// The rig's controller over four animated floats. Every clip animates floats 0 to 2; float 3
// is animated by no clip.
class ControllerEvalTest : public testing::Test
{
protected:
    // Has to run before Bind. It appends to `clips`, so a second Build in the same test needs a
    // TearDown in between.
    void Build(RigAvatarKind kind, bool additiveLayer1 = false)
    {
        avatar = std::make_unique<RigAvatar>(allocator, kind);
        ControllerConstant* const controller =
            test::CreateRigController(allocator, additiveLayer1 ? LayerBlendingMode::Additive : LayerBlendingMode::Override);
        // The root chain's bone is animated by a position and a rotation as well.
        std::vector<ValueType> types(kFloatCount, ValueType::Float);
        if (kind == RigAvatarKind::RootChain)
            types.insert(types.end(), {ValueType::Position, ValueType::Quaternion});
        rig = std::make_unique<RigBinding>(allocator, controller,
                                           CreateValueArrayConstant(types.data(), uint32_t(types.size()), allocator), *avatar);
        for (uint32_t f = 0; f < kFloatCount; ++f)
            rig->defaults->m_FloatValues[f] = kDefaultFloat;
        const bool human = kind == RigAvatarKind::Humanoid;
        // Clip c holds c + 1, 10(c + 1) and 0.5c. Clip 3, for example, holds 4, 40 and 1.5, none
        // of them equal to the default 7.
        for (uint32_t c = 0; c < 5; ++c)
            clips.push_back(std::make_unique<RigClip>(
                allocator, std::vector<float>{float(c + 1), 10.0f * float(c + 1), 0.5f * float(c)}, human));
    }
    // Entries: layer 0 clips 0, 1, 2, 2; layer 1 clips 3, 4.
    void Bind(const std::vector<int16_t>& floats = {0, 1, 2, -1})
    {
        // Layer 1 has two entries; the zeros behind them fill up the row and are not reached by
        // the loop. Entries 2 and 3 of layer 0 share clip 2.
        const uint32_t layerEntries[2][4] = {{0, 1, 2, 2}, {3, 4, 0, 0}};
        for (uint32_t l = 0; l < 2; ++l)
            for (uint32_t e = 0; e < rig->clips->clipCounts[l]; ++e)
                rig->SetEntry(l, e, clips[layerEntries[l][e]]->constant(), RigClip::Maps(floats));
        animator = std::make_unique<RigAnimator>(allocator, *rig);
    }
    void TearDown() override
    {
        // Users go before what they use: the animator was made from the rig, and the rig refers to
        // the clips and the avatar. On empty members the calls do nothing, so the framework's own
        // call after an explicit one does no harm.
        animator.reset();
        rig.reset();
        clips.clear();
        avatar.reset();
        EXPECT_EQ(0u, allocator.LiveBlocks());
    }

    // Motion set 0 of one side plays the given entries with the given weights.
    static void SetSide(StateBlend& side, const std::vector<std::pair<uint32_t, float>>& entries, float time = 0.3f,
                        float previousTime = 0.25f)
    {
        // Rewrites each field of the entries it uses, so nothing is left from an earlier call. The
        // first number of a pair is an entry of the layer, not a clip. An empty list makes a side
        // that plays nothing. The list must have room for the entries, as this is not checked
        // here.
        ClipBlendList& list = side.clipLists[0];
        list.count = uint32_t(entries.size());
        for (uint32_t m = 0; m < list.count; ++m)
        {
            list.clipIndices[m] = entries[m].first;
            list.weights[m] = entries[m].second;
            list.reverse[m] = false;
            list.mirror[m] = false;
            list.cycleOffsets[m] = 0.0f;
        }
        side.time = time;
        side.previousTime = previousTime;
    }

    // One side of layer `layer` into the slots, as the layer evaluation does.
    uint32_t EvaluateSide(uint32_t layer, bool currentSide, uint32_t slots = 0, ValueArray* first = nullptr)
    {
        // The call advances `slots` past the slots it filled. Handing the returned count to the
        // next side makes it continue there; starting at 0 again overwrites the earlier slots.
        // With `first` given, the values of slot 0 go to that array and not to the slot's own.
        EvaluateLayerClips(rig->binding, *animator->input, layer, false, currentSide, slots, *animator->scratch, first,
                           *animator->playbacks, animator->controllerScratch->layerBlend->slotWeights.Get());
        return slots;
    }
    float SlotWeight(uint32_t slot) const { return animator->controllerScratch->layerBlend->slotWeights[slot]; }
    ValueArray& SlotValues(uint32_t slot) const { return *animator->controllerScratch->layerBlend->slotValues[slot]; }
    float Value(uint32_t f) const { return animator->result->values->m_FloatValues[f]; }

    // Declared first and so destroyed last, after the pointers whose records it allocated.
    test::CountingAllocator allocator;
    std::unique_ptr<RigAvatar> avatar;
    std::unique_ptr<RigBinding> rig;
    std::vector<std::unique_ptr<RigClip>> clips;
    std::unique_ptr<RigAnimator> animator;
};

TEST_F(ControllerEvalTest, BothSidesOfATransitionShareTheBlendFactor)
{
    Build(RigAvatarKind::Plain);
    Bind();
    StateMachineResult& result = animator->Result(0);
    result.blendFactor = 0.25f;
    // The current side is scaled by 1 - 0.25 = 0.75 and the next side by 0.25, so the three
    // weights, 0.45, 0.3 and 0.25, still sum to one.
    SetSide(result.current, {{0, 0.6f}, {1, 0.4f}});
    SetSide(result.next, {{2, 1.0f}});
    uint32_t slots = EvaluateSide(0, true);
    slots = EvaluateSide(0, false, slots);
    ASSERT_EQ(3u, slots);
    EXPECT_FLOAT_EQ(0.75f * 0.6f, SlotWeight(0));
    EXPECT_FLOAT_EQ(0.75f * 0.4f, SlotWeight(1));
    EXPECT_FLOAT_EQ(0.25f, SlotWeight(2));
    // Slot 2 belongs to the next side, because its evaluation started from the count the current
    // side returned. 3 is the first float of clip 2.
    EXPECT_EQ(3.0f, SlotValues(2).m_FloatValues[0]);
}

TEST_F(ControllerEvalTest, AboveLayerZeroATransitionFromNothingStartsAtFullWeight)
{
    Build(RigAvatarKind::Plain);
    Bind();
    for (uint32_t layer : {0u, 1u})
    {
        StateMachineResult& result = animator->Result(layer);
        result.blendFactor = 0.1f;
        // With nothing on the current side, layer 0 keeps the factor 0.1 as weight, while layer 1
        // takes its clip at 1.
        SetSide(result.current, {});
        SetSide(result.next, {{1, 1.0f}});
        ASSERT_EQ(1u, EvaluateSide(layer, false));
        EXPECT_FLOAT_EQ(layer == 0 ? 0.1f : 1.0f, SlotWeight(0)) << layer;
    }
}

TEST_F(ControllerEvalTest, ALeafWithoutClipTakesNoSlot)
{
    Build(RigAvatarKind::Plain);
    Bind();
    // The entry loses its clip after binding. The leaf behind it moves up into slot 1 with its own
    // weight 0.3; the missing 0.2 is not shared out among the others.
    rig->clips->clipEntries[0][1].clip.Set(nullptr);
    SetSide(animator->Result(0).current, {{0, 0.5f}, {1, 0.2f}, {2, 0.3f}});
    ASSERT_EQ(2u, EvaluateSide(0, true));
    EXPECT_EQ(1.0f, SlotValues(0).m_FloatValues[0]);
    EXPECT_EQ(3.0f, SlotValues(1).m_FloatValues[0]);
    EXPECT_FLOAT_EQ(0.3f, SlotWeight(1));
    EXPECT_EQ(2u, animator->controllerScratch->clipSlotCount);
}

TEST_F(ControllerEvalTest, SlotRecordsKeepBothTimesWithTheCycleOffset)
{
    Build(RigAvatarKind::Plain);
    Bind();
    // The clip runs from 1 to 3, so a clip time is 1 + 2u. The times 0.65 and 0.75 plus the offset
    // 0.3 give 0.95 and 1.05, so the pair lies on both sides of a loop wrap and the expected clip
    // times are 1.1 and 2.9.
    clips[2]->fixture.constant->m_StartTime = 1.0f;
    clips[2]->fixture.constant->m_StopTime = 3.0f;
    StateBlend& side = animator->Result(0).current;
    SetSide(side, {{2, 1.0f}}, 0.75f, 0.65f);
    side.clipLists[0].cycleOffsets[0] = 0.3f;
    side.clipLists[0].reverse[0] = true;
    // Filling the record with a nonzero pattern beforehand shows that the padding is really
    // written as zeros. Padding with fixed contents lets records be compared byte by byte.
    std::memset(static_cast<void*>(animator->controllerScratch->clipSlots.Get()), 0xAB, sizeof(ClipSlotRecord));
    EvaluateSide(0, true);
    const ClipSlotRecord& record = animator->controllerScratch->clipSlots[0];
    EXPECT_EQ(2u, record.globalClipIndex);
    EXPECT_EQ(0, record.layerIndex);
    EXPECT_EQ(1.0f, record.weight);
    // Reverse: u = 1 - frac(t + 0.3); 0.65 gives 0.05 before the end, 0.75 0.95 before it.
    EXPECT_NEAR(1.0f + 2.0f * 0.05f, record.previousClipTime, 1e-5f);
    EXPECT_NEAR(1.0f + 2.0f * 0.95f, record.clipTime, 1e-5f);
    EXPECT_EQ(1u, record.reverse);
    const uint8_t zeros[3] = {};
    EXPECT_EQ(0, std::memcmp(zeros, record.padding, 3));
}

TEST_F(ControllerEvalTest, OnlyTheClipInSlotZeroWritesTheFirstSlotValues)
{
    Build(RigAvatarKind::Plain);
    Bind();
    ValueArray& first = *animator->result->values;
    StateMachineResult& result = animator->Result(0);
    result.blendFactor = 0.5f;
    SetSide(result.current, {{0, 1.0f}});
    SetSide(result.next, {{2, 1.0f}});
    // Both calls get `first`, but the next side starts at slot 1 and therefore writes the slot's
    // own array. Otherwise it would replace the 1 of clip 0 with the 3 of clip 2.
    uint32_t slots = EvaluateSide(0, true, 0, &first);
    EvaluateSide(0, false, slots, &first);
    EXPECT_EQ(1.0f, first.m_FloatValues[0]);
    EXPECT_EQ(3.0f, SlotValues(1).m_FloatValues[0]);
    EXPECT_EQ(0.0f, SlotValues(0).m_FloatValues[0]); // never written

    // With no current side the next side begins at slot 0, so now it is the one that writes
    // `first`.
    SetSide(result.current, {});
    EvaluateSide(0, false, 0, &first);
    EXPECT_EQ(3.0f, first.m_FloatValues[0]);
}

TEST_F(ControllerEvalTest, NoSlotBeyondTheCapacityAndNoRecordBeyondTheArray)
{
    Build(RigAvatarKind::Plain);
    Bind();
    ControllerScratch& scratch = *animator->controllerScratch;
    const uint32_t capacity = scratch.layerBlend->capacity;
    ASSERT_EQ(4u, capacity);
    StateMachineResult& result = animator->Result(0);
    // Four leaves fill the four slots, so the clip of the next side finds none left and the count
    // stays at the capacity.
    SetSide(result.current, {{0, 0.25f}, {1, 0.25f}, {2, 0.25f}, {0, 0.25f}});
    SetSide(result.next, {{2, 1.0f}});
    uint32_t slots = EvaluateSide(0, true);
    slots = EvaluateSide(0, false, slots);
    EXPECT_EQ(capacity, slots);

    // The record array is marked full by hand. The clip still gets its slot and takes part in the
    // blend, but its record is dropped: the count does not grow and the last record keeps its
    // bytes.
    scratch.clipSlotCount = scratch.clipSlotCapacity;
    const ClipSlotRecord last = scratch.clipSlots[scratch.clipSlotCapacity - 1];
    EXPECT_EQ(1u, EvaluateSide(0, false));
    EXPECT_EQ(scratch.clipSlotCapacity, scratch.clipSlotCount);
    EXPECT_EQ(0, std::memcmp(&last, &scratch.clipSlots[scratch.clipSlotCapacity - 1], sizeof last));
}

TEST_F(ControllerEvalTest, TheMirrorFlagReachesOnlyTheHumanPose)
{
    for (RigAvatarKind kind : {RigAvatarKind::RootChain, RigAvatarKind::Humanoid})
    {
        Build(kind);
        Bind({0, 1, 2, -1});
        if (kind == RigAvatarKind::Humanoid)
        {
            RigClip& clip = *clips[0];
            clip.values[7] = 0.3f;  // the root off to the side, tilted, with a leg muscle
            clip.values[10] = 0.2f;
            // Curve 42 + 20 drives m_DoFArray[20]. With the offset root it makes the pose
            // lopsided; a symmetric pose would look the same mirrored and prove nothing.
            clip.values[42 + 20] = 0.4f;
            clip.Commit();
        }
        ValueArray* mirrorValues[2] = {};
        HumanPose poses[2];
        MotionRecord motions[2];
        for (bool mirror : {false, true})
        {
            SetSide(animator->Result(0).current, {{0, 1.0f}});
            animator->Result(0).current.clipLists[0].mirror[0] = mirror;
            EvaluateSide(0, true);
            // Each pass evaluates into slot 0 and overwrites the one before, so the results are
            // copied out. Slots 2 and 3 are unused with a single clip and serve as storage.
            mirrorValues[mirror] = &SlotValues(mirror ? 3 : 2);
            CopyValueArray(SlotValues(0), *mirrorValues[mirror]);
            motions[mirror] = animator->controllerScratch->layerBlend->slotMotions[0];
            if (kind == RigAvatarKind::Humanoid)
                poses[mirror] = animator->controllerScratch->layerBlend->slotPoses[0];
        }
        for (uint32_t f = 0; f < kFloatCount; ++f)
            EXPECT_EQ(mirrorValues[0]->m_FloatValues[f], mirrorValues[1]->m_FloatValues[f]);
        if (kind == RigAvatarKind::Humanoid)
        {
            // Mirroring the plain pose by hand must give exactly the pose evaluated with the flag,
            // hence the tolerance of zero.
            HumanPoseMirror(poses[0]);
            test::ExpectAnimatedNear(poses[0], poses[1], 0.0f);
            EXPECT_NE(poses[1].m_DoFArray[20], poses[1].m_DoFArray[28]);
        }
        else
            EXPECT_EQ(0, std::memcmp(&motions[0], &motions[1], sizeof(MotionRecord)));
        // Each kind gets its own release and leak check, and the next Build starts with an empty
        // clip list.
        TearDown();
    }
}

TEST_F(ControllerEvalTest, TheGravityWeightIsAnimatedOrOneForABakedHeight)
{
    Build(RigAvatarKind::Humanoid);
    Bind();
    SetSide(animator->Result(0).current, {{0, 1.0f}});
    MotionRecord& motion = animator->controllerScratch->layerBlend->slotMotions[0];
    struct Case
    {
        bool bakedHeight;
        int32_t gravityIndex; // the animated float carrying it
        float expected;
    };
    // A curve wins over the baked height, as in the last case, where float 1 of clip 0 is 10.
    // Float 3 has no curve in the clip, so the third case falls back to 1 as if no index were
    // given. In the fourth, float 2 of clip 0 is itself 0.
    const Case cases[] = {{false, -1, 0.0f}, {true, -1, 1.0f}, {true, 3, 1.0f}, {false, 2, 0.0f}, {true, 1, 10.0f}};
    for (const Case& c : cases)
    {
        // The clip and the binding are changed after Bind, and the next evaluation reads them.
        clips[0]->constant()->m_LoopBlendPositionY = c.bakedHeight;
        rig->clips->gravityWeightIndex = c.gravityIndex;
        EvaluateSide(0, true);
        EXPECT_EQ(c.expected, motion.m_GravityWeight) << c.bakedHeight << " " << c.gravityIndex;
    }
}

TEST_F(ControllerEvalTest, LayerZeroHasFullWeightWhateverItsOwn)
{
    Build(RigAvatarKind::Plain);
    Bind();
    // Layer 1 at weight zero adds nothing, so the 1 and 10 of clip 0 must come through layer 0 at
    // full weight. If its own zero were used, the defaults would show.
    animator->controllerInstance->layerWeights[0] = 0.0f;
    animator->controllerInstance->layerWeights[1] = 0.0f;
    animator->Evaluate(0.1f);
    EXPECT_EQ(1.0f, Value(0));
    EXPECT_EQ(10.0f, Value(1));
}

TEST_F(ControllerEvalTest, ValuesNoLayerWritesTakeTheirDefaultsAndAdditiveLayersOffsetThem)
{
    Build(RigAvatarKind::Plain, true);
    // Layer 0 animates floats 0 and 1; layer 1 (additive) float 2 as well.
    const uint32_t layerEntries[2][4] = {{0, 1, 2, 2}, {3, 4, 0, 0}};
    // Sets the entries without Bind because the two layers need different maps: float 2 is left to
    // layer 1, and float 3 to neither.
    for (uint32_t e = 0; e < 4; ++e)
        rig->SetEntry(0, e, clips[layerEntries[0][e]]->constant(), RigClip::Maps({0, 1, -1, -1}));
    for (uint32_t e = 0; e < 2; ++e)
        rig->SetEntry(1, e, clips[layerEntries[1][e]]->constant(), RigClip::Maps({0, -1, 2, -1}));
    // SetConstants alone, without Commit, moves the value to 0.5 and leaves the start value at
    // 1.5. The additive layer then adds 0.5 - 1.5 = -1 at half weight, and float 2 ends at 7 - 0.5
    // = 6.5.
    clips[3]->values[kHumanSlots + 2] = 0.5f; // its start value stays 1.5
    clips[3]->fixture.SetConstants(clips[3]->values);
    // Bind was not called, so the animator is created here, after the entries are in place.
    animator = std::make_unique<RigAnimator>(allocator, *rig);
    animator->controllerInstance->layerWeights[1] = 0.5f;
    animator->Evaluate(0.1f);
    EXPECT_EQ(kDefaultFloat, Value(3));
    EXPECT_FLOAT_EQ(kDefaultFloat + 0.5f * (0.5f - 1.5f), Value(2));
    EXPECT_FLOAT_EQ(1.0f + 0.5f * 0.0f, Value(0)); // clip 3 adds its own value less its start: 0
    EXPECT_EQ(10.0f, Value(1));
}

TEST_F(ControllerEvalTest, ANearlyFullSingleSlotIsDirectAndALighterOneBlendsWithTheDefaults)
{
    Build(RigAvatarKind::Plain);
    Bind();
    StateMachineResult& result = animator->Result(0);
    // Layer 1 plays nothing, so the results come from layer 0 alone.
    SetSide(animator->Result(1).current, {});
    SetSide(animator->Result(1).next, {});
    SetSide(result.current, {{0, 0.9999995f}});
    SetSide(result.next, {});
    animator->EvaluateControllerOnly();
    // The exact 1 tells the direct path from a blend: mixing in the default would give 0.9999995 +
    // 0.0000005 * 7, about 1.000003, which a float can tell from 1. At weight 0.999 the blend is
    // taken and gives 1.006.
    EXPECT_EQ(1.0f, Value(0));
    EXPECT_EQ(kDefaultFloat, Value(3));
    SetSide(result.current, {{0, 0.999f}});
    animator->EvaluateControllerOnly();
    EXPECT_FLOAT_EQ(0.999f * 1.0f + 0.001f * kDefaultFloat, Value(0));
}

TEST_F(ControllerEvalTest, AnInterruptedLayerFadesItsFrozenResultOutOfSlotZero)
{
    Build(RigAvatarKind::Plain);
    Bind();
    SetSide(animator->Result(1).current, {});
    SetSide(animator->Result(1).next, {});
    StateMachineInstance& machine = animator->StateMachine(0);
    // Both flags together mark a transition that was interrupted. The saved result then stands in
    // for the current side.
    machine.inTransition = true;
    machine.interrupted = true;
    StateMachineResult& result = animator->Result(0);
    result.blendFactor = 0.25f;
    // Clip 0 is still listed on the current side but must not show: its 1 would pull float 0 away
    // from the expected 15.75.
    SetSide(result.current, {{0, 1.0f}});
    SetSide(result.next, {{2, 1.0f}});
    LayerInstance& layer = animator->controllerInstance->layers[0];
    for (uint32_t f = 0; f < kFloatCount; ++f)
    {
        // The frozen values 20 to 23 are masked in for the four floats, including float 3, which
        // the clips do not animate. That float goes from 23 to 0.75 * 23 + 0.25 * 7 = 19.
        layer.savedValues->m_FloatValues[f] = 20.0f + float(f);
        layer.savedMask->m_FloatValues[f] = true;
    }
    animator->EvaluateControllerOnly();
    EXPECT_FLOAT_EQ(0.75f * 20.0f + 0.25f * 3.0f, Value(0));
    // Float 3 only the frozen result animated: it fades towards the default.
    EXPECT_FLOAT_EQ(0.75f * 23.0f + 0.25f * kDefaultFloat, Value(3));
    // The frozen slot fires no events: only the next side's clip has a record.
    EXPECT_EQ(1u, animator->controllerScratch->clipSlotCount);
    EXPECT_EQ(2u, animator->controllerScratch->clipSlots[0].globalClipIndex);
}

TEST_F(ControllerEvalTest, TheDirectPathSavesTheValuesFromTheResult)
{
    Build(RigAvatarKind::Plain);
    Bind();
    SetSide(animator->Result(1).current, {});
    SetSide(animator->Result(1).next, {});
    animator->StateMachine(0).inTransition = true;
    StateMachineResult& result = animator->Result(0);
    // At factor 0 the one clip has full weight, so its values go directly into the result and not
    // through a blend. The layer still has to save them, since a later interruption fades from the
    // saved values and their mask. Clip 1 gives 2 and 20, and float 3 stays out of the mask
    // because no curve drives it.
    result.blendFactor = 0.0f;
    SetSide(result.current, {{1, 1.0f}});
    SetSide(result.next, {});
    animator->EvaluateControllerOnly();
    const LayerInstance& layer = animator->controllerInstance->layers[0];
    EXPECT_EQ(2.0f, layer.savedValues->m_FloatValues[0]);
    EXPECT_EQ(20.0f, layer.savedValues->m_FloatValues[1]);
    EXPECT_TRUE(layer.savedMask->m_FloatValues[0]);
    EXPECT_FALSE(layer.savedMask->m_FloatValues[3]);
}

TEST_F(ControllerEvalTest, AZeroStepKeepsTheFeetStillAndThePivotMidway)
{
    Build(RigAvatarKind::Humanoid);
    Bind();
    for (const std::unique_ptr<RigClip>& clip : clips)
    {
        // The clips get the same feet, so it does not matter which of them play or with what
        // weight.
        clip->values[8] = 1.0f;                                  // root height
        clip->values[14] = 0.1f, clip->values[15] = -0.9f;       // left foot
        clip->values[21] = -0.15f, clip->values[22] = -0.9f;     // right foot
        clip->values[23] = 0.2f;
        clip->Commit();
    }
    // A step of zero time must not move the feet, and it leaves the pivot weight evenly between
    // them.
    animator->Evaluate(0.0f);
    EXPECT_EQ(float4(0.0f, 0.0f, 0.0f, 0.0f), animator->scratch->footMotion);
    EXPECT_EQ(0.5f, animator->instance->pivotWeight);
    // The left foot is at (0.1, -0.9, 0) and the right at (-0.15, -0.9, 0.2), so the pivot is at
    // their mean (-0.025, -0.9, 0.1).
    const HumanPose& pose = *animator->result->rootLayersPose;
    const float4 midway = (pose.m_GoalArray[kLeftFootGoal].m_X.t + pose.m_GoalArray[kRightFootGoal].m_X.t) * 0.5f;
    EXPECT_TRUE(test::Near(midway, animator->instance->pivot, 1e-6f));
    EXPECT_TRUE(test::Near(float4(-0.025f, -0.9f, 0.1f, 0.0f), midway, 1e-5f));
}

TEST_F(ControllerEvalTest, ThePivotCorrectsTheStepOnceInitialised)
{
    Build(RigAvatarKind::Humanoid);
    Bind();
    // Clearing the flag makes the evaluation use the pivot stored below as the one from the
    // previous step.
    animator->instance->pivotUninitialised = false;
    animator->instance->pivotWeight = 0.5f;
    // The height of 5 must not reach the step: only x and z are corrected, and half of 0.3 and
    // -0.2 gives 0.15 and -0.1.
    animator->instance->pivot = float4(0.3f, 5.0f, -0.2f, 0.0f);
    animator->input->feetPivotActive = 0.5f;
    animator->Evaluate(0.0f);
    // The feet and the step are all identity: the step moves by half the pivot's offset on the ground.
    EXPECT_TRUE(test::Near(float4(0.15f, 0.0f, -0.1f, 0.0f), animator->result->motion->m_DX.t, 1e-6f));
}

TEST(AccumulateRootMotion, TheRootAdvancesByTheStepInHumanScale)
{
    test::CountingAllocator allocator;
    struct Case
    {
        RigAvatarKind kind;
        float scale;
        float4 expected;
    };
    // The root at (1, 0, 0) turned 90° about y; the step 0.5 along z turned 30°.
    const Case cases[] = {{RigAvatarKind::Plain, 1.0f, float4(1.0f, 0.0f, 0.0f, 0.0f)},
                          {RigAvatarKind::RootChain, 1.0f, float4(1.5f, 0.0f, 0.0f, 0.0f)},
                          {RigAvatarKind::Humanoid, 2.0f, float4(2.0f, 0.0f, 0.0f, 0.0f)}};
    for (const Case& c : cases)
    {
        RigAvatar avatar(allocator, c.kind, 3, c.scale);
        AnimatorResult result;
        MotionRecord motion;
        motion.m_DX = test::Transform(float4(0.0f, 0.0f, 0.5f, 0.0f), test::AxisAngle(0, 1, 0, 0.5235988f), float4(1, 1, 1, 1));
        result.motion.Set(&motion);
        AnimatorInstance instance;
        instance.rootX = test::Transform(float4(1.0f, 0.0f, 0.0f, 0.0f), test::AxisAngle(0, 1, 0, 1.5707964f), float4(1, 1, 1, 1));
        // The step is turned by the root's rotation from before the step: 90° about y takes 0.5
        // along z to 0.5 along x, so the root goes to 1.5, or to 2 at human scale 2. Turning the
        // root first, to 120°, would give about 1.43 in x. A plain avatar ignores the step and
        // keeps its position and its 90°.
        AccumulateRootMotion(*avatar.avatar, result, instance);
        EXPECT_TRUE(test::Near(c.expected, instance.rootX.t, 1e-5f)) << int(c.kind);
        const float4 turned = c.kind == RigAvatarKind::Plain ? test::AxisAngle(0, 1, 0, 1.5707964f)
                                                             : test::AxisAngle(0, 1, 0, 1.5707964f + 0.5235988f);
        EXPECT_TRUE(test::Near(turned, instance.rootX.q, 1e-5f));
    }
}

TEST(BlendHumanPoses, WeightsAddTranslationsAndMusclesAndBlendRotations)
{
    HumanPose poses[2] = {test::MakePose(0.1f), test::MakePose(0.6f)};
    poses[1].m_RootX.q = -poses[1].m_RootX.q; // the other hemisphere blends the same
    const float weights[2] = {0.25f, 0.75f};
    // Starting from a different pose makes it visible which fields the blend writes; the copy
    // holds the ones it must leave alone.
    HumanPose out = test::MakePose(3.0f);
    const HumanPose before = out;
    BlendHumanPoses(out, poses, weights, 2);
    EXPECT_TRUE(test::Near(poses[0].m_RootX.t * 0.25f + poses[1].m_RootX.t * 0.75f, out.m_RootX.t, 1e-6f));
    // The minus sign undoes the negation above, so both rotations are added in the same
    // hemisphere. Adding q and -q without aligning them would make them cancel in part.
    const float4 q = math::normalize(poses[0].m_RootX.q * 0.25f - poses[1].m_RootX.q * 0.75f);
    EXPECT_TRUE(test::Near(q, out.m_RootX.q, 1e-6f));
    EXPECT_NEAR(0.25f * poses[0].m_DoFArray[9] + 0.75f * poses[1].m_DoFArray[9], out.m_DoFArray[9], 1e-6f);
    test::ExpectUntouchedFieldsKept(before, out);
    // One pose of full weight is itself.
    const float one = 1.0f;
    BlendHumanPoses(out, poses, &one, 1);
    test::ExpectAnimatedNear(poses[0], out, 1e-6f);
}

// Weights that sum below 1 (a cross-fade into a state whose clips are not all there yet): the
// rotations keep their blended direction, normalized, and are not pulled toward the identity;
// translations and muscles shorten with the sum.
TEST(BlendHumanPoses, WeightsSummingToSixTenthsKeepTheRotationsAndShortenTheRest)
{
    HumanPose poses[2] = {test::MakePose(0.1f), test::MakePose(0.6f)};
    const float weights[2] = {0.2f, 0.4f};
    HumanPose out;
    // The weights sum to 0.6 and are not scaled up to one. Normalising the rotation sum restores
    // its length, whereas translations and muscles have no such step and end up shorter.
    BlendHumanPoses(out, poses, weights, 2);
    const float4 q = math::normalize(poses[0].m_RootX.q * 0.2f + poses[1].m_RootX.q * 0.4f);
    EXPECT_TRUE(test::Near(q, out.m_RootX.q, 1e-6f));
    EXPECT_TRUE(test::Near(poses[0].m_RootX.t * 0.2f + poses[1].m_RootX.t * 0.4f, out.m_RootX.t, 1e-6f));
    for (int32_t g = 0; g < kGoalCount; ++g)
    {
        const float4 goal = math::normalize(poses[0].m_GoalArray[g].m_X.q * 0.2f + poses[1].m_GoalArray[g].m_X.q * 0.4f);
        EXPECT_TRUE(test::Near(goal, out.m_GoalArray[g].m_X.q, 1e-6f)) << g;
    }
    EXPECT_NEAR(0.2f * poses[0].m_DoFArray[9] + 0.4f * poses[1].m_DoFArray[9], out.m_DoFArray[9], 1e-6f);
    // One pose at 0.6 keeps its rotations exactly as they are.
    const float single = 0.6f;
    // Passes the second pose alone. 0.6q normalised is q again, while the translation is
    // multiplied by 0.6.
    BlendHumanPoses(out, poses + 1, &single, 1);
    EXPECT_TRUE(test::Near(poses[1].m_RootX.q, out.m_RootX.q, 1e-6f));
    EXPECT_TRUE(test::Near(poses[1].m_RootX.t * 0.6f, out.m_RootX.t, 1e-6f));
}

TEST_F(ControllerEvalTest, EvaluatingAllocatesNothing)
{
    for (RigAvatarKind kind : {RigAvatarKind::Plain, RigAvatarKind::RootChain, RigAvatarKind::Humanoid})
    {
        Build(kind);
        Bind();
        // Taken after Build and Bind, so the setup does not count. The total has to be the same
        // after 120 frames, which also rules out allocations that are freed again within a frame.
        const int allocations = allocator.Allocations();
        for (int frame = 0; frame < 120; ++frame)
        {
            // The parameter runs from 0 to 1.19 over the frames, so the evaluation is tried with
            // changing input.
            animator->controllerInstance->parameterValues->m_FloatValues[0] = 0.01f * float(frame);
            // The second request comes 10 frames, a third of a second, after the first. Its
            // transition with duration 0.5 is still running on clips of 1 s, so the path that
            // interrupts a transition is covered too.
            if (frame == 30 || frame == 40)
            {
                animator->input->playRequests[0].stateID = frame == 30 ? 2 : 1;
                animator->input->playRequests[0].transitionDuration = 0.5f;
                animator->StateMachine(0).playPending = true;
            }
            animator->Evaluate(1.0f / 30.0f);
        }
        EXPECT_EQ(allocations, allocator.Allocations()) << int(kind);
        TearDown();
    }
}
}
