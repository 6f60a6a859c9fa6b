/*
 * Moves a limb to its goal in separate steps: lengthen it when the target is nearly out of reach,
 * bend and aim it, then set the end rotation and shift its twist into the middle bone. Joint
 * positions and parent rotations come from the global pose while the lasting results go to the
 * local one, so the global pose must be refreshed between solving and setting the end rotation.
 */
#include "Runtime/Animation/Eval/Human/LimbIK.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace velmoro
{
namespace
{
constexpr float kMiddleBendKept = 0.9f;
constexpr float kDegenerate = 1e-12f; // squared length, relative, below which a cross product has no direction

float Length(const math::float4& v)
{
    return zsqrt(math::dot(v, v));
}

// Gives 1 or -1, never 0, so that b does not vanish from BlendRotation when the two quaternions
// are perpendicular.
float Sign(float x)
{
    return std::signbit(x) ? -1.0f : 1.0f;
}

// a towards b along the shorter arc by f, normalised.
math::float4 BlendRotation(const math::float4& a, const math::float4& b, float f)
{
    return math::normalize(a + (b * Sign(math::dot(a, b)) - a) * f);
}

math::float4 Cross(const math::float4& a, const math::float4& b)
{
    return math::float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

// The rotation of a node for zero muscles.
math::float4 ZeroRotation(const Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node[node].m_AxesId;
    if (axes < 0)
        return math::quatIdentity();
    const Axes& frame = skeleton.m_AxesArray[uint32_t(axes)];
    return math::normalize(math::quatMul(frame.m_PreQ, math::quatConj(frame.m_PostQ)));
}
}

void LimbStretch(const Skeleton&, int32_t upper, int32_t middle, int32_t end, const math::float4& target,
                 const math::float4& stretch, SkeletonPose& local, SkeletonPose& global)
{
    const math::float4 a = global.m_X[uint32_t(upper)].t;
    const math::float4 b = global.m_X[uint32_t(middle)].t;
    const math::float4 c = global.m_X[uint32_t(end)].t;
    const float reach = Length(b - a) + Length(c - b);
    const float ratio = Length(target - a) * math::rcp(reach);
    const float s = stretch.x;
    // Written as a negation, the test also returns for a NaN ratio.
    if (!(ratio > 1.0f - s))
        return;
    // With s 0.1 and the target at exactly one limb length, t is 0.5 and the factor 1.025; from
    // ratio 1.1 on the factor stays at 1.1.
    const float t = std::clamp((ratio - (1.0f - s)) * math::rcp(2.0f * s), 0.0f, 1.0f);
    const float factor = s * t * t + 1.0f;
    local.m_X[uint32_t(middle)].t = local.m_X[uint32_t(middle)].t * factor;
    local.m_X[uint32_t(end)].t = local.m_X[uint32_t(end)].t * factor;
}

void LimbSolveIK(const Skeleton& skeleton, int32_t upper, int32_t middle, int32_t end, const math::xform& goal, float w,
                 SkeletonPose& local, SkeletonPose& global)
{
    math::xform* const l = local.m_X.Get();
    math::xform* const g = global.m_X.Get();
    const math::float4 upperBefore = l[upper].q;
    const math::float4 middleBefore = l[middle].q;

    const math::float4 m = RotationToMuscles(skeleton, local, middle);
    // A z muscle of 1 becomes 0.9, which turns a limb at its limit back towards its zero rotation
    // before the triangle is measured.
    MusclesToRotation(skeleton, local, math::float4(m.x, 0.0f, kMiddleBendKept * m.z, 0.0f), middle);
    SkeletonPoseComputeGlobalChain(skeleton, local, global, end, middle);

    const math::float4 u = g[middle].t - g[upper].t;
    const math::float4 v = g[end].t - g[middle].t;
    const math::float4 normal = Cross(u, v);
    const float ab = Length(u), bc = Length(v);
    // The squared normal over the squared lengths is the squared sine of the bend, so bends under
    // about 1e-6 radians are skipped, and zero-length bones never reach the reciprocal.
    if (math::dot(normal, normal) > kDegenerate * ab * ab * bc * bc)
    {
        const float ac = Length(g[end].t - g[upper].t);
        const float at = Length(goal.t - g[upper].t);
        const float r = math::rcp(ab * bc);
        // Law of cosines for the inner angle at the middle joint. With both bones 1 long, an end
        // distance of 1.732 means 120 degrees and a goal distance of 1 means 60, so delta is 30,
        // the half angle of a 60 degree turn. A goal out of reach clamps to -1 and straightens the
        // limb.
        const float cosNow = std::clamp(0.5f * r * (ab * ab + bc * bc - ac * ac), -1.0f, 1.0f);
        const float cosWant = std::clamp(0.5f * r * (ab * ab + bc * bc - at * at), -1.0f, 1.0f);
        const float delta = (std::acos(cosNow) - std::acos(cosWant)) * 0.5f;
        const math::float4 axis = math::normalize(normal);
        const float s = std::sin(delta);
        const math::float4 bend(axis.x * s, axis.y * s, axis.z * s, std::cos(delta));
        g[middle].q = math::normalize(math::quatMul(bend, g[middle].q));
    }
    SkeletonPoseComputeLocalChain(skeleton, global, local, middle, middle);
    l[middle].q = BlendRotation(middleBefore, l[middle].q, w);
    // The aim must start from where the blended middle puts the end, so the chain is rebuilt
    // first.
    SkeletonPoseComputeGlobalChain(skeleton, local, global, end, middle);

    const math::float4 from = g[end].t - g[upper].t;
    const math::float4 to = goal.t - g[upper].t;
    const math::float4 aim = QuatFromTo(from, to);
    if (math::dot(aim, aim) > kDegenerate * math::dot(from, from) * math::dot(to, to))
        g[upper].q = math::normalize(math::quatMul(math::normalize(aim), g[upper].q));
    SkeletonPoseComputeLocalChain(skeleton, global, local, upper, upper);
    // At w 0.5 the old rotation keeps a share of 0.0625, so the upper bone is almost fully aimed
    // while the middle is half way.
    l[upper].q = BlendRotation(l[upper].q, upperBefore, std::pow(1.0f - w, 4.0f));
}

void LimbSetEndRotation(const Human& human, const math::float4& rotation, int32_t goal, SkeletonPose& local,
                        const SkeletonPose& global, SkeletonPose& work)
{
    const int32_t* const chain = kLimbChains[goal];
    const int32_t end = human.m_HumanBoneIndex[chain[0]];
    const int32_t parent = human.m_Skeleton->m_Node[end].m_ParentId;
    local.m_X[uint32_t(end)].q = math::normalize(math::quatMul(math::quatConj(global.m_X[uint32_t(parent)].q), rotation));
    LimbTransferTwist(human, local, work, chain[2], chain[3]);
}

void LimbTransferTwist(const Human& human, SkeletonPose& local, SkeletonPose& work, int32_t middleBone, int32_t endBone)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t m = human.m_HumanBoneIndex[middleBone];
    const int32_t e = human.m_HumanBoneIndex[endBone];
    const int32_t parent = skeleton.m_Node[m].m_ParentId;
    math::xform* const l = local.m_X.Get();
    const math::float4 middleBefore = l[m].q;

    // With identity at the middle's parent, the chain's rotations come out relative to that
    // parent.
    work.m_X[uint32_t(parent)].q = math::quatIdentity();
    SkeletonPoseComputeGlobalQChain(skeleton, local, work, e, m);
    const math::float4 limb = work.m_X[uint32_t(e)].q;
    const math::float4 middleZero = ZeroRotation(skeleton, m);
    l[m].q = middleZero;
    l[e].q = ZeroRotation(skeleton, e);
    SkeletonPoseComputeGlobalQChain(skeleton, local, work, e, m);
    const math::float4 zero = work.m_X[uint32_t(e)].q;
    // With the end at its zero rotation, this middle rotation alone would reproduce limb. If the
    // zero rotations are identity and the hand is twisted 40 degrees about the forearm, the
    // forearm takes the 40 and the hand ends at 0.
    l[m].q = math::normalize(math::quatMul(math::quatMul(limb, math::quatConj(zero)), middleZero));
    AlignBoneAxis(skeleton, middleBefore, l[m].q, m);
    SkeletonPoseComputeGlobalQChain(skeleton, local, work, e, m);
    // Must follow the chain update, which overwrites this entry; the end's local rotation is then
    // solved against the new middle.
    work.m_X[uint32_t(e)].q = limb;
    SkeletonPoseComputeLocalQChain(skeleton, work, local, e, e);
}
}
