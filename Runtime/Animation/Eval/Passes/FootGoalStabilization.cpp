/*
 * Keeps a slow foot's goal from drifting by letting it approach the new goal in limited steps.
 * StabilizeFootGoal adds the root's movement to the foot's own, turns the resulting speed and turn
 * rate into step sizes, and moves the stored goal towards the requested one by at most those
 * steps. The spacing offset comes last and applies whether or not the goal was held.
 */
#include "Runtime/Animation/Eval/Passes/FootGoalStabilization.h"

#include <cmath>

#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace velmoro
{
namespace
{
constexpr float kStillSpeed = 0.1f;           // m/s
constexpr float kFastSpeed = 1.0f;            // m/s
constexpr float kStillTurnRate = 0.17453292f; // rad/s, 10°/s
constexpr float kFastTurnRate = 1.7453293f;   // rad/s, 100°/s

// How far a goal may follow in one step at a rate.
float FollowStep(float rate, float still, float fast, float deltaTime)
{
    // With a delta time of 0.02 s, 0.05 m/s gives a step of 0, 0.5 m/s gives 0.01 m and 2 m/s
    // gives 0.08 m. The doubled step lets a goal that lagged behind catch up.
    if (rate <= still)
        return 0.0f;
    return rate <= fast ? rate * deltaTime : 2.0f * rate * deltaTime;
}

// The length of 2·atan(v / w) per lane of a rotation's vector part.
float RotationAngle(const math::float4& q)
{
    // A half turn has w = 0, which must not become the divisor. The ratios are the same for q and
    // −q, so the sign needs no care.
    const float w = q.w == 0.0f ? kMuscleWFloor : q.w;
    const float x = 2.0f * std::atan(q.x / w), y = 2.0f * std::atan(q.y / w), z = 2.0f * std::atan(q.z / w);
    return std::sqrt(x * x + y * y + z * z);
}

math::float4 MoveTowards(const math::float4& from, const math::float4& to, float step)
{
    if (step <= 0.0f)
        return from;
    const math::float4 d = to - from;
    const float distance = std::sqrt(math::dot(d, d));
    // The step is positive here, so this test also catches a distance of 0 before the division.
    return distance <= step ? to : from + d * (step / distance);
}

// From `from` along the shortest arc towards `to` by at most `step` radians.
math::float4 TurnTowards(const math::float4& from, const math::float4& to, float step)
{
    if (step <= 0.0f)
        return from;
    const float cosine = math::dot(from, to);
    // q and −q are the same rotation; the flip picks the one on the shorter arc.
    const math::float4 target = cosine < 0.0f ? -to : to;
    // Rounding can lift the cosine of two unit rotations above 1, where acos gives NaN.
    const float c = std::fmin(std::fabs(cosine), 1.0f);
    const float remaining = 2.0f * std::acos(c);
    // Also covers equal rotations: past this point the remaining angle exceeds a positive step, so
    // the sine below is not 0.
    if (remaining <= step)
        return to;
    const float half = remaining * 0.5f;
    const float t = step / remaining;
    const float sine = std::sin(half);
    // Spherical interpolation weights. For 90° remaining and a step of 30°, t = 1/3 and half =
    // 45°, so a = sin 30° / sin 45° = 0.707 and b = sin 15° / sin 45° = 0.366.
    const float a = std::sin((1.0f - t) * half) / sine;
    const float b = std::sin(t * half) / sine;
    return math::normalize(from * a + target * b);
}
}

void StabilizeFootGoal(bool left, const AvatarConstant& avatar, const AnimatorEvalInput& input, AnimatorInstance& instance,
                       const AnimatorScratch& scratch, AnimatorResult& result)
{
    HumanGoal& goal = result.outputPose->m_GoalArray[left ? kLeftFootGoal : kRightFootGoal];
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;
    const float dt = input.deltaTime;
    if (input.stabilizeFeet && !instance.pivotUninitialised && dt > 0.0f)
    {
        math::xform& previous = left ? instance.leftFootGoalX : instance.rightFootGoalX;
        const math::float4 move = scratch.rootX.t - instance.rootX.t;
        const float distance = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
        const float turn = RotationAngle(math::quatMul(math::quatConj(instance.rootX.q), scratch.rootX.q));
        // Lanes x and y of footMotion serve the left foot, z and w the right. Magnitudes are
        // added, so opposite movements do not cancel: a foot at 0.05 m/s and a root that moved
        // 0.002 m in 0.02 s give 0.15 m/s.
        const float speed = (left ? scratch.footMotion.x : scratch.footMotion.z) + distance / dt;
        const float turnRate = (left ? scratch.footMotion.y : scratch.footMotion.w) + turn / dt;
        goal.m_X.t = MoveTowards(previous.t, goal.m_X.t, FollowStep(speed, kStillSpeed, kFastSpeed, dt));
        goal.m_X.q = TurnTowards(previous.q, goal.m_X.q, FollowStep(turnRate, kStillTurnRate, kFastTurnRate, dt));
        // Stored ahead of the spacing, so the value kept here is the held goal without the
        // sideways offset.
        previous = goal.m_X;
    }
    const Human& human = *avatar.m_Human;
    const float spacing = human.m_Scale * human.m_FeetSpacing * (left ? 1.0f : -1.0f);
    const math::float4 offset = math::quatMulVec(goal.m_X.q, math::float4(0.0f, 0.0f, -spacing, 0.0f));
    goal.m_X.t.x += offset.x;
    goal.m_X.t.z += offset.z;
}
}
