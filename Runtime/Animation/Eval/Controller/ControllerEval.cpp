/*
 * Evaluates the layers of a controller into one set of values, one motion record and, for a human
 * avatar, the poses. EvaluateController goes through the layers in order: EvaluateLayer gathers
 * weighted slots from clips or from a saved result, blends them into the layer's scratch records,
 * and the outcome is then blended over the layers before it. A mask of untouched values runs
 * through the loop and decides at the end which values take their defaults. For humans the feet
 * pivot then corrects the motion and previews the new root. AccumulateRootMotion is the step that
 * moves the instance's root, so it belongs after EvaluateController, once per evaluation.
 */
#include "Runtime/Animation/Eval/Controller/ControllerEval.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Controller/LayerClipEval.h"
#include "Runtime/Animation/Eval/Human/HumanPoseLayers.h"
#include "Runtime/Animation/Eval/Motion/MotionBlend.h"
#include "Runtime/Animation/Eval/Values/ValueBlend.h"

namespace velmoro
{
namespace
{
// Weights are results of float arithmetic, so a full weight may miss 1 by a rounding error.
constexpr float kSingleSlotTolerance = 1.0e-6f;

bool IsSingleFullSlot(uint32_t count, const float* weights)
{
    return count == 1 && std::fabs(weights[0] - 1.0f) <= kSingleSlotTolerance;
}

// The rotation sum's next term: w·q turned to the sum's side.
math::float4 AlignedTerm(const math::float4& sum, const math::float4& q, float w)
{
    // q and -q are the same rotation, so adding a term from the far side would cancel the sum
    // instead of blending with it. A dot product of 0 keeps the sign as it is.
    return sum + q * (math::dot(sum, q) < 0.0f ? -w : w);
}

float PowerLane(float s, float w)
{
    // The power is taken of the magnitude because pow of a negative base with a fractional
    // exponent is NaN; the sign is put back afterwards. A scale of -4 at weight 0.5 gives -2.
    return std::copysign(std::pow(std::fabs(s), w), s);
}

// Accumulates one weighted transform of a pose blend.
struct TransformSum
{
    math::float4 t;
    math::float4 q;
    // Scales are multiplied together, so they start at 1 where the sums start empty.
    math::float4 s = math::float4(1.0f, 1.0f, 1.0f, 1.0f);

    void Add(const math::xform& x, float w)
    {
        t += x.t * w;
        q = AlignedTerm(q, x.q, w);
        // This is a weighted geometric mean: scales 4 and 1 at 0.5 each give 2 · 1 = 2, not 2.5.
        // Weights that sum below 1 pull a positive scale towards 1.
        s = s * math::float4(PowerLane(x.s.x, w), PowerLane(x.s.y, w), PowerLane(x.s.z, w), PowerLane(x.s.w, w));
    }

    // Weights that sum below 1 shorten the translations, and leave the rotations' direction:
    // the sum is normalized.
    math::xform Result() const
    {
        math::xform x;
        x.t = t;
        // The test keeps a zero quaternion, as left by no terms or by weights of 0, from being
        // normalized into NaN.
        x.q = math::dot(q, q) > 0.0f ? math::normalize(q) : math::quatIdentity();
        x.s = s;
        return x;
    }
};

// |2·atan(v / w)| per lane of the rotation's vector part, then its length.
float TurnAngle(const math::float4& q)
{
    float lanes[3] = {q.x, q.y, q.z};
    float squared = 0.0f;
    for (float& v : lanes)
    {
        // The zero test avoids 0 / 0 when w is 0 too; any other v over a w of 0 gives an angle of
        // π. Dividing by w also makes q and -q agree. A quarter turn about y has y = w, so the
        // lane is 2 · atan(1) = π/2.
        const float a = v == 0.0f ? 0.0f : 2.0f * std::atan(v / q.w);
        squared += a * a;
    }
    return std::sqrt(squared);
}

float Length3(const math::float4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The speed and turn rate of one foot of one slot.
void FootSpeed(const math::xform& previousFoot, const math::xform& delta, const math::xform& goal, float deltaTime,
               float& speed, float& turnRate)
{
    // The root's step carries this frame's goal into the frame the previous foot is given in, so a
    // foot that stays planted while the body moves yields no step.
    const math::xform step = math::xformInvMul(previousFoot, math::xformMul(delta, goal));
    // The maximum runs over every slot and layer evaluated, without their weights, as the
    // references point into the shared footMotion. A step of 0.02 in 0.02 s counts as speed 1.
    speed = std::max(speed, Length3(step.t) / deltaTime);
    turnRate = std::max(turnRate, TurnAngle(step.q) / deltaTime);
}

math::float4 Lerp(const math::float4& a, const math::float4& b, float w)
{
    return a + (b - a) * w;
}

// a · b with the rotations multiplied as they are.
math::xform ComposeRoot(const math::xform& a, const math::xform& b)
{
    math::xform r;
    // b is expressed in a's frame, so its translation is scaled and turned by a first. The order
    // of the arguments matters: the accumulated root comes first, the new step second.
    r.t = a.t + math::quatMulVec(a.q, a.s * b.t);
    r.q = math::quatMul(a.q, b.q);
    r.s = a.s * b.s;
    return r;
}

float HumanScale(const AvatarConstant& avatar)
{
    return avatar.IsHuman() ? avatar.m_Human->m_Scale : 1.0f;
}

void FeetPivotAndRoot(const ControllerBinding& binding, const AnimatorEvalInput& input, AnimatorResult& result,
                      AnimatorInstance& instance, AnimatorScratch& scratch)
{
    MotionRecord& motion = *result.motion;
    // This block uses the pivot and pivotWeight of the previous evaluation, so it has to run
    // before both are replaced below.
    if (!instance.pivotUninitialised)
    {
        const math::float4 between =
            Lerp(motion.m_PrevLeftFootX.t, motion.m_PrevRightFootX.t, instance.pivotWeight);
        // How far the pivot lies from the same point between the previous feet. Height is dropped,
        // so the correction slides the root horizontally in the motion's own frame, and
        // feetPivotActive scales it, 0 turning it off.
        math::float4 d = instance.pivot - between;
        d.y = 0.0f;
        d = d * input.feetPivotActive;
        motion.m_DX.t += math::quatMulVec(motion.m_DX.q, motion.m_DX.s * d);
    }
    const float left = scratch.footMotion.x;
    const float right = scratch.footMotion.z;
    // The weight leans towards the slower foot: left speed 1 and right speed 0 give 1.25 / 1.5 ≈
    // 0.83, close to the right foot. Two resting feet give 0.5, and the added constants keep the
    // divisor above 0.
    instance.pivotWeight = std::clamp((left + 0.25f) / (left + right + 0.5f), 0.0f, 1.0f);
    const HumanPose& rootPose = *result.rootLayersPose;
    instance.pivot = Lerp(rootPose.m_GoalArray[kLeftFootGoal].m_X.t, rootPose.m_GoalArray[kRightFootGoal].m_X.t,
                          instance.pivotWeight);
    // Works on a copy, so m_DX stays unscaled and AccumulateRootMotion can apply the avatar's
    // scale itself. The outcome goes to the scratch root, leaving instance.rootX as it was.
    math::xform step = motion.m_DX;
    step.t = step.t * HumanScale(*binding.avatar);
    scratch.rootX = ComposeRoot(instance.rootX, step);
}
}

void ResetHumanPose(HumanPose& pose)
{
    pose.m_RootX = math::xform();
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = math::xform();
    std::fill_n(pose.m_DoFArray, kMuscleCount, 0.0f);
    std::fill_n(pose.m_LeftHandPose.m_DoFArray, kHandMuscleCount, 0.0f);
    std::fill_n(pose.m_RightHandPose.m_DoFArray, kHandMuscleCount, 0.0f);
}

void ResetMotionRecord(MotionRecord& motion)
{
    motion = MotionRecord();
}

void BlendHumanPoses(HumanPose& destination, const HumanPose* poses, const float* weights, uint32_t count)
{
    // Clears the muscles that the loop adds to, so destination must not be one of the source
    // poses. With a count of 0 the muscles stay 0 and the transforms come out of empty sums.
    ResetHumanPose(destination);
    TransformSum root;
    TransformSum goals[kGoalCount];
    for (uint32_t k = 0; k < count; ++k)
    {
        const HumanPose& pose = poses[k];
        const float w = weights[k];
        root.Add(pose.m_RootX, w);
        for (int32_t g = 0; g < kGoalCount; ++g)
            goals[g].Add(pose.m_GoalArray[g].m_X, w);
        // Muscles are summed without normalizing: 0.8 at a total weight of 0.5 ends up as 0.4.
        for (int32_t i = 0; i < kMuscleCount; ++i)
            destination.m_DoFArray[i] += w * pose.m_DoFArray[i];
        for (int32_t i = 0; i < kHandMuscleCount; ++i)
        {
            destination.m_LeftHandPose.m_DoFArray[i] += w * pose.m_LeftHandPose.m_DoFArray[i];
            destination.m_RightHandPose.m_DoFArray[i] += w * pose.m_RightHandPose.m_DoFArray[i];
        }
    }
    destination.m_RootX = root.Result();
    for (int32_t g = 0; g < kGoalCount; ++g)
        destination.m_GoalArray[g].m_X = goals[g].Result();
}

bool BlendLayerSlotValues(const ValueArray& defaults, const ValueMask& mask, const ValueArray* const* slotValues,
                          const float* slotWeights, uint32_t slotCount, ValueArray& layerValues, ValueArray* savedValues,
                          ValueMask* savedMask, const ValueArray* resultValues, bool additive)
{
    // True means the layer's values already sit in resultValues and layerValues was not written,
    // so the caller must not blend layerValues.
    bool direct = false;
    if (IsSingleFullSlot(slotCount, slotWeights))
    {
        if (resultValues != nullptr)
            direct = true;
        else
            CopyValuesMasked(*slotValues[0], layerValues, mask);
    }
    else if (slotCount > 0)
        BlendValueArrays(additive ? nullptr : &defaults, layerValues, mask, slotValues, slotWeights, slotCount);
    else
        CopyValuesMasked(defaults, layerValues, mask);
    // The copy is taken from wherever the result ended up. Values outside the mask keep old
    // contents in savedValues, so the mask is saved with them to tell which ones count.
    if (savedValues != nullptr && savedMask != nullptr)
    {
        CopyValuesMasked(direct ? *resultValues : layerValues, *savedValues, mask);
        CopyValueMask(*savedMask, mask);
    }
    return direct;
}

void BlendLayerSlotPoses(const HumanPose* slotPoses, const float* slotWeights, uint32_t slotCount, HumanPose& layerPose,
                         HumanPose* savedPose)
{
    // A lone full slot is copied, which spares it the rounding of the powers and of the
    // normalization.
    if (IsSingleFullSlot(slotCount, slotWeights))
        layerPose = slotPoses[0];
    else if (slotCount > 0)
        BlendHumanPoses(layerPose, slotPoses, slotWeights, slotCount);
    if (savedPose != nullptr)
        *savedPose = layerPose;
}

LayerEvaluation EvaluateLayer(const ControllerBinding& binding, const AnimatorEvalInput& input, uint32_t layerIndex,
                              AnimatorInstance& instance, AnimatorScratch& scratch, ClipPlaybackSet& playbacks,
                              ValueArray* resultValues)
{
    LayerEvaluation evaluation;
    const AvatarConstant& avatar = *binding.avatar;
    const bool human = avatar.IsHuman();
    const bool generic = avatar.HasRootMotion();
    const bool hasMotion = human || generic;
    const LayerConstant& layer = *binding.controller->m_LayerArray[layerIndex];
    const bool additive = layer.m_LayerBlendingMode == LayerBlendingMode::Additive;
    ControllerScratch& cs = *scratch.controllerScratch;
    ControllerInstance& controllerInstance = *instance.controllerInstance;
    StateMachineInstance& stateMachine = *controllerInstance.stateMachines[layer.m_StateMachineIndex];
    const StateMachineResult& stateResult = *cs.stateMachineResults[layer.m_StateMachineIndex];
    LayerInstance& saved = controllerInstance.layers[layerIndex];
    LayerBlendScratch& blend = *cs.layerBlend;
    float* const weights = blend.slotWeights.Get();

    // Starts empty, because what the layer animates is added to the mask slot by slot.
    SetValueMask(*cs.layerMask, false);
    uint32_t slots = 0;
    if (stateMachine.interrupted && blend.capacity > 0)
    {
        // The frozen last result fades out from slot 0; what only it animated fades with it.
        weights[0] = 1.0f - stateResult.blendFactor;
        saved.blendFactor = stateResult.blendFactor;
        CopyValueArray(*saved.savedValues, resultValues != nullptr ? *resultValues : *blend.slotValues[0]);
        OrValueMask(*cs.layerMask, *saved.savedMask);
        if (hasMotion)
            CopyMotionMasked(blend.slotMotions[0], *saved.savedMotion, generic, human, layer.m_BodyMask);
        if (human)
            blend.slotPoses[0] = *saved.savedHumanPose;
        slots = 1;
        // One pass instead of two: the frozen result in slot 0 stands in for the pass with the
        // flag set, and the clips of this pass follow from slot 1. At a blend factor of 0.3 the
        // frozen slot weighs 0.7.
        EvaluateLayerClips(binding, input, layerIndex, additive, false, slots, scratch, resultValues, playbacks, weights);
    }
    else
    {
        EvaluateLayerClips(binding, input, layerIndex, additive, true, slots, scratch, resultValues, playbacks, weights);
        EvaluateLayerClips(binding, input, layerIndex, additive, false, slots, scratch, resultValues, playbacks, weights);
    }

    const ValueArray** const sources = blend.slotValueSources.Get();
    // For the base layer slot 0 is the result array itself, which is what allows a single full
    // slot to need no copy at all.
    for (uint32_t s = 0; s < slots; ++s)
        sources[s] = (s == 0 && resultValues != nullptr) ? resultValues : blend.slotValues[s].Get();
    // Results are saved while a transition runs, because the interrupted branch above reads them
    // back as its slot 0. Null targets turn saving off.
    const bool saving = stateMachine.inTransition;
    evaluation.direct = BlendLayerSlotValues(*binding.defaultValues, *cs.layerMask, sources, weights, slots, *cs.layerValues,
                                             saving ? saved.savedValues.Get() : nullptr,
                                             saving ? saved.savedMask.Get() : nullptr, resultValues, additive);
    if (hasMotion)
    {
        const MotionRecord** const motions = blend.slotMotionSources.Get();
        for (uint32_t s = 0; s < slots; ++s)
            motions[s] = &blend.slotMotions[s];
        BlendMotions(motions, weights, int32_t(slots), *cs.layerMotion, saving ? saved.savedMotion.Get() : nullptr, generic,
                     human, layer.m_BodyMask);
    }
    if (human)
    {
        BlendLayerSlotPoses(blend.slotPoses.Get(), weights, slots, *cs.layerHumanPose,
                            saving ? saved.savedHumanPose.Get() : nullptr);
        // A time step of 0 has no speed and would divide by zero, so the foot motion keeps its
        // value.
        if (input.deltaTime != 0.0f)
        {
            math::float4& foot = scratch.footMotion;
            for (uint32_t s = 0; s < slots; ++s)
            {
                const MotionRecord& motion = blend.slotMotions[s];
                const HumanPose& pose = blend.slotPoses[s];
                FootSpeed(motion.m_PrevLeftFootX, motion.m_DX, pose.m_GoalArray[kLeftFootGoal].m_X, input.deltaTime,
                          foot.x, foot.y);
                FootSpeed(motion.m_PrevRightFootX, motion.m_DX, pose.m_GoalArray[kRightFootGoal].m_X, input.deltaTime,
                          foot.z, foot.w);
            }
        }
    }
    evaluation.slotCount = slots;
    return evaluation;
}

void EvaluateController(const ControllerBinding& binding, const AnimatorEvalInput& input, AnimatorResult& result,
                        AnimatorInstance& instance, AnimatorScratch& scratch, ClipPlaybackSet& playbacks)
{
    const AvatarConstant& avatar = *binding.avatar;
    const bool human = avatar.IsHuman();
    const bool rootMotion = avatar.HasRootMotion();
    const bool hasMotion = human || rootMotion;
    ControllerScratch* const cs = scratch.controllerScratch.Get();
    if (cs != nullptr)
    {
        // Every value starts as untouched. Whatever is still marked after the last layer gets its
        // default.
        SetValueMask(*cs->untouchedMask, true);
        cs->clipSlotCount = 0;
    }
    if (hasMotion)
        ResetMotionRecord(*result.motion);
    if (human)
        scratch.footMotion = math::float4(0.0f, 0.0f, 0.0f, 0.0f);

    const ControllerConstant* const controller = binding.controller.Get();
    ControllerInstance* const controllerInstance = instance.controllerInstance.Get();
    if (controller != nullptr && controllerInstance != nullptr && controllerInstance->stateMachineCount > 0 && cs != nullptr)
    {
        const LayerClipSet& clipSet = *binding.clipSet;
        ValueArray& values = *result.values;
        for (uint32_t i = 0; i < controller->m_LayerCount; ++i)
        {
            const LayerConstant& layer = *controller->m_LayerArray[i];
            // The order matters: the index is checked against the count before it is used to read
            // the array.
            if (layer.m_StateMachineIndex == kNoStateMachine || layer.m_StateMachineIndex >= controllerInstance->stateMachineCount ||
                controllerInstance->stateMachines[layer.m_StateMachineIndex].IsNull())
                continue;
            const bool additive = layer.m_LayerBlendingMode == LayerBlendingMode::Additive;
            // The base layer plays at full weight whatever layerWeights[0] holds. Above it the
            // layer's weight is multiplied by that of its motion set: 0.5 · 0.8 = 0.4, and a set
            // out of range gives 0.
            float weight = 1.0f;
            if (i > 0)
            {
                const StateMachineInstance& stateMachine = *controllerInstance->stateMachines[layer.m_StateMachineIndex];
                const uint32_t set = layer.m_StateMachineMotionSetIndex;
                const float setWeight = set < stateMachine.motionSetCount ? stateMachine.motionSetWeights[set] : 0.0f;
                weight = controllerInstance->layerWeights[i] * setWeight;
            }
            const LayerEvaluation evaluation =
                EvaluateLayer(binding, input, i, instance, scratch, playbacks, i == 0 ? &values : nullptr);
            // Applied after EvaluateLayer, so the mask saved during a transition is the one
            // without this restriction.
            if (!clipSet.layerValueMasks.IsNull() && !clipSet.layerValueMasks[i].IsNull())
                AndValueMask(*cs->layerMask, *clipSet.layerValueMasks[i]);
            // Only the base layer can be direct, since it alone is given the result array;
            // replacing the whole untouched mask therefore loses nothing from earlier layers.
            // Values its value mask excludes may already be written in the result, but the
            // inverted mask marks them untouched and the default copy below overwrites them.
            if (evaluation.direct)
            {
                CopyValueMask(*cs->untouchedMask, *cs->layerMask);
                InvertValueMask(*cs->untouchedMask);
            }
            else
                BlendLayerValues(*binding.defaultValues, *cs->layerValues, *cs->layerMask, weight, additive, values,
                                 *cs->untouchedMask);
            if (hasMotion)
            {
                // Without slots the base layer has nothing to blend, so the result is reset rather
                // than taken from the layer's scratch record.
                if (i == 0 && evaluation.slotCount == 0)
                    ResetMotionRecord(*result.motion);
                else
                {
                    // Layers move a generic root by their own flag; without the flag table none
                    // does.
                    const bool layerRootMotion =
                        rootMotion && !binding.layerRootMotion.IsNull() && binding.layerRootMotion.Get()[i];
                    BlendLayerMotion(*cs->layerMotion, i, weight, additive, *result.motion, layerRootMotion, human,
                                     layer.m_BodyMask);
                }
            }
            if (human)
            {
                if (i == 0 && evaluation.slotCount == 0)
                {
                    ResetHumanPose(*result.rootLayersPose);
                    ResetHumanPose(*result.outputPose);
                }
                else
                    BlendLayerHumanPose(*avatar.m_Human, *cs->layerHumanPose, layer.m_BodyMask, i, weight, additive,
                                        *result.outputPose, *result.rootLayersPose);
            }
        }
        // Has to wait for the last layer, as any layer may still touch a value. Mapped parameters
        // are copied after it, so the defaults cannot overwrite them.
        CopyValuesMasked(*binding.defaultValues, values, *cs->untouchedMask);
        if (!clipSet.parameterValueMap.IsNull() && !controller->m_Values.IsNull() && binding.values.Get() != nullptr)
            CopyValuesByMap(*binding.values, values, *controller->m_Values, *controllerInstance->parameterValues,
                            clipSet.parameterValueMap.Get());
    }
    // Needs the foot speeds, root pose and motion of all layers, hence its place after the loop.
    // It also runs when the layers were skipped.
    if (human)
        FeetPivotAndRoot(binding, input, result, instance, scratch);
}

void AccumulateRootMotion(const AvatarConstant& avatar, const AnimatorResult& result, AnimatorInstance& instance)
{
    if (!avatar.IsHuman() && !avatar.HasRootMotion())
        return;
    // A copy again, so the motion record is left unchanged. Calling this twice for one evaluation
    // would move the root by the same step twice.
    math::xform step = result.motion->m_DX;
    if (avatar.IsHuman())
        step.t = step.t * avatar.m_Human->m_Scale;
    instance.rootX = ComposeRoot(instance.rootX, step);
}
}
