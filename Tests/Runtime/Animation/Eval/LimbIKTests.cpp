/*
 * Exercises the solvers that adjust a limb of three joints after the muscles have posed it:
 * stretching, reaching for a goal, passing twist on and setting the rotation of the end. Each test
 * starts from the T-pose fixture, hands its local and global poses to a solver and checks the
 * local pose that comes back. The solvers' result lies in the local pose, so global positions are
 * looked at only after Refresh. Expected rotations are compared with a tolerance and with regard
 * to the fact that q and -q are the same rotation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HumanSkeletonFixture.h"
#include "Runtime/Animation/Eval/Human/LimbIK.h"
#include "Runtime/Animation/Eval/Human/MuscleRotation.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;
using test::HumanSkeletonFixture;

// The dot product takes in the w lane too, so both points need the same w, as positions with w at
// 0 have.
float Distance(const float4& a, const float4& b)
{
    const float4 d = a - b;
    return std::sqrt(math::dot(d, d));
}

// Skeleton node indices of a limb from its root to its end, ready for the solvers, which take
// nodes and not human bones.
struct Leg
{
    int32_t upper, middle, end;
};

Leg LeftLeg(const HumanSkeletonFixture& f)
{
    return {f.Node(kLeftUpperLeg), f.Node(kLeftLowerLeg), f.Node(kLeftFoot)};
}

// A stretch of 0.05 allows at most 5 percent. A target at 0.9 of the reach changes nothing, one at
// exactly the reach already gives a quarter of the allowance, 1 + 0.25 * 0.05 = 1.0125, and one at
// 1.2 gives all of it, 1.05. With a stretch of 0 even a target at 1.5 leaves the limb as it is.
TEST(LimbStretch, LengthensNearTheEndOfTheReach)
{
    struct Case
    {
        float stretch, ratio, factor;
    };
    const Case cases[] = {{0.05f, 1.0f, 1.0125f}, {0.05f, 0.9f, 1.0f}, {0.05f, 1.2f, 1.05f}, {0.0f, 1.5f, 1.0f},
                          {0.0f, 0.5f, 1.0f}};
    for (const Case& c : cases)
    {
        HumanSkeletonFixture f;
        const Leg leg = LeftLeg(f);
        const float4 a = f.global->m_X[uint32_t(leg.upper)].t;
        // The reach is the length of the limb when straight, the sum of its two segments, so the
        // ratio is independent of the humanoid's size.
        const float reach = Distance(a, f.global->m_X[uint32_t(leg.middle)].t) +
                            Distance(f.global->m_X[uint32_t(leg.middle)].t, f.global->m_X[uint32_t(leg.end)].t);
        const float4 target = a + float4(0.0f, -1.0f, 0.0f, 0.0f) * (c.ratio * reach);
        // Copied by value before the call, which overwrites both transforms in place.
        const xform middle = f.local->m_X[uint32_t(leg.middle)];
        const xform end = f.local->m_X[uint32_t(leg.end)];
        LimbStretch(f.skeleton(), leg.upper, leg.middle, leg.end, target, float4(c.stretch), *f.local, *f.global);
        // A joint's local translation is the segment leading to it, so scaling the middle and the
        // end by one factor lengthens both segments in proportion. The rotation is not touched.
        EXPECT_TRUE(test::Near(middle.t * c.factor, f.local->m_X[uint32_t(leg.middle)].t, 1e-6f)) << c.ratio;
        EXPECT_TRUE(test::Near(end.t * c.factor, f.local->m_X[uint32_t(leg.end)].t, 1e-6f)) << c.ratio;
        EXPECT_EQ(middle.q, f.local->m_X[uint32_t(leg.middle)].q);
    }
}

// The goals lie in front of, behind and to the side of the foot, and each gets a new fixture so
// that no solution starts from the previous one.
TEST(LimbSolveIK, AFullWeightPutsTheEndOnAReachableGoal)
{
    const float4 goals[] = {float4(-0.1f, 0.35f, 0.25f, 0), float4(-0.25f, 0.2f, -0.1f, 0), float4(0.05f, 0.6f, 0.3f, 0)};
    for (const float4& position : goals)
    {
        HumanSkeletonFixture f;
        const Leg leg = LeftLeg(f);
        xform goal;
        goal.t = position;
        LimbSolveIK(f.skeleton(), leg.upper, leg.middle, leg.end, goal, 1.0f, *f.local, *f.global);
        // The solver's answer is in the local rotations; without this the end's position could not
        // be relied on to reflect them.
        f.Refresh();
        EXPECT_TRUE(test::Near(position, f.global->m_X[uint32_t(leg.end)].t, 1e-4f)) << position.y;
    }
}

// The goal is one that a full weight would reach, so an unchanged limb is due to the weight and
// not to a goal that asks for nothing.
TEST(LimbSolveIK, AZeroWeightKeepsBothRotations)
{
    HumanSkeletonFixture f;
    const Leg leg = LeftLeg(f);
    const xform upper = f.local->m_X[uint32_t(leg.upper)];
    const xform middle = f.local->m_X[uint32_t(leg.middle)];
    xform goal;
    goal.t = float4(-0.1f, 0.35f, 0.25f, 0);
    LimbSolveIK(f.skeleton(), leg.upper, leg.middle, leg.end, goal, 0.0f, *f.local, *f.global);
    EXPECT_TRUE(test::Near(upper.q, f.local->m_X[uint32_t(leg.upper)].q, 1e-6f));
    EXPECT_TRUE(test::Near(middle.q, f.local->m_X[uint32_t(leg.middle)].q, 1e-6f));
    EXPECT_TRUE(test::Near(middle.t, f.local->m_X[uint32_t(leg.middle)].t, 1e-6f));
    EXPECT_TRUE(test::Near(middle.s, f.local->m_X[uint32_t(leg.middle)].s, 1e-6f));
}

// Too far a goal cannot be met, so two weaker properties are checked: the limb is straight, and it
// points at the goal.
TEST(LimbSolveIK, AGoalBeyondReachStraightensTheLimbTowardsIt)
{
    HumanSkeletonFixture f;
    const Leg leg = LeftLeg(f);
    xform goal;
    goal.t = float4(-0.6f, 0.2f, 1.2f, 0);
    LimbSolveIK(f.skeleton(), leg.upper, leg.middle, leg.end, goal, 1.0f, *f.local, *f.global);
    f.Refresh();
    const float4 a = f.global->m_X[uint32_t(leg.upper)].t;
    const float4 b = f.global->m_X[uint32_t(leg.middle)].t;
    const float4 c = f.global->m_X[uint32_t(leg.end)].t;
    // The two segments add up to the direct distance only when the middle joint lies on the line
    // between the others.
    EXPECT_NEAR(Distance(a, b) + Distance(b, c), Distance(a, c), 1e-4f);
    EXPECT_TRUE(test::Near(math::normalize(goal.t - a), math::normalize(c - a), 1e-4f));
}

// Solves once at full weight to learn the target rotation, then again from an untouched fixture at
// 0.5. The second result has to be the normalised midpoint between the starting rotation and that
// target.
TEST(LimbSolveIK, HalfAWeightBlendsTheMiddleJointHalfway)
{
    xform goal;
    goal.t = float4(-0.1f, 0.35f, 0.25f, 0);
    float4 solved;
    float4 before;
    {
        HumanSkeletonFixture f;
        const Leg leg = LeftLeg(f);
        LimbSolveIK(f.skeleton(), leg.upper, leg.middle, leg.end, goal, 1.0f, *f.local, *f.global);
        solved = f.local->m_X[uint32_t(leg.middle)].q;
    }
    HumanSkeletonFixture f;
    const Leg leg = LeftLeg(f);
    before = f.local->m_X[uint32_t(leg.middle)].q;
    LimbSolveIK(f.skeleton(), leg.upper, leg.middle, leg.end, goal, 0.5f, *f.local, *f.global);
    // The solved rotation is negated if it lies on the other side of the starting one; otherwise
    // the blend would run the long way round.
    const float4 expected = math::normalize(before + ((math::dot(before, solved) < 0 ? -solved : solved) - before) * 0.5f);
    EXPECT_TRUE(test::Near(expected, f.local->m_X[uint32_t(leg.middle)].q, 1e-6f));
}

// At weight 0.5 the upper bone keeps only 0.0625, one sixteenth, of its starting rotation and
// takes the rest from the full aim. That differs from the middle joint, which is blended by the
// weight itself, so the test arranges a goal that leaves the knee out of it.
TEST(LimbSolveIK, HalfAWeightTurnsTheUpperBoneByFifteenSixteenths)
{
    HumanSkeletonFixture f;
    const Leg leg = LeftLeg(f);
    // A knee with neither y nor z muscle keeps its bend through the softening, and a goal as far
    // from the hip as the foot is needs no bend: only the aim moves the limb.
    MusclesToRotation(f.skeleton(), *f.local, float4(0.2f, 0.0f, 0.0f, 0.0f), leg.middle);
    // The aim below is worked out from global transforms, which have to include the knee that was
    // just posed.
    f.Refresh();
    const xform& hip = f.global->m_X[uint32_t(leg.upper)];
    const float4 reach = f.global->m_X[uint32_t(leg.end)].t - hip.t;
    // Swinging the foot about the hip by 0.5 radians keeps its distance, so the goal needs no
    // change of bend.
    const float4 turned = math::quatMulVec(test::AxisAngle(1, 0, 0, 0.5f), reach);
    xform goal;
    goal.t = hip.t + turned;
    const int32_t parent = f.skeleton().m_Node[leg.upper].m_ParentId;
    // The swing is applied to the hip's global rotation, and the parent's inverse then brings the
    // product back into the local space that the solver writes.
    const float4 aimed = math::normalize(math::quatMul(
        math::quatConj(f.global->m_X[uint32_t(parent)].q), math::quatMul(math::normalize(QuatFromTo(reach, turned)), hip.q)));
    const float4 before = f.local->m_X[uint32_t(leg.upper)].q;
    const float4 knee = f.local->m_X[uint32_t(leg.middle)].q;
    LimbSolveIK(f.skeleton(), leg.upper, leg.middle, leg.end, goal, 0.5f, *f.local, *f.global);
    // Brings the starting rotation to the same side as the aim before blending, as q and -q would
    // otherwise average to something else.
    const float4 side = math::dot(aimed, before) < 0.0f ? -before : before;
    const float4 expected = math::normalize(aimed + (side - aimed) * 0.0625f);
    EXPECT_TRUE(test::Near(expected, f.local->m_X[uint32_t(leg.upper)].q, 1e-5f));
    EXPECT_TRUE(test::Near(knee, f.local->m_X[uint32_t(leg.middle)].q, 1e-5f));
}

// Two cases where a direction has zero length and a plain normalisation would give NaN: a straight
// arm, whose bend defines no plane, and a goal placed right on the upper joint. The first only has
// to give finite rotations, while the second has to leave the upper bone where it was.
TEST(LimbSolveIK, AStraightOrCollapsedLimbStaysValid)
{
    // The T-pose arm is straight: the bend has no axis.
    HumanSkeletonFixture f;
    const int32_t upper = f.Node(kLeftUpperArm), middle = f.Node(kLeftLowerArm), end = f.Node(kLeftHand);
    xform goal;
    goal.t = float4(-0.3f, 1.3f, 0.1f, 0);
    LimbSolveIK(f.skeleton(), upper, middle, end, goal, 1.0f, *f.local, *f.global);
    EXPECT_TRUE(test::FiniteRotation(f.local->m_X[uint32_t(upper)].q));
    EXPECT_TRUE(test::FiniteRotation(f.local->m_X[uint32_t(middle)].q));
    // The goal at the upper joint: the aim has no direction.
    goal.t = f.global->m_X[uint32_t(upper)].t;
    // The first fixture's arm has been moved by the solver, so the second case gets its own. The
    // node indices carry over because both humanoids are built with the same options.
    HumanSkeletonFixture g;
    const float4 before = g.local->m_X[uint32_t(upper)].q;
    LimbSolveIK(g.skeleton(), upper, middle, end, goal, 1.0f, *g.local, *g.global);
    EXPECT_TRUE(test::FiniteRotation(g.local->m_X[uint32_t(upper)].q));
    EXPECT_TRUE(test::Near(before, g.local->m_X[uint32_t(upper)].q, 1e-5f));
}

// With the hand at zero muscles there is no twist to hand on, so neither rotation may change. The
// forearm is given a rotation of its own first, which would show if the transfer rewrote it.
TEST(LimbTransferTwist, AnEndAtItsZeroRotationChangesNothing)
{
    HumanSkeletonFixture f;
    const Skeleton& skeleton = f.skeleton();
    const int32_t hand = f.Node(kLeftHand);
    const Axes& frame = skeleton.m_AxesArray[uint32_t(skeleton.m_Node[hand].m_AxesId)];
    // The local rotation of a bone whose muscles are all zero, from its axes frame: the
    // pre-rotation times the inverse of the post-rotation.
    f.L(kLeftHand).q = math::normalize(math::quatMul(frame.m_PreQ, math::quatConj(frame.m_PostQ)));
    MusclesToRotation(skeleton, *f.local, float4(0.3f, 0.0f, 0.2f, 0.0f), f.Node(kLeftLowerArm));
    const float4 middle = f.L(kLeftLowerArm).q, end = f.L(kLeftHand).q;
    LimbTransferTwist(f.human(), *f.local, *f.work, kLeftLowerArm, kLeftHand);
    EXPECT_TRUE(test::Near(middle, f.L(kLeftLowerArm).q, 1e-5f));
    EXPECT_TRUE(test::Near(end, f.L(kLeftHand).q, 1e-5f));
}

// The hand has to end at the wanted global rotation, while the forearm takes up part of the twist.
// Twisting the forearm about its own length must not move the hand, so its direction is compared
// before and after.
TEST(LimbSetEndRotation, TheEndTakesItsRotationAndTheMiddleItsTwist)
{
    HumanSkeletonFixture f;
    const float4 wanted = math::quatMul(test::AxisAngle(1, 0, 0, 0.7f), test::AxisAngle(0, 0, 1, 0.3f));
    // The hand's local translation is the forearm's direction in the forearm's own space, and the
    // global rotation turns it into the world's.
    const float4 axisBefore = math::quatMulVec(f.G(kLeftLowerArm).q, math::normalize(f.L(kLeftHand).t));
    LimbSetEndRotation(f.human(), wanted, kLeftHandGoal, *f.local, *f.global, *f.work);
    f.Refresh();
    // Either sign is accepted, since both stand for the same rotation.
    EXPECT_TRUE(test::Near(wanted, f.G(kLeftHand).q, 1e-5f) || test::Near(-wanted, f.G(kLeftHand).q, 1e-5f));
    // The forearm still points where it pointed, now twisted.
    const float4 axisAfter = math::quatMulVec(f.G(kLeftLowerArm).q, math::normalize(f.L(kLeftHand).t));
    EXPECT_TRUE(test::Near(axisBefore, axisAfter, 1e-5f));
    // The humanoid's own global pose was not handed to the solver and still holds the starting
    // rotation. The angle between the two shows that the forearm really turned, by more than 0.1
    // radians.
    EXPECT_GT(test::RotationAngle(math::quatMul(math::quatConj(f.humanoid->globalPose->m_X[uint32_t(f.Node(kLeftLowerArm))].q),
                                                f.G(kLeftLowerArm).q)),
              0.1f);
}
}
