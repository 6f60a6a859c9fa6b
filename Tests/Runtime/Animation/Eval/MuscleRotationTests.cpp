/*
 * Checks the conversion between muscle values and node rotations in both directions, along with
 * the tangent approximation, the shortest-arc and bone-alignment helpers and the rotation-only
 * chain conversions. The fixture holds a two-node skeleton with one frame and a pose. A test edits
 * the frame, has ToRotation write a rotation into the pose, and reads muscles back from that same
 * pose with ToMuscles. What ToMuscles returns therefore depends on the rotation last left in the
 * pose, by ToRotation or by a direct write.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;

constexpr float kHalfPi = 1.5707964f;

// One node with a frame and one without, in a pose of two nodes.
class MuscleFrame : public testing::Test
{
protected:
    MuscleFrame()
    {
        // Two nodes, one frame. Node 1 keeps the default m_AxesId of -1, which makes it the node
        // without a frame.
        skeleton = CreateSkeleton(2, 1, allocator);
        skeleton->m_Node[0].m_AxesId = 0;
        skeleton->m_Node[1].m_ParentId = 0;
        pose = CreateSkeletonPose(*skeleton, allocator);
        Frame().m_Type = 1;
        // With limits of ±π/2 a muscle of 1 is a quarter turn, whose half-angle tangent is 1.
        SetLimits(float4(-kHalfPi, -kHalfPi, -kHalfPi, 0), float4(kHalfPi, kHalfPi, kHalfPi, 0));
    }
    ~MuscleFrame() override
    {
        DestroySkeletonPose(pose, allocator);
        DestroySkeleton(skeleton, allocator);
    }
    Axes& Frame() { return skeleton->m_AxesArray[0]; }
    void SetLimits(const float4& minimum, const float4& maximum) { Frame().m_Limit = {minimum, maximum}; }
    float4 ToRotation(const float4& m, int32_t node = 0)
    {
        // The result goes into the pose and stays there, which is what lets a later ToMuscles read
        // it.
        MusclesToRotation(*skeleton, *pose, m, node);
        return pose->m_X[uint32_t(node)].q;
    }
    float4 ToMuscles(int32_t node = 0) { return RotationToMuscles(*skeleton, *pose, node); }

    test::CountingAllocator allocator;
    Skeleton* skeleton;
    SkeletonPose* pose;
};

TEST(MuscleConstants, HaveTheirBitPatterns)
{
    const std::pair<float, uint32_t> constants[] = {
        {kMuscleHalfAngleMin, 0xBFC90FD3u}, {kMuscleHalfAngleMax, 0x3FC90FE3u}, {kTanC1, 0xBDC42983u},
        {kTanC2, 0xBEDBB51Eu},              {kTanC3, 0x3C1F166Du},              {kMuscleWFloor, 0x358637BDu},
        {kEulerSingularity, 0x3EFFFFDEu}};
    // Bits are compared so that a change in the last place fails. The two half-angle bounds aren't
    // mirror images: without the sign they end in 0FD3 and 0FE3.
    for (const auto& [value, bits] : constants)
        EXPECT_EQ(bits, std::bit_cast<uint32_t>(value));
    EXPECT_EQ(1.0f, tanApprox(0.7853982f));
    EXPECT_EQ(0.0f, zsqrt(0.0f));
    EXPECT_FLOAT_EQ(3.0f, zsqrt(9.0f));
    // The tolerance is mostly relative because the tangent grows quickly: at 1.4 it is about 5.80,
    // which allows an error of about 0.012, while at 0.1 about 0.0002 is allowed.
    for (float h : {-1.2f, -0.5f, 0.1f, 0.9f, 1.4f})
        EXPECT_NEAR(std::tan(h), tanApprox(h), 2e-3f * std::fabs(std::tan(h)) + 1e-5f) << h;
}

TEST_F(MuscleFrame, ZeroMusclesGiveTheFramesZeroRotationForEveryType)
{
    Frame().m_PreQ = test::AxisAngle(0.6f, 0.8f, 0.0f, 0.7f);
    Frame().m_PostQ = test::AxisAngle(0.0f, 0.0f, 1.0f, -0.4f);
    // Without a muscle turn between them, what remains is m_PreQ · conj(m_PostQ). The order
    // matters, as the two axes differ.
    const float4 zero = math::normalize(math::quatMul(Frame().m_PreQ, math::quatConj(Frame().m_PostQ)));
    for (uint32_t type : {1u, 2u, 3u, 7u})
    {
        Frame().m_Type = type;
        EXPECT_TRUE(test::Near(zero, ToRotation(float4()), 1e-6f)) << type;
    }
}

TEST_F(MuscleFrame, FullTwistOfAQuarterTurn)
{
    // tanApprox(π/4) is 1: the twist is normalize(1, 0, 0, 1), normalised twice.
    EXPECT_TRUE(test::Near(math::normalize(float4(1.0f, 0.0f, 0.0f, 1.0f)), ToRotation(float4(1.0f, 0.0f, 0.0f, 0.0f)), 1e-7f));
}

TEST_F(MuscleFrame, LimitsMapMinusOneToTheMinimum)
{
    struct Case
    {
        float minimum, maximum, muscle, angle;
    };
    // A negative muscle is scaled by the size of the minimum, a positive one by the maximum: 0.5
    // with a maximum of 1.2 gives 0.6. A limit of exactly 0 still counts and gives 0. A positive
    // minimum or a negative maximum is not applied, and the muscle itself is the angle: -0.2 with
    // a minimum of 0.3 stays -0.2.
    const Case cases[] = {{-0.8f, 1.0f, -1.0f, -0.8f}, {0.0f, 1.0f, -1.0f, 0.0f}, {-0.8f, 1.2f, 0.5f, 0.6f},
                          {-0.8f, 0.0f, 0.7f, 0.0f},   {0.3f, 1.0f, -0.2f, -0.2f}, {-1.0f, -0.5f, 0.4f, 0.4f}};
    for (const Case& c : cases)
    {
        SetLimits(float4(c.minimum, 0, 0, 0), float4(c.maximum, 0, 0, 0));
        const float4 q = ToRotation(float4(c.muscle, 0.0f, 0.0f, 0.0f));
        // The turn is about x alone, so x and w are the sine and cosine of half the angle and
        // their ratio gives it back.
        EXPECT_NEAR(c.angle, 2.0f * std::atan2(q.x, q.w), 1e-4f) << c.minimum << " " << c.muscle;
    }
}

TEST_F(MuscleFrame, ANegativeSignReversesTheAxisBothWays)
{
    const float4 m(0.3f, -0.4f, 0.5f, 0.0f);
    const float4 flipped(0.3f, 0.4f, 0.5f, 0.0f);
    const float4 plain = ToRotation(flipped);
    Frame().m_Sgn = float4(1.0f, -2.0f, 1.0f, 1.0f); // only the sign counts
    EXPECT_TRUE(test::Near(plain, ToRotation(m), 1e-6f));
    EXPECT_TRUE(test::Near(m, ToMuscles(), 1e-5f));
    // The pose isn't rewritten here: the same rotation now reads as 0.4 on y instead of -0.4.
    Frame().m_Sgn = float4(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(test::Near(flipped, ToMuscles(), 1e-5f));
}

TEST_F(MuscleFrame, MusclesSurviveTheRoundTrip)
{
    Frame().m_PreQ = test::AxisAngle(0.0f, 0.6f, 0.8f, 0.5f);
    Frame().m_PostQ = test::AxisAngle(1.0f, 0.0f, 0.0f, -0.3f);
    // The x and z limits are uneven on purpose. If one direction used the minimum and the other
    // the maximum, -1 on x would come back as -1.5 (1.2 / 0.8).
    SetLimits(float4(-1.2f, -0.6f, -0.9f, 0), float4(0.8f, 0.6f, 1.3f, 0));
    const float4 muscles[] = {float4(0, 0, 0, 0), float4(1, 0, 0, 0), float4(-1, 1, -1, 0), float4(0.3f, -0.7f, 0.45f, 0),
                              float4(0.9f, 0.9f, 0.9f, 0)};
    for (uint32_t type : {1u, 2u, 5u})
    {
        Frame().m_Type = type;
        for (const float4& m : muscles)
        {
            // Called for what it writes into the pose; the returned rotation isn't needed.
            ToRotation(m);
            EXPECT_TRUE(test::Near(m, ToMuscles(), 1e-5f)) << type;
        }
    }
}

TEST_F(MuscleFrame, ANodeWithoutFrameUsesTheMusclesAsTangents)
{
    // No limit scales the value here: a muscle of 1 is the half-angle tangent itself and gives a
    // 90° turn about x.
    EXPECT_EQ(math::normalize(float4(1, 0, 0, 1)), ToRotation(float4(1, 0, 0, 0), 1));
    EXPECT_TRUE(test::Near(float4(1, 0, 0, 0), ToMuscles(1), 1e-6f));
}

TEST_F(MuscleFrame, EulerFramesTakeRadiansAndInvertAtTheSingularity)
{
    Frame().m_Type = 3;
    // Limits of ±1 make a muscle equal to its angle in radians, so the expected product z · y · x
    // can use m's numbers directly.
    SetLimits(float4(-1, -1, -1, 0), float4(1, 1, 1, 0));
    const float4 m(0.4f, -0.3f, 0.2f, 0.0f);
    const float4 expected = math::quatMul(math::quatMul(test::AxisAngle(0, 0, 1, 0.2f), test::AxisAngle(0, 1, 0, -0.3f)),
                                          test::AxisAngle(1, 0, 0, 0.4f));
    EXPECT_TRUE(test::Near(expected, ToRotation(m), 1e-6f));
    EXPECT_TRUE(test::Near(m, ToMuscles(), 1e-5f));
    // test = x·z − w·y exactly 0.5: y at −90°, z 0.
    pose->m_X[0].q = float4(0.5f, -0.5f, 0.5f, 0.5f);
    const float4 singular = ToMuscles();
    // At this pole x and z turn about the same line, so the rotation fixes just their combination.
    // Leaving z at exactly 0 picks one answer.
    EXPECT_EQ(0.0f, singular.z);
    EXPECT_NEAR(-kHalfPi, singular.y, 1e-6f);
}

TEST(RotationHelpers, QuatRotateAndFromTo)
{
    const float4 q = test::AxisAngle(0.0f, 0.6f, 0.8f, 1.1f);
    const float4 v(0.3f, -1.0f, 2.0f, 7.0f);
    const float4 rotated = QuatRotate(q, v);
    // The w of 7 is a marker: QuatRotate has to return a w that is 7 above the one from
    // quatMulVec.
    EXPECT_TRUE(test::Near(math::quatMulVec(q, v) + float4(0, 0, 0, 7.0f), rotated, 1e-5f));
    const float4 u(1.0f, 2.0f, 0.5f, 0.0f), w(-0.5f, 0.1f, 3.0f, 0.0f);
    // QuatFromTo's result is normalised before use, as a rotation needs unit length.
    const float4 arc = math::normalize(QuatFromTo(u, w));
    const float4 turned = math::quatMulVec(arc, u);
    // A rotation keeps the length of u, so w is first scaled to it: sqrt(5.25 / 9.26), about
    // 0.753.
    EXPECT_TRUE(test::Near(w * (std::sqrt(math::dot(u, u) / math::dot(w, w))), turned, 1e-5f));
    // Opposite or zero vectors give the zero quaternion, which can't be normalised, so a caller
    // has to test for it first.
    EXPECT_EQ(float4(0, 0, 0, 0), QuatFromTo(u, -u));
    EXPECT_EQ(float4(0, 0, 0, 0), QuatFromTo(u, float4()));
}

TEST_F(MuscleFrame, AligningTurnsTheBoneAxisAndKeepsTheTwist)
{
    Frame().m_PostQ = test::AxisAngle(0.0f, 1.0f, 0.0f, 0.3f);
    const float4 r = test::AxisAngle(0.6f, 0.0f, 0.8f, 0.9f);
    float4 same = r;
    AlignBoneAxis(*skeleton, r, same, 0);
    EXPECT_TRUE(test::Near(r, same, 1e-6f));

    const float4 reference = test::AxisAngle(0.0f, 0.0f, 1.0f, 1.2f);
    float4 aligned = r;
    AlignBoneAxis(*skeleton, reference, aligned, 0);
    const float4 x(1, 0, 0, 0);
    // The bone axis is the x axis carried through q · m_PostQ, so two rotations can agree on it
    // and still differ in twist.
    auto boneAxis = [&](const float4& q) { return math::quatMulVec(math::quatMul(q, Frame().m_PostQ), x); };
    EXPECT_TRUE(test::Near(boneAxis(reference), boneAxis(aligned), 1e-5f));

    // Opposite axes have no shortest arc: r stays.
    const float4 opposite = math::quatMul(math::quatMul(r, Frame().m_PostQ), test::AxisAngle(0, 0, 1, 3.1415927f));
    float4 kept = r;
    // Multiplying by conj(m_PostQ) cancels the m_PostQ that the bone axis includes, so the
    // reference axis is exactly r's axis after a half turn about z.
    AlignBoneAxis(*skeleton, math::quatMul(opposite, math::quatConj(Frame().m_PostQ)), kept, 0);
    EXPECT_TRUE(test::Near(r, kept, 1e-6f));
    float4 unframed = r;
    // Node 1 has no frame and so no bone axis to align; r must come back unchanged to the bit.
    AlignBoneAxis(*skeleton, reference, unframed, 1);
    EXPECT_EQ(r, unframed);
}

TEST_F(MuscleFrame, RotationChainsTouchOnlyRotations)
{
    SkeletonPose* const local = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* const global = CreateSkeletonPose(*skeleton, allocator);
    local->m_X[0] = test::Transform(float4(1, 2, 3, 0), test::AxisAngle(0, 1, 0, 0.5f), float4(2, 2, 2, 1));
    local->m_X[1] = test::Transform(float4(0, 1, 0, 0), test::AxisAngle(1, 0, 0, 0.25f), float4(1, 1, 1, 1));
    // The nines are a marker: a chain conversion that wrote whole transforms would replace them.
    global->m_X[1].t = float4(9, 9, 9, 0);
    SkeletonPoseComputeGlobalQChain(*skeleton, *local, *global, 1, 0);
    EXPECT_TRUE(test::Near(math::quatMul(local->m_X[0].q, local->m_X[1].q), global->m_X[1].q, 1e-6f));
    EXPECT_EQ(float4(9, 9, 9, 0), global->m_X[1].t);
    SkeletonPose* const back = CreateSkeletonPose(*skeleton, allocator);
    // The chain includes node 0, so the call above has already filled the root rotation that this
    // one divides out of node 1.
    SkeletonPoseComputeLocalQChain(*skeleton, *global, *back, 1, 0);
    EXPECT_TRUE(test::Near(local->m_X[1].q, back->m_X[1].q, 1e-6f));
    EXPECT_TRUE(test::Near(local->m_X[0].q, back->m_X[0].q, 1e-6f));
    EXPECT_EQ(float4(0, 0, 0, 0), back->m_X[1].t);
    DestroySkeletonPose(back, allocator);
    DestroySkeletonPose(global, allocator);
    DestroySkeletonPose(local, allocator);
}
}
