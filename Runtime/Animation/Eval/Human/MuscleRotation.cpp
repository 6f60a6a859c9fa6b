/*
 * Converts between a bone's muscle vector and its local rotation, and supplies the quaternion
 * helpers this needs. Going forward, a muscle value is scaled by its limit, halved, clamped and
 * turned into a tangent; the three tangents are combined by the frame's type and the result is set
 * between the frame's pre and post rotations. Type 3 frames use Euler angles instead. The way back
 * undoes the steps in reverse order. The chain functions move rotations between local and global
 * space along one branch and depend on the order in which parents are converted.
 */
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

#include <cmath>

namespace velmoro
{
namespace
{
constexpr float kHalfPiRadians = 1.5707964f;

const Axes* NodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node[node].m_AxesId;
    return axes < 0 ? nullptr : &skeleton.m_AxesArray[uint32_t(axes)];
}

float Lane(const math::float4& v, int c)
{
    return c == 0 ? v.x : (c == 1 ? v.y : v.z);
}

// -1 reaches the minimum, +1 the maximum; a zero limit stops the axis, a limit of the other
// sign passes the value as it is.
float LimitAngle(float m, float minimum, float maximum)
{
    // -m is positive, so the product keeps the sign of minimum: m = -0.4 with minimum = -0.5 gives
    // -0.2. Values beyond -1 and +1 are not clamped here; m = -2 gives -1.
    if (m < 0.0f)
        return minimum < 0.0f ? -m * minimum : (minimum > 0.0f ? m : 0.0f);
    return maximum > 0.0f ? m * maximum : (maximum < 0.0f ? m : 0.0f);
}

float UnlimitAngle(float a, float minimum, float maximum)
{
    // Undoes LimitAngle: -0.2 with minimum = -0.5 gives -0.4 again. A zero limit returns 0
    // whatever the angle. The inverted limits of a new frame (minimum 1, maximum -1) take the
    // pass-through cases, so its angles come back unscaled.
    if (a < 0.0f)
        return minimum < 0.0f ? -a * math::rcp(minimum) : (minimum > 0.0f ? a : 0.0f);
    return maximum > 0.0f ? a * math::rcp(maximum) : (maximum < 0.0f ? a : 0.0f);
}

float SignOf(float sgn)
{
    // Reads the sign bit rather than comparing with 0, so the result is never 0 and cannot cancel
    // an axis: 0.0 counts as +1 and -0.0 as -1.
    return std::signbit(sgn) ? -1.0f : 1.0f;
}

math::float4 Cross(const math::float4& a, const math::float4& b)
{
    return math::float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

float Dot3(const math::float4& a, const math::float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The frame's x axis of a rotation.
math::float4 XAxis(const math::float4& a)
{
    return math::float4(2.0f * (a.x * a.x + a.w * a.w - 0.5f), 2.0f * (a.x * a.y + a.z * a.w), 2.0f * (a.x * a.z - a.y * a.w),
                        0.0f);
}

math::float4 AxisRotation(int c, float angle)
{
    const float s = std::sin(angle * 0.5f);
    const float w = std::cos(angle * 0.5f);
    return c == 0 ? math::float4(s, 0, 0, w) : (c == 1 ? math::float4(0, s, 0, w) : math::float4(0, 0, s, w));
}

math::float4 EulerAngles(const math::float4& m)
{
    // For a unit m this is -sin(y) / 2, so it nears ±0.5 as y nears ∓90°. There the x and z turns
    // share one axis and cannot be told apart; the two cases below set z to 0 and let x carry the
    // whole remaining turn.
    const float test = m.x * m.z - m.w * m.y;
    if (test >= kEulerSingularity)
        return math::float4(std::atan2(m.w * m.x - m.y * m.z, -(m.x * m.z + m.y * m.w)), -kHalfPiRadians, 0.0f, 0.0f);
    if (test <= -kEulerSingularity)
        return math::float4(std::atan2(m.x * m.y - m.z * m.w, m.y * m.y + m.w * m.w - 0.5f), kHalfPiRadians, 0.0f, 0.0f);
    // The cases above have taken the values near ±0.5, so the argument of asin stays within its
    // domain.
    return math::float4(std::atan2(m.w * m.x + m.y * m.z, m.w * m.w + m.z * m.z - 0.5f),
                        float(-std::asin(2.0 * double(test))),
                        std::atan2(m.w * m.z + m.x * m.y, m.w * m.w + m.x * m.x - 0.5f), 0.0f);
}
}

float zsqrt(float x)
{
    // Without the zero case this would be 0 times infinity, which is NaN.
    return x == 0.0f ? 0.0f : x * (1.0f / std::sqrt(x));
}

float tanApprox(float h)
{
    const float h2 = h * h;
    const float numerator = (h2 * h) * kTanC1 + h;
    const float denominator = (h2 * kTanC3 + kTanC2) * h2 + 1.0f;
    return numerator * math::rcp(denominator);
}

math::float4 QuatRotate(const math::float4& q, const math::float4& v)
{
    const math::float4 u(q.x, q.y, q.z, 0.0f);
    const math::float4 c = Cross(u, v);
    const float uv = Dot3(u, v);
    const float w2 = q.w * q.w;
    // The terms 2·w²·v − v equal the usual (w² − |u|²)·v only while w² + |u|² is 1.
    return math::float4(2.0f * q.w * c.x + 2.0f * w2 * v.x + 2.0f * uv * u.x - v.x,
                        2.0f * q.w * c.y + 2.0f * w2 * v.y + 2.0f * uv * u.y - v.y,
                        2.0f * q.w * c.z + 2.0f * w2 * v.z + 2.0f * uv * u.z - v.z, v.w);
}

math::float4 QuatFromTo(const math::float4& u, const math::float4& v)
{
    const math::float4 c = Cross(u, v);
    // The w lane makes the half angle come out without trigonometry: from the x axis to the y axis
    // the result is (0, 0, 1, 1), which normalises to 90° about z.
    return math::float4(c.x, c.y, c.z, math::dot(u, v) + zsqrt(math::dot(u, u) * math::dot(v, v)));
}

math::float4 QuatFromAxes(const math::float4& x, const math::float4& y, const math::float4& z)
{
    // Matrix entries m[row][column] with the columns x, y, z.
    const float m00 = x.x, m10 = x.y, m20 = x.z;
    const float m01 = y.x, m11 = y.y, m21 = y.z;
    const float m02 = z.x, m12 = z.y, m22 = z.z;
    const float trace = m00 + m11 + m22;
    math::float4 q;
    // Each case first derives a component that is large enough to divide by, with s four times
    // that component, and gets the others from matrix entries. The identity has trace 3, so s = 4
    // and w = 1. Always using the w case would divide by zero for a half turn.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = math::float4((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s);
    }
    else if (m00 > m11 && m00 > m22)
    {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = math::float4(0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    }
    else if (m11 > m22)
    {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = math::float4((m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s);
    }
    else
    {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = math::float4((m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s);
    }
    return math::normalize(q);
}

void MusclesToRotation(const Skeleton& skeleton, SkeletonPose& pose, const math::float4& m, int32_t node)
{
    const Axes* const axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        // Without a frame the lanes act as half-angle tangents, with no limit or clamp: m = (1, 0,
        // 0) becomes a 90° turn about x.
        pose.m_X[uint32_t(node)].q = math::normalize(math::float4(m.x, m.y, m.z, 1.0f));
        return;
    }
    math::float4 rotation;
    // These lanes go in as radians directly; the limits, the half-angle clamp and m_Sgn play no
    // part for this type.
    if (axes->m_Type == 3)
        rotation = math::quatMul(math::quatMul(AxisRotation(2, m.z), AxisRotation(1, m.y)), AxisRotation(0, m.x));
    else
    {
        float t[3];
        for (int c = 0; c < 3; ++c)
        {
            const float a = LimitAngle(Lane(m, c), Lane(axes->m_Limit.m_Min, c), Lane(axes->m_Limit.m_Max, c));
            // The clamp keeps the half angle short of the tangent's pole. With a maximum of π/2, m
            // = 1 gives h = π/4 and a tangent of 1.
            const float h = std::fmin(std::fmax(a * 0.5f, kMuscleHalfAngleMin), kMuscleHalfAngleMax);
            t[c] = tanApprox(h) * SignOf(Lane(axes->m_Sgn, c));
        }
        // With twist X = (t0, 0, 0, 1) and swing S = (0, t1, t2, 1), type 1 is the product S ⊗ X
        // and type 2 is X ⊗ S. The cross terms differ only in sign, and w stays 1 because X and S
        // have perpendicular vector parts.
        if (axes->m_Type == 1)
            rotation = math::float4(t[0], t[1] + t[0] * t[2], t[2] - t[0] * t[1], 1.0f);
        else if (axes->m_Type == 2)
            rotation = math::float4(t[0], t[1] - t[0] * t[2], t[2] + t[0] * t[1], 1.0f);
        else
            rotation = math::float4(t[0], t[1], t[2], 1.0f);
    }
    pose.m_X[uint32_t(node)].q = math::normalize(
        math::quatMul(math::quatMul(axes->m_PreQ, math::normalize(rotation)), math::quatConj(axes->m_PostQ)));
}

math::float4 RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node)
{
    const math::float4 q = pose.m_X[uint32_t(node)].q;
    const Axes* const axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        // Dividing by w undoes the normalisation and restores the tangents. An exact half turn has
        // w = 0, and the floor keeps its result finite.
        const float r = math::rcp(q.w == 0.0f ? kMuscleWFloor : q.w);
        return math::float4(q.x * r, q.y * r, q.z * r, 0.0f);
    }
    // Solves PreQ ⊗ M ⊗ conj(PostQ) = q for M, which relies on both frame rotations being unit,
    // since conj is the inverse only then.
    const math::float4 m = math::normalize(math::quatMul(math::quatMul(math::quatConj(axes->m_PreQ), q), axes->m_PostQ));
    math::float4 angles;
    if (axes->m_Type == 3)
        angles = EulerAngles(m);
    else
    {
        const float r = math::rcp(m.w == 0.0f ? kMuscleWFloor : m.w);
        const float x = m.x * r, y = m.y * r, z = m.z * r;
        float t[3] = {x, y, z};
        if (axes->m_Type == 1 || axes->m_Type == 2)
        {
            const float side = axes->m_Type == 1 ? 1.0f : -1.0f;
            // Solves the two cross-term equations for t1 and t2; the divisor is at least 1. For
            // type 1, tangents (1, 0.5, 0.25) give y = 0.75 and z = -0.25, and back from these t1
            // = (0.75 + 0.25) / 2 = 0.5 and t2 = (-0.25 + 0.75) / 2 = 0.25.
            const float inverse = math::rcp(1.0f + x * x);
            t[1] = (y - side * x * z) * inverse;
            t[2] = (z + side * x * y) * inverse;
        }
        for (int c = 0; c < 3; ++c)
            t[c] = 2.0f * std::atan(t[c] * SignOf(Lane(axes->m_Sgn, c)));
        angles = math::float4(t[0], t[1], t[2], 0.0f);
    }
    float out[3];
    for (int c = 0; c < 3; ++c)
        out[c] = UnlimitAngle(Lane(angles, c), Lane(axes->m_Limit.m_Min, c), Lane(axes->m_Limit.m_Max, c));
    return math::float4(out[0], out[1], out[2], 0.0f);
}

math::float4 ApplyPostQ(const Human& human, int32_t node, const math::float4& q)
{
    return math::normalize(math::quatMul(q, NodeAxes(*human.m_Skeleton, node)->m_PostQ));
}

math::float4 RemovePostQ(const Human& human, int32_t node, const math::float4& q)
{
    return math::normalize(math::quatMul(q, math::quatConj(NodeAxes(*human.m_Skeleton, node)->m_PostQ)));
}

void SkeletonPoseComputeGlobalQChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                                     int32_t stop)
{
    const int32_t parent = skeleton.m_Node[node].m_ParentId;
    if (parent == -1)
    {
        global.m_X[uint32_t(node)].q = local.m_X[uint32_t(node)].q;
        return;
    }
    // The parent is made global first, on the way back from the recursion. At the stop node the
    // climb ends and its parent's existing global is used. If stop is not on the chain, the climb
    // goes on to the root.
    if (node != stop)
        SkeletonPoseComputeGlobalQChain(skeleton, local, global, parent, stop);
    global.m_X[uint32_t(node)].q = math::normalize(math::quatMul(global.m_X[uint32_t(parent)].q, local.m_X[uint32_t(node)].q));
}

void SkeletonPoseComputeLocalQChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                                    int32_t stop)
{
    for (int32_t i = node;;)
    {
        const int32_t parent = skeleton.m_Node[i].m_ParentId;
        if (parent == -1)
        {
            local.m_X[uint32_t(i)].q = global.m_X[uint32_t(i)].q;
            return;
        }
        // Going child first lets both poses be one: the parent's rotation is still global when its
        // child reads it.
        local.m_X[uint32_t(i)].q =
            math::normalize(math::quatMul(math::quatConj(global.m_X[uint32_t(parent)].q), global.m_X[uint32_t(i)].q));
        if (i == stop)
            return;
        i = parent;
    }
}

void AlignBoneAxis(const Skeleton& skeleton, const math::float4& reference, math::float4& r, int32_t node)
{
    const Axes* const axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
        return;
    const math::float4 xa = XAxis(math::normalize(math::quatMul(r, axes->m_PostQ)));
    const math::float4 xb = XAxis(math::normalize(math::quatMul(reference, axes->m_PostQ)));
    const math::float4 arc = QuatFromTo(xa, xb);
    const float scale = math::dot(xa, xa) * math::dot(xb, xb);
    // Opposite axes give an arc close to zero that cannot be normalised into a direction. The
    // negated comparison also leaves r alone when a value is NaN.
    if (!(math::dot(arc, arc) > 1e-12f * scale))
        return;
    // The arc goes on the left, so (arc ⊗ r) ⊗ PostQ equals arc ⊗ (r ⊗ PostQ), and the bone axis
    // xa is carried onto xb.
    r = math::normalize(math::quatMul(arc, r));
}
}
