#pragma once

#include <cstdint>

#include "Runtime/Animation/Eval/Math/Xform.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class AnimatorWarnings;
struct AnimatorMemory;

// The body part a match or a target query follows: 0 root, 1 body, then the IK goals 0 to 3
// (left foot, right foot, left hand, right hand). Other numbers pass and are refused.
enum AvatarTarget : int
{
    kAvatarTargetRoot = 0,
    kAvatarTargetBody = 1,
    kAvatarTargetLeftFoot = 2,
    kAvatarTargetRightFoot = 3,
    kAvatarTargetLeftHand = 4,
    kAvatarTargetRightHand = 5,
    kAvatarTargetCount = 6
};

// How much of the position (per world axis) and of the rotation a match corrects; laid out as
// the managed record scripts pass.
struct MatchTargetWeightMask
{
    Vector3f m_PositionXYZWeight = Vector3f(1.0f, 1.0f, 1.0f);
    float m_RotationWeight = 0.0f;
};
static_assert(sizeof(MatchTargetWeightMask) == 16, "scripts pass the weight mask whole");

// An Animator's running match and its target query. Not matching while the start time is negative.
struct TargetMatchState
{
    float startTime = -1.0f;  // absolute normalized time of layer 0's state from which correction starts
    int32_t stateID = -1;     // name ID of the state that was current when the match started
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);       // world
    Quaternionf rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); // world
    MatchTargetWeightMask weights;
    bool completionRequested = false; // land the part at the next controller step
    Vector3f targetPosition = Vector3f(0.0f, 0.0f, 0.0f);       // world, of the target body part
    Quaternionf targetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
};

// One controller step of a match, in the frame of the step's root motion.
struct TargetMatchStep
{
    velmoro::math::xform root;  // the accumulated root before the step
    velmoro::math::xform delta; // the step's root motion (m_DX), translation in human-scale units
    float humanScale = 1.0f;
    velmoro::math::xform part;  // the body part relative to the root, translation in metres
    velmoro::math::float4 matchPosition;
    velmoro::math::float4 matchRotation;
    MatchTargetWeightMask weights;
    float fraction = 0.0f; // of the remaining correction applied now, 0 to 1
};

// The step's root motion corrected so that the body part moves `fraction` of the way to the match
// pose (per axis and rotation weight): the rotation is blended along the shorter arc from the
// identity, then the position is corrected for where the turned root puts the part. With a
// fraction and weights of 1 the predicted part lands on the match pose.
velmoro::math::xform CorrectRootMotionForMatch(const TargetMatchStep& step);

// An Animator's target matching: bends a humanoid's root motion so that a body part
// (AvatarTarget) reaches the world pose over a window of layer 0's current state, given in
// normalized time of its current loop (the next loop when the window has passed). A target index
// of 6 or more logs "Invalid Target Index"; a match while one runs is ignored; a match in a
// transition, or after the window of a state that does not loop, does nothing.
class AnimatorTargetMatching
{
public:
    AnimatorTargetMatching(AnimatorMemory& memory, const AnimatorWarnings& warnings)
        : m_Memory(memory), m_Warnings(warnings)
    {
    }

    void MatchTarget(const Vector3f& matchPosition, const Quaternionf& matchRotation, AvatarTarget targetIndex,
                     const MatchTargetWeightMask& weightMask, float startNormalizedTime, float targetNormalizedTime);
    // Bound, matching, and layer 0 still in the state the match started in.
    bool IsMatchingTarget() const;
    // Lands the part at the next controller step, or cancels the match at once.
    void InterruptMatchTarget(bool completeMatch);
    // Follows the body part at the normalized time through GetTargetPosition and GetTargetRotation.
    void SetTarget(AvatarTarget targetIndex, float targetNormalizedTime);
    const Vector3f& GetTargetPosition() const { return m_Match.targetPosition; }
    Quaternionf GetTargetRotation() const;
    // The running or last match; its window ends at this absolute normalized time of layer 0's state.
    const TargetMatchState& GetTargetMatch() const { return m_Match; }
    float GetMatchEndTime() const;

    // In the controller stage of a humanoid, before root motion is integrated: the correction of
    // a running match folded into the step's root motion (landing the part when that was asked),
    // and the target body part's world pose.
    void ApplyToStep();

private:
    AnimatorMemory& m_Memory;
    const AnimatorWarnings& m_Warnings;
    TargetMatchState m_Match;
};
