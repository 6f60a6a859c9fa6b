// Target matching: a humanoid's root motion bent so that a body part reaches a world pose.
#include "Runtime/Animation/Animator/AnimatorTargetMatching.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Animator/AnimatorMemory.h"
#include "Runtime/Animation/Animator/AnimatorWarnings.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Animation/Eval/Controller/ControllerBinding.h"
#include "Runtime/Animation/Eval/Controller/ControllerConstant.h"
#include "Runtime/Animation/Eval/Controller/ControllerRecords.h"
#include "Runtime/Animation/Eval/Human/AvatarConstant.h"
#include "Runtime/Animation/Eval/Human/Human.h"
#include "Runtime/Animation/Eval/Motion/MotionRecord.h"
#include "Runtime/Utilities/Log.h"

namespace
{
using namespace velmoro;

// Shared by MatchTarget and SetTarget, which log it and return before changing any state.
const char* const kInvalidTargetIndex = "Invalid Target Index";

// Layer 0's current state as of the last evaluation; time 0 and duration 1 without one.
struct LayerState
{
    bool valid = false;
    float time = 0.0f;     // normalized
    float duration = 1.0f; // seconds
    uint32_t nameID = 0;
    uint32_t pathID = 0;
    bool loop = false;
    bool inTransition = false;
};

LayerState ReadLayerZero(const ControllerBinding* binding, const ControllerInstance* instance)
{
    LayerState state;
    // Each missing link, from the binding down to the current state's record, returns the
    // defaults, so callers can do their time arithmetic without null checks of their own.
    const ControllerConstant* const controller = binding != nullptr ? binding->controller.Get() : nullptr;
    if (controller == nullptr || instance == nullptr || controller->m_LayerCount == 0)
        return state;
    const uint32_t index = controller->m_LayerArray[0]->m_StateMachineIndex;
    const StateMachineConstant* const machine = GetLayerStateMachine(*controller, 0);
    if (machine == nullptr || index >= instance->stateMachineCount || instance->stateMachines[index].IsNull())
        return state;
    const StateMachineInstance& running = *instance->stateMachines[index];
    const uint32_t current = running.currentState;
    // The index must fit both the running instance and the constant, since the same number picks a
    // record from each below.
    if (current >= running.stateCount || current >= machine->m_StateConstantCount || running.states[current].IsNull())
        return state;
    const StateConstant& constant = *machine->m_StateConstantArray[current];
    const StateInstance& played = *running.states[current];
    state.valid = true;
    state.time = played.time;
    state.duration = played.duration;
    state.nameID = constant.m_NameID;
    state.pathID = constant.m_PathID;
    state.loop = constant.m_Loop;
    state.inTransition = running.inTransition;
    return state;
}

// The orientation offset of IK goal 0 to 3, between its stored rotation and the one scripts see.
math::float4 GoalOrientationOffset(int goal)
{
    // Goals are target indices less 2, so the default covers both feet. The offset is multiplied
    // on the right of a goal's rotation, which applies it in the goal's own frame.
    switch (goal)
    {
    case 2:
        return math::float4(0.707107f, 0.0f, 0.707107f, 0.0f);
    case 3:
        return math::float4(0.0f, 0.707107f, 0.0f, 0.707107f);
    default:
        return math::float4(0.5f, -0.5f, 0.5f, 0.5f);
    }
}

// The rotation turned `weight` of the way from the identity, along the shorter arc.
math::float4 BlendFromIdentity(math::float4 rotation, float weight)
{
    // q and -q are the same rotation, but a negative w takes the long way round: a 270 degree turn
    // at weight 0.5 would give 135 degrees, where the flipped one gives -45.
    if (rotation.w < 0.0f)
        rotation = -rotation;
    // A component-wise blend is shorter than unit length between its ends, hence the normalize.
    // Weight 0 gives the identity and weight 1 the full rotation.
    const math::float4 blended = math::quatIdentity() * (1.0f - weight) + rotation * weight;
    return math::normalize(blended);
}

// A body part's pose relative to the root as the evaluation left it; a rotation of no length
// (a clip without human data) is the identity.
math::xform RelativePart(const math::xform& part, float humanScale)
{
    math::xform relative = part;
    relative.t = part.t * humanScale;
    // Written as a negated "greater than" so that a NaN length also ends up as the identity.
    if (!(math::dot(part.q, part.q) > 1e-10f))
        relative.q = math::quatIdentity();
    return relative;
}

math::float4 ToFloat4(const Vector3f& v)
{
    return math::float4(v.x, v.y, v.z, 0.0f);
}
}

math::xform CorrectRootMotionForMatch(const TargetMatchStep& step)
{
    // A human without size does not move by root motion at all.
    if (!(step.humanScale > 0.0f))
        return step.delta;
    const math::xform& root = step.root;
    // Where the root would stand after this step without a correction. The delta is relative to
    // the root, so it is turned by the root's rotation, and its translation is scaled to world
    // units.
    const math::float4 predictedRotation = math::normalize(math::quatMul(root.q, step.delta.q));
    const math::float4 predictedPosition = root.t + math::quatMulVec(root.q, step.delta.t * step.humanScale * root.s);
    const math::float4 partRotation = math::quatMul(predictedRotation, step.part.q);

    // The world-space turn that takes the part's predicted rotation to the match rotation. It goes
    // on the left of the predicted root rotation, so at full weight the root's rotation times the
    // part's equals the match rotation.
    const math::float4 turn = math::quatMul(step.matchRotation, math::quatConj(partRotation));
    const math::float4 rotation = math::normalize(
        math::quatMul(BlendFromIdentity(turn, step.weights.m_RotationWeight * step.fraction), predictedRotation));
    // Uses the corrected rotation: turning the root swings the part about it, and a position error
    // measured before the turn would leave the part beside the match position.
    const math::float4 partPosition = predictedPosition + math::quatMulVec(rotation, step.part.t * root.s);
    const Vector3f& weights = step.weights.m_PositionXYZWeight;
    // Each world axis is corrected by its own weight. With the part at x = 2, the match at x = 3,
    // weight 1 and fraction 0.25, the root moves 0.25 along x.
    const math::float4 correction =
        (step.matchPosition - partPosition) * math::float4(weights.x, weights.y, weights.z, 0.0f) * step.fraction;

    math::xform corrected = step.delta;
    const math::float4 inverseRoot = math::quatConj(root.q);
    corrected.q = math::normalize(math::quatMul(inverseRoot, rotation));
    // Undoes the steps that gave predictedPosition, in reverse: subtract the root, turn back into
    // its frame, divide by both scales. The early return on humanScale keeps a zero human scale
    // out of this division.
    corrected.t = math::quatMulVec(inverseRoot, predictedPosition + correction - root.t) * math::rcp(root.s * step.humanScale);
    corrected.t.w = 0.0f;
    return corrected;
}

void AnimatorTargetMatching::MatchTarget(const Vector3f& matchPosition, const Quaternionf& matchRotation,
                                         AvatarTarget targetIndex, const MatchTargetWeightMask& weightMask,
                                         float startNormalizedTime, float targetNormalizedTime)
{
    // The unsigned cast lets one comparison refuse negative indices too, as -1 becomes a very
    // large number.
    if (uint32_t(targetIndex) >= uint32_t(kAvatarTargetCount))
    {
        ErrorString(kInvalidTargetIndex);
        return;
    }
    if (IsMatchingTarget() || !m_Memory.IsBound())
        return;
    const LayerState layer = ReadLayerZero(m_Memory.binding, m_Memory.controllerInstance);
    if (layer.inTransition)
        return m_Warnings.Log("Calling Animator.MatchTarget while in transition does not have any effect");
    // The whole part of the time counts finished loops: 2.4 is 0.4 into the third pass. The window
    // is moved into that pass to become absolute.
    const float whole = std::floor(layer.time);
    const float fraction = layer.time - whole;
    float start = whole + startNormalizedTime;
    float end = whole + targetNormalizedTime;
    // Inside the window, correction starts now: at time 2.4 a window of 0.2 to 0.6 becomes 2.4 to
    // 2.6. Past it, the window moves to the next loop: at 2.7 it becomes 3.2 to 3.6.
    if (fraction > startNormalizedTime && fraction < targetNormalizedTime)
        start = layer.time;
    else if (fraction > startNormalizedTime)
    {
        start += 1.0f;
        end += 1.0f;
    }
    // A state that does not loop has no next pass. At time 0.7 a window of 0.2 to 0.5 has moved to
    // start at 1.2, beyond 0.5, so the request is dropped with m_Match untouched.
    if (!layer.loop && start > targetNormalizedTime)
        return;
    m_Match.weights = weightMask;
    m_Match.startTime = start;
    m_Match.stateID = int32_t(layer.nameID);
    m_Match.position = matchPosition;
    const float length = matchRotation.x * matchRotation.x + matchRotation.y * matchRotation.y + matchRotation.z * matchRotation.z +
                         matchRotation.w * matchRotation.w;
    // An all-zero quaternion holds no rotation and would zero every product it enters, so the
    // identity stands in.
    m_Match.rotation = length > 0.0f ? matchRotation : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_Memory.input->targetIndex = targetIndex;
    // A window may wrap over the loop's end: at time 2.5, start 0.8 and target 0.2 give 2.8 and
    // 2.2, and the end becomes 3.2.
    m_Memory.input->targetTime = end < start ? end + 1.0f : end;
}

bool AnimatorTargetMatching::IsMatchingTarget() const
{
    if (!m_Memory.IsBound() || m_Match.startTime < 0.0f)
        return false;
    const LayerState layer = ReadLayerZero(m_Memory.binding, m_Memory.controllerInstance);
    return int32_t(layer.pathID) == m_Match.stateID || int32_t(layer.nameID) == m_Match.stateID;
}

void AnimatorTargetMatching::InterruptMatchTarget(bool completeMatch)
{
    if (completeMatch)
    {
        // Only a flag: ApplyToStep does the landing, and drops the request if no match is running
        // by then.
        m_Match.completionRequested = true;
        return;
    }
    m_Match.startTime = -1.0f;
    m_Match.stateID = -1;
}

void AnimatorTargetMatching::SetTarget(AvatarTarget targetIndex, float targetNormalizedTime)
{
    if (uint32_t(targetIndex) >= uint32_t(kAvatarTargetCount))
    {
        ErrorString(kInvalidTargetIndex);
        return;
    }
    if (!m_Memory.IsBound())
        return;
    // A match keeps its body part and window end in the same two input fields, so a query set now
    // would redirect the running match.
    if (IsMatchingTarget())
    {
        ErrorString("Calling Animator::SetTarget while already Matching Target does not have any effect");
        return;
    }
    m_Memory.input->targetIndex = targetIndex;
    m_Memory.input->targetTime = targetNormalizedTime;
}

Quaternionf AnimatorTargetMatching::GetTargetRotation() const
{
    const Quaternionf& q = m_Match.targetRotation;
    // The stored rotation lacks the goal offset, so it is added here for hands and feet; root and
    // body have none.
    if (m_Memory.input == nullptr || m_Memory.input->targetIndex < kAvatarTargetLeftFoot ||
        m_Memory.input->targetIndex >= kAvatarTargetCount)
        return q;
    const math::float4 turned =
        math::quatMul(math::float4(q.x, q.y, q.z, q.w), GoalOrientationOffset(m_Memory.input->targetIndex - 2));
    return Quaternionf(turned.x, turned.y, turned.z, turned.w);
}

float AnimatorTargetMatching::GetMatchEndTime() const
{
    return m_Memory.input != nullptr ? m_Memory.input->targetTime : 0.0f;
}

void AnimatorTargetMatching::ApplyToStep()
{
    // Read before the flag can be cleared below.
    const bool complete = m_Match.completionRequested;
    MotionRecord& motion = *m_Memory.result->motion;
    TargetMatchStep step;
    step.root = m_Memory.instance->rootX;
    step.delta = motion.m_DX;
    step.humanScale = m_Memory.avatarConstant->m_Human->m_Scale;
    step.part = RelativePart(motion.m_TargetX, step.humanScale);
    const int target = m_Memory.input->targetIndex;
    const bool matching = IsMatchingTarget();
    if (!matching)
        m_Match.completionRequested = false;
    const LayerState layer = ReadLayerZero(m_Memory.binding, m_Memory.controllerInstance);
    // Before the window opens the root motion passes unchanged, and a completion request stays
    // pending.
    if (matching && layer.time >= m_Match.startTime)
    {
        const float remaining = std::max(0.0f, m_Memory.input->targetTime - layer.time);
        const float duration = layer.duration > 0.0f ? layer.duration : 1.0f;
        // Taking the step's share of what remains spreads the correction evenly: with 0.25 left
        // and steps of 0.05 the fractions run 0.2, 0.25, 0.33, 0.5, 1. The clamp lands a step
        // longer than the remainder exactly on the target.
        step.fraction =
            remaining == 0.0f ? 1.0f : std::clamp((m_Memory.input->deltaTime / duration) / remaining, 0.0f, 1.0f);
        const HumanPose* const pose = m_Memory.result->outputPose.Get();
        if (complete && pose != nullptr)
        {
            step.fraction = 1.0f;
            // The identity stands for the root itself; other targets replace it from the output
            // pose.
            step.part = math::xform();
            if (target == kAvatarTargetBody)
                step.part = pose->m_RootX;
            else if (target >= kAvatarTargetLeftFoot)
                step.part = pose->m_GoalArray[target - 2].m_X;
        }
        // Scripts give the match rotation in the offset orientation, so the part must be in it too
        // before the two are compared.
        if (target >= kAvatarTargetLeftFoot)
            step.part.q = math::quatMul(step.part.q, GoalOrientationOffset(target - 2));
        step.matchPosition = ToFloat4(m_Match.position);
        step.matchRotation = math::float4(m_Match.rotation.x, m_Match.rotation.y, m_Match.rotation.z, m_Match.rotation.w);
        step.weights = m_Match.weights;
        motion.m_DX = CorrectRootMotionForMatch(step);
        // The full correction has been applied, so the match ends here; the target index and time
        // stay in the input and the query below goes on.
        if (step.fraction >= 1.0f)
        {
            m_Match.startTime = -1.0f;
            m_Match.stateID = -1;
            m_Match.completionRequested = false;
        }
    }
    // Where the target body part lands after this step.
    math::xform predicted = step.root;
    predicted.q = math::normalize(math::quatMul(step.root.q, motion.m_DX.q));
    predicted.t = step.root.t + math::quatMulVec(step.root.q, motion.m_DX.t * step.humanScale * step.root.s);
    // Runs with or without a match, on the corrected motion. The part is derived afresh because
    // step.part may have been replaced or turned by the goal offset, which GetTargetRotation adds
    // itself.
    const math::xform world = math::xformMul(predicted, RelativePart(motion.m_TargetX, step.humanScale));
    m_Match.targetPosition = Vector3f(world.t.x, world.t.y, world.t.z);
    m_Match.targetRotation = Quaternionf(world.q.x, world.q.y, world.q.z, world.q.w);
}
