/*
 * Bends the human skeleton towards a look-at target and four limb goals. HumanIKPass prepares the
 * poses and hands them to HumanSolveIK, which runs the steps of an IKSolver from the spine
 * outwards, then the limbs. Local and global poses are shared by all steps: turning a node updates
 * that node alone, so the globals below it are outdated until a step recomputes its chain. Limbs
 * come after the look-at because the spine carries the arms, and rotation goals come last because
 * placing a limb also turns its end.
 */
#include "Runtime/Animation/Eval/Passes/HumanIK.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Eval/Human/LimbIK.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace velmoro
{
namespace
{
constexpr float kIKDegreesToRadians = 0.017453292f;
constexpr float kNoArc = 1e-12f; // squared, relative: a shortest arc this short has no direction
constexpr int kHeadIterations = 3;
const math::float4 kLookUp(0.0f, 1.0f, 0.0f, 0.0f);   // the head looks along −y of its frame
const math::float4 kEyeAxis(-1.0f, 0.0f, 0.0f, 0.0f); // an eye along +x of its frame

float Clamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// normalize(QuatFromTo(u, v)), or false when the pair has no shortest arc.
bool ShortestArc(const math::float4& u, const math::float4& v, math::float4& arc)
{
    const math::float4 q = QuatFromTo(u, v);
    // The limit grows with both squared lengths, so the test does not depend on how far the points
    // lie. The negated comparison also rejects NaN, and a zero vector fails it as 0 > 0.
    if (!(math::dot(q, q) > kNoArc * math::dot(u, u) * math::dot(v, v)))
        return false;
    arc = math::normalize(q);
    return true;
}

// Holds references for the length of one solve and owns nothing. HumanSolveIK fills it by
// position, so the order of the members matters.
struct IKSolver
{
    const Human& human;
    const Skeleton& skeleton;
    const HumanPose& pose;
    SkeletonPose& local;
    SkeletonPose& global;
    SkeletonPose& work;

    // An optional bone that is absent gives -1, which G would cast to a huge index; chest, neck
    // and eyes are therefore tested before use.
    int32_t Node(int32_t bone) const { return human.m_HumanBoneIndex[bone]; }
    math::xform& G(int32_t node) { return global.m_X[uint32_t(node)]; }
    bool HasEyes() const { return Node(kLeftEye) != -1 && Node(kRightEye) != -1; }

    // The eyes' mean reference position carried by the head's global transform, or the head's
    // position without eyes.
    math::float4 LookOrigin()
    {
        const math::xform& head = G(Node(kHead));
        if (!HasEyes())
            return head.t;
        const SkeletonPose& reference = *human.m_SkeletonPose;
        const math::float4 mean =
            (reference.m_X[uint32_t(Node(kLeftEye))].t + reference.m_X[uint32_t(Node(kRightEye))].t) * 0.5f;
        return head.t + QuatRotate(head.q, head.s * mean);
    }

    // Computed afresh at each use, since turning the head or a bone above it changes the result.
    math::float4 HeadFrame() { return ApplyPostQ(human, Node(kHead), G(Node(kHead)).q); }

    // Turns one node's global rotation by the aim and makes its local rotation.
    void Aim(int32_t node, const math::float4& origin, const math::float4& frame, const math::float4& axis,
             const math::float4& target, float w)
    {
        const math::float4 r = HumanAimRotation(G(node).t, origin, frame, axis, target, w);
        G(node).q = math::normalize(math::quatMul(r, G(node).q));
        // Nodes below this one keep their old global transforms until the caller recomputes them.
        SkeletonPoseComputeLocalQChain(skeleton, global, local, node, node);
    }

    // The look-at target, turned back towards the current look direction so that it lies
    // within the permitted angle.
    math::float4 ClampedTarget(float clampWeight)
    {
        const math::float4 target = pose.m_LookAtPosition;
        const math::float4 origin = LookOrigin();
        const math::float4 d = target - origin;
        const float dist = zsqrt(math::dot(d, d));
        // The look vector gets the target's distance as its length, so a clamped target stays
        // about as far away as the real one.
        const math::float4 look = QuatRotate(HeadFrame(), math::float4(0.0f, -dist, 0.0f, 0.0f));
        math::float4 q;
        if (dist == 0.0f || !ShortestArc(look, d, q))
            return target;
        if (q.w < 0.0f)
            q = -q;
        // The cosine of half the permitted angle: weight 0.5 permits 90° and gives cos 45° =
        // 0.707, while weight 1 permits 0° and gives 1. A larger w means a smaller turn, so c > w
        // marks a target outside the limit.
        const float c = std::cos(((1.0f - clampWeight) * 180.0f * kIKDegreesToRadians) * 0.5f);
        const float w = std::fabs(q.w);
        if (c > w)
        {
            // k grows with the excess, so the look swings back towards straight ahead. With c =
            // 0.707 and a target 120° away, w = 0.5 and k = 0.293; the vector part shrinks to
            // 0.612 and w becomes 0.793, a turn of about 75°. A target directly behind gives k = 1
            // and no turn at all. Since c exceeds w, which is at least 0, the division is defined.
            const float k = (c - w) * math::rcp(c);
            q = math::float4(q.x * (1.0f - k), q.y * (1.0f - k), q.z * (1.0f - k), c + k * (1.0f - c));
        }
        return origin + QuatRotate(q, look);
    }

    void Body(const math::float4& target, float weight)
    {
        const int32_t spine = Node(kSpine), chest = Node(kChest), head = Node(kHead);
        // With a chest, the spine takes a half-weight turn and the chest then aims at the full
        // weight from where that left it.
        Aim(spine, G(head).t, HeadFrame(), kLookUp, target, chest != -1 ? weight * 0.5f : weight);
        // Carries the spine's turn up to the head, whose position and frame the chest's aim starts
        // from.
        SkeletonPoseComputeGlobalChain(skeleton, local, global, head, spine);
        if (chest != -1)
            Aim(chest, G(head).t, HeadFrame(), kLookUp, target, weight);
    }

    void Head(const math::float4& target, float weight)
    {
        const int32_t head = Node(kHead), neck = Node(kNeck);
        // Brings neck and head up to date after a body step, which leaves the nodes above the
        // chest outdated.
        SkeletonPoseComputeGlobalChain(skeleton, local, global, head, Node(kSpine));
        if (neck != -1)
            Aim(neck, LookOrigin(), HeadFrame(), kLookUp, target, weight * 0.5f);
        // Turning the head also moves the point between the eyes, so the aim is repeated from the
        // new origin. The squared weight acts in each round: at weight 0.5 a round covers about a
        // quarter of a small remaining angle, and three rounds about 58% of it.
        for (int i = 0; i < kHeadIterations; ++i)
        {
            Aim(head, LookOrigin(), HeadFrame(), kLookUp, target, weight * weight);
            SkeletonPoseComputeGlobalChain(skeleton, local, global, head, head);
        }
    }

    void Eyes(const math::float4& target, float weight)
    {
        for (int32_t bone : {kLeftEye, kRightEye})
        {
            const int32_t eye = Node(bone);
            if (eye == -1)
                continue;
            // The head may have turned since this eye's global transform was made. The eye then
            // aims from its own position, so pivot and origin coincide.
            SkeletonPoseComputeGlobalChain(skeleton, local, global, eye, Node(kSpine));
            Aim(eye, G(eye).t, ApplyPostQ(human, eye, G(eye).q), kEyeAxis, target, weight);
        }
    }

    void TranslationGoal(int32_t k)
    {
        const HumanGoal& goal = pose.m_GoalArray[k];
        const float w = Clamp01(goal.m_WeightT);
        const int32_t upper = Node(kLimbChains[k][1]), middle = Node(kLimbChains[k][2]), end = Node(kLimbChains[k][3]);
        SkeletonPoseComputeGlobalChain(skeleton, local, global, end, Node(kHips));
        // The stretch works towards a target already blended by the weight: at w = 0.25, a goal
        // 0.4 m away asks for 0.1 m. LimbSolveIK below gets the full goal and the weight instead.
        const math::float4 target = G(end).t + (goal.m_X.t - G(end).t) * w;
        // Relies on the foot goals being numbered up to kRightFootGoal and the hand goals after
        // them.
        const float stretch = (k <= kRightFootGoal ? human.m_LegStretch : human.m_ArmStretch) * w;
        LimbStretch(skeleton, upper, middle, end, target, math::float4(stretch), local, global);
        // Makes the limb's globals agree with its locals again after the stretch, before the
        // solver reads them.
        SkeletonPoseComputeGlobalChain(skeleton, local, global, end, upper);
        LimbSolveIK(skeleton, upper, middle, end, goal.m_X, w, local, global);
    }

    void RotationGoal(int32_t k)
    {
        const HumanGoal& goal = pose.m_GoalArray[k];
        const float w = Clamp01(goal.m_WeightR);
        const int32_t end = Node(kLimbChains[k][3]);
        SkeletonPoseComputeGlobalChain(skeleton, local, global, end, Node(kHips));
        const math::float4 current = ApplyPostQ(human, end, G(end).q);
        // Both signs mean the same rotation, but a linear blend between opposite signs would take
        // the long way round or pass near zero.
        const math::float4 wanted = goal.m_X.q * (std::signbit(math::dot(current, goal.m_X.q)) ? -1.0f : 1.0f);
        // The blend happens in the frame ApplyPostQ gives, the one the goal is expressed in;
        // RemovePostQ leads back to the node's own rotation.
        const math::float4 blended = math::normalize(current + (wanted - current) * w);
        LimbSetEndRotation(human, RemovePostQ(human, end, blended), k, local, global, work);
    }
};
}

math::float4 HumanAimRotation(const math::float4& pivot, const math::float4& origin, const math::float4& frame,
                              const math::float4& axis, const math::float4& target, float w)
{
    const math::float4 toTarget = target - origin;
    const float d = zsqrt(math::dot(toTarget, toTarget));
    if (d == 0.0f)
        return math::quatIdentity();
    const math::float4 look = origin - QuatRotate(frame, axis * d);
    math::float4 r;
    // Directions are taken from the pivot, not from the look origin, because the bone turns about
    // its own position. For the spine the two differ: it turns at its base while the look starts
    // at the head.
    if (!ShortestArc(look - pivot, target - pivot, r))
        return math::quatIdentity();
    // Scaling the vector part is not a linear share of the angle: half of a 90° arc gives (0.354,
    // 0.707) before normalising, a turn of about 53°.
    return math::normalize(math::float4(w * r.x, w * r.y, w * r.z, r.w));
}

void HumanSolveIK(const Human& human, const HumanPose& pose, SkeletonPose& local, SkeletonPose& global, SkeletonPose& work)
{
    IKSolver solver{human, *human.m_Skeleton, pose, local, global, work};
    const math::float4& weights = pose.m_LookAtWeight;
    math::float4 target = pose.m_LookAtPosition;
    const float clampWeight = Clamp01(weights.x);
    // Clamped once, before any bone turns, so body, head and eyes all aim at the same point.
    if (clampWeight > 0.0f)
        target = solver.ClampedTarget(clampWeight);
    if (const float body = Clamp01(weights.y); body > 0.0f)
        solver.Body(target, body);
    if (const float head = Clamp01(weights.z); head > 0.0f)
        solver.Head(target, head);
    if (const float eyes = Clamp01(weights.w); eyes > 0.0f)
        solver.Eyes(target, eyes);
    // All translations finish before the first rotation goal, since moving a limb changes the
    // global rotation of its end.
    for (int32_t k = 0; k < kGoalCount; ++k)
        if (pose.m_GoalArray[k].m_WeightT > 0.0f)
            solver.TranslationGoal(k);
    for (int32_t k = 0; k < kGoalCount; ++k)
        if (pose.m_GoalArray[k].m_WeightR > 0.0f)
            solver.RotationGoal(k);
}

void HumanIKPass(const AvatarConstant& avatar, const AnimatorEvalInput&, AnimatorResult& result, AnimatorInstance& instance,
                 AnimatorScratch& scratch, const ControllerConstant* controller)
{
    if (controller == nullptr || !avatar.IsHuman())
        return;
    const Human& human = *avatar.m_Human;
    HumanPose& pose = *result.outputPose;
    bool needIK = pose.m_LookAtWeight.x > 0.0f || pose.m_LookAtWeight.y > 0.0f || pose.m_LookAtWeight.z > 0.0f ||
                  pose.m_LookAtWeight.w > 0.0f;
    for (const HumanGoal& goal : pose.m_GoalArray)
        needIK = needIK || goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f;
    // Must come before the global pose is computed, which builds every node on node 0.
    scratch.localPose->m_X[0] = pose.m_RootX;
    if (needIK)
    {
        SkeletonPoseComputeGlobal(*human.m_Skeleton, *scratch.localPose, *scratch.globalPose);
        HumanSolveIK(human, pose, *scratch.localPose, *scratch.globalPose, *scratch.workPose);
    }
    // Taken from the output pose, not from the solved feet; StabilizeFootGoal starts from these as
    // its previous goals.
    instance.leftFootGoalX = pose.m_GoalArray[kLeftFootGoal].m_X;
    instance.rightFootGoalX = pose.m_GoalArray[kRightFootGoal].m_X;
    pose.m_LookAtWeight = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
    }
}
}
