/*
 * Turns the clip list that a state machine produced for one side of a layer into filled blend
 * slots. For each clip it evaluates motion, samples the curves into a shared buffer, binds them to
 * the slot's values, applies the pose, additive and loop corrections, and then stores the weight
 * and an event record. The state machine's result must be ready beforehand. The slot counter
 * belongs to the caller, so a second call for the other side can continue behind the first one's
 * slots.
 */
#include "Runtime/Animation/Eval/Controller/LayerClipEval.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Clip/AdditiveHumanPose.h"
#include "Runtime/Animation/Eval/Clip/ClipSampling.h"
#include "Runtime/Animation/Eval/Clip/ClipValues.h"
#include "Runtime/Animation/Eval/Clip/HumanClipPose.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Clip/ClipMotion.h"
#include "Runtime/Animation/Eval/Motion/RootBoneCorrection.h"

namespace velmoro
{
namespace
{
constexpr int32_t kLastTargetIndex = 5;

// The gravity weight of a clip's motion: the animated value when the clip animates it, else
// 1 for a clip that bakes its height.
float GravityWeight(const LayerClipSet& clipSet, const ClipMuscleConstant& clip, const ValueArray& values,
                    const ValueMask& animated)
{
    // The index is negative when there is no such value, and it is checked against both the mask
    // and the values because each has its own float count. A value that this clip does not animate
    // is ignored in favour of the clip's own flag.
    const int32_t g = clipSet.gravityWeightIndex;
    if (g >= 0 && uint32_t(g) < animated.m_FloatCount && animated.m_FloatValues[uint32_t(g)] &&
        uint32_t(g) < values.m_FloatCount)
        return values.m_FloatValues[uint32_t(g)];
    return clip.m_LoopBlendPositionY ? 1.0f : 0.0f;
}

// The clip slot's record for the clip events, while there is room: the clip, its layer and
// weight, and its times at the previous and at this evaluation.
void RecordClipSlot(ControllerScratch& cs, const LayerClipEntry& entry, const ClipMuscleConstant& clip, uint32_t layerIndex,
                    float weight, float previousTime, float clipCycleOffset, bool reverse, float clipTime)
{
    // A full record array drops only the event record; the clip keeps its slot and weight and
    // still takes part in the blend.
    if (cs.clipSlotCount >= cs.clipSlotCapacity)
        return;
    ClipSlotRecord& record = cs.clipSlots[cs.clipSlotCount];
    record.globalClipIndex = entry.globalClipIndex;
    record.layerIndex = int32_t(layerIndex);
    record.weight = weight;
    // The previous time goes through the same start, stop, offset, loop and direction mapping as
    // the current one, so both lie on the clip's own time line and can be compared.
    record.previousClipTime =
        ClipTime(previousTime, clip.m_StartTime, clip.m_StopTime, clipCycleOffset, clip.m_LoopTime, reverse).time;
    record.clipTime = clipTime;
    record.reverse = reverse ? 1 : 0;
    record.padding[0] = record.padding[1] = record.padding[2] = 0;
    ++cs.clipSlotCount;
}
}

void EvaluateLayerClips(const ControllerBinding& binding, const AnimatorEvalInput& input, uint32_t layerIndex, bool additive,
                        bool currentSide, uint32_t& slotCounter, AnimatorScratch& scratch, ValueArray* firstSlotValues,
                        ClipPlaybackSet& playbacks, float* slotWeights)
{
    const AvatarConstant& avatar = *binding.avatar;
    const LayerClipSet& clipSet = *binding.clipSet;
    const bool human = avatar.IsHuman();
    const bool rootBone = avatar.HasRootMotion();
    const bool hasMotion = human || rootBone;
    const LayerConstant* const layer = GetLayerConstant(*binding.controller, layerIndex);
    if (layer == nullptr || layer->m_StateMachineIndex == kNoStateMachine)
        return;
    ControllerScratch& cs = *scratch.controllerScratch;
    if (layer->m_StateMachineIndex >= cs.stateMachineCount)
        return;
    const StateMachineResult* const result = cs.stateMachineResults[layer->m_StateMachineIndex].Get();
    const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
    // This check covers both sides, since they are built with the motion-set count stored in the
    // result. Each early return leaves slotCounter, the weights and the records as they were.
    if (result == nullptr || motionSet >= result->motionSetCount)
        return;
    const StateBlend& side = currentSide ? result->current : result->next;
    const StateBlend& otherSide = currentSide ? result->next : result->current;
    const ClipBlendList& list = side.clipLists[motionSet];
    if (list.count == 0)
        return;

    // With a blend factor of 0.25 the current side gets 0.75 and the next side 0.25. A layer above
    // 0 whose other side is empty takes the full 1 instead, while layer 0 keeps its fraction.
    float sideWeight = currentSide ? 1.0f - result->blendFactor : result->blendFactor;
    if (layerIndex >= 1 && otherSide.clipLists[0].count == 0)
        sideWeight = 1.0f;
    LayerBlendScratch& blend = *cs.layerBlend;
    // Every clip samples into this one buffer, so its values and human pose have to be taken out
    // before the next clip is sampled.
    float* const buffer = playbacks.outputBuffer->values.Get();

    for (uint32_t m = 0; m < list.count; ++m)
    {
        const uint32_t c = list.clipIndices[m];
        const LayerClipEntry* const entry = GetLayerClipEntry(clipSet, layerIndex, c);
        const ClipMuscleConstant* const clip = entry != nullptr ? entry->clip.Get() : nullptr;
        ClipPlayback* const playback = GetClipPlayback(playbacks, layerIndex, c);
        // Skipping here does not advance the counter, so the filled slots stay contiguous.
        if (clip == nullptr || playback == nullptr)
            continue;
        const uint32_t n = slotCounter;
        if (n >= blend.capacity)
            continue;
        const bool reverse = list.reverse[m];
        const bool mirror = list.mirror[m];
        const float cycleOffset = list.cycleOffsets[m];
        MotionRecord* const motion = hasMotion ? &blend.slotMotions[n] : nullptr;
        HumanPose* const pose = human ? &blend.slotPoses[n] : nullptr;

        ClipEvalInput clipInput;
        clipInput.time = side.time;
        clipInput.previousTime = side.previousTime;
        clipInput.reverse = reverse;
        clipInput.mirror = mirror;
        clipInput.cycleOffset = cycleOffset;
        // hasMotion is true in both branches, so motion is never null when it is dereferenced.
        if (human)
            EvaluatePreviousFeet(*clip, clipInput, *motion, *playback);
        else if (rootBone)
            EvaluateClipMotion(*clip, clipInput, *motion, *playback);

        // Only slot 0 can be redirected, and only when the caller passes a target; later slots use
        // the scratch's own arrays.
        ValueArray& values = (firstSlotValues != nullptr && n == 0) ? *firstSlotValues : *blend.slotValues[n];
        // The clip's own offset and the one from the blend list add up, for example 0.25 + 0.5 =
        // 0.75. The sum serves both the sampling and the event record, so events match the sampled
        // pose.
        const float clipCycleOffset = clip->m_CycleOffset + cycleOffset;
        const ClipTimeResult time =
            ClipTime(side.time, clip->m_StartTime, clip->m_StopTime, clipCycleOffset, clip->m_LoopTime, reverse);
        if (!clip->m_Clip.IsNull())
            SampleClip(*clip->m_Clip, time.time, *playback, buffer);
        BindClipValues(*binding.defaultValues, buffer, *entry, clipSet.objectMappingStride, values, *cs.frozenMask);
        // The frozen mask describes this clip alone and is reused for the next, so it is merged
        // into the layer's mask here.
        OrValueMask(*cs.layerMask, *cs.frozenMask);
        const bool loopBlend = clip->m_LoopTime && clip->m_LoopBlend;
        // The additive and the loop correction below both read these values, so they are computed
        // when either one will run. This comes before CorrectRootBoneValues, which takes them too.
        if (additive || loopBlend)
            ClipStartStopValues(*clip, *entry, *cs.frozenMask, *cs.clipStartValues, *cs.clipStopValues);

        if (hasMotion)
        {
            if (human)
            {
                ClipEvalInput poseInput = clipInput;
                // An out-of-range target is clamped, not rejected: -1 becomes 0 and 9 becomes 5.
                poseInput.targetIndex = std::clamp(input.targetIndex, 0, kLastTargetIndex);
                poseInput.targetTime = input.targetTime;
                EvaluateClipHumanPose(*clip, poseInput, buffer, *motion, *pose, *playback);
                if (additive)
                    MakeAdditiveHumanPose(*clip, *pose, *motion, *scratch.humanPose);
            }
            else
                CorrectRootBoneValues(avatar, binding.transformBindings.Get(), *motion, values, *cs.clipStartValues,
                                      *cs.clipStopValues, *scratch.localPose, *scratch.globalPose);
            // Read after the root-bone correction but before the additive and loop corrections
            // rewrite the values.
            motion->m_GravityWeight = GravityWeight(clipSet, *clip, values, *cs.frozenMask);
        }
        if (additive)
            SubtractReferenceValues(*cs.clipStartValues, values, *cs.frozenMask);
        if (loopBlend)
            BlendLoopPose(*cs.clipStartValues, *cs.clipStopValues, values, time.normalizedTime, *cs.frozenMask);

        // A side weight of 0.75 and a clip weight of 0.4 give 0.3. The weight shares its index
        // with the slot's values, motion and pose.
        slotWeights[n] = sideWeight * list.weights[m];
        RecordClipSlot(cs, *entry, *clip, layerIndex, slotWeights[n], side.previousTime, clipCycleOffset, reverse, time.time);
        ++slotCounter;
    }
}
}
