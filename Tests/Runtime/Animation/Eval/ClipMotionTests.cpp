/*
 * Checks how a clip's root motion is turned into a movement delta and a ground transform, and how
 * the loop, bake and keep options change both. An analytic motion is baked into dense curves,
 * evaluated between two times, and compared with transforms worked out directly from the same
 * formula. Evaluations through the shared helper start from a fresh playback, so a result depends
 * on the clip and the two times and not on earlier calls. The last test covers the root and foot
 * goals at the previous time instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "ClipFixtures.h"
#include "EvalTestMath.h"
#include "Runtime/Animation/Eval/Clip/ClipMotion.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;
using math::float4;
using math::xform;

using MotionFunction = std::function<xform(float)>;

// Along z at 2 units/s, turning 0.5 rad/s about y, rising 0.3 units/s from 0.1.
xform Walk(float time)
{
    // At time 0.5 this gives height 0.25, z = 1 and a yaw of 0.25 rad. The start height of 0.1 is
    // not zero, so options that remove or hold it have a visible effect.
    return test::Transform(float4(0, 0.1f + 0.3f * time, 2.0f * time, 0), test::AxisAngle(0, 1, 0, 0.5f * time),
                           float4(1, 1, 1, 1));
}

// A one-second clip whose motion curves are dense samples of `motion`, 100 frames a second.
class MotionClip
{
public:
    MotionClip(const MotionFunction& motion, bool loop) : fixture(allocator)
    {
        std::vector<float> samples;
        // Frames 0 to 100 inclusive make 101, so that time 1.0 falls on a real frame and the stop
        // pose is sampled rather than held from 0.99.
        for (int frame = 0; frame <= 100; ++frame)
        {
            const xform x = motion(float(frame) / 100.0f);
            // The order fixes the curve numbers: 0 to 2 are translation x, y, z and 3 to 6 are
            // rotation x, y, z, w. The first seven index slots are then mapped to them one to one.
            samples.insert(samples.end(), {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w});
        }
        fixture.SetDense(7, 100.0f, 0.0f, samples);
        ClipMuscleConstant& clip = *fixture.constant;
        for (int32_t slot = 0; slot < 7; ++slot)
            clip.m_IndexArray[slot] = slot;
        clip.m_LoopTime = loop;
        // A new constant has this option on, which would subtract the start height from the
        // motion. It is cleared so that the plain expectations keep the 0.1.
        clip.m_KeepOriginalPositionY = false;
        // The start and stop transforms are stored separately from the curves and have to describe
        // the same motion, because looping deltas are joined through them.
        clip.m_MotionStartX = motion(0.0f);
        clip.m_MotionStopX = motion(1.0f);
    }

    MotionRecord Evaluate(float previousTime, float time, bool reverse = false)
    {
        // A new playback for each call keeps one evaluation's sampling state out of the next.
        PlaybackFixture playback(fixture.clip());
        ClipEvalInput input;
        input.previousTime = previousTime;
        input.time = time;
        input.reverse = reverse;
        MotionRecord record;
        EvaluateClipMotion(*fixture.constant, input, record, playback.playback);
        return record;
    }

    ClipMuscleConstant& clip() { return *fixture.constant; }

    // Declared before the fixture, since members are destroyed in reverse order and the fixture
    // still needs the allocator to free its constant.
    test::CountingAllocator allocator;
    test::ClipFixture fixture;

private:
    using PlaybackFixture = test::PlaybackFixture;
};

// The ground transform of the walk at normalized time u with no bake option.
xform Ground(float u)
{
    // The walk turns only about y, so its ground rotation is its own yaw and its height is kept.
    xform x = Walk(u);
    x.q = test::AxisAngle(0, 1, 0, 0.5f * u);
    return x;
}

TEST(ClipMotion, TheDeltaIsTheMoveInThePreviousGroundFrame)
{
    MotionClip clip(Walk, false);
    const MotionRecord record = clip.Evaluate(0.3f, 0.5f);
    // From 0.3 to 0.5 the walk turns 0.2·0.5 = 0.1 rad. A quaternion holds the half angle, hence
    // 0.05 in the sine and cosine.
    EXPECT_TRUE(test::Near(float4(0, std::sin(0.05f), 0, std::cos(0.05f)), record.m_DX.q, 1e-5f));
    // The world move is 0.3·0.2 = 0.06 up and 2·0.2 = 0.4 along z. Turning it by the inverse of
    // the yaw at 0.3, 0.15 rad, expresses it in the previous ground frame.
    const float4 move = math::quatMulVec(math::quatConj(test::AxisAngle(0, 1, 0, 0.15f)), float4(0, 0.06f, 0.4f, 0));
    EXPECT_TRUE(test::Near(move, record.m_DX.t, 1e-5f));
    EXPECT_TRUE(test::Near(Ground(0.5f), record.m_MotionX, 1e-5f));
    EXPECT_TRUE(test::Near(Ground(0.0f), record.m_MotionStartX, 1e-5f));
    EXPECT_TRUE(test::Near(Ground(1.0f), record.m_MotionStopX, 1e-5f));
}

TEST(ClipMotion, ATiltContributesOnlyItsYaw)
{
    MotionClip tilted(
        [](float time) {
            xform x = Walk(time);
            // The tilt is multiplied on the right, so it is applied before the yaw, in the body's
            // own frame. Removing it has to leave exactly the walk's yaw, which is why the upright
            // clip serves as the expectation.
            x.q = math::quatMul(x.q, test::AxisAngle(1, 0, 0, 0.4f));
            return x;
        },
        false);
    MotionClip upright(Walk, false);
    const MotionRecord a = tilted.Evaluate(0.3f, 0.5f);
    const MotionRecord b = upright.Evaluate(0.3f, 0.5f);
    EXPECT_TRUE(test::Near(b.m_DX, a.m_DX, 1e-5f));
    EXPECT_TRUE(test::Near(b.m_MotionX, a.m_MotionX, 1e-5f));
}

TEST(ClipMotion, LoopsWrapOnceInTheDirectionOfTheShorterWay)
{
    const xform start = Ground(0.0f), stop = Ground(1.0f);
    // The three helpers build the expected delta. Without a wrap it is the inverse of the first
    // ground transform times the second.
    auto plain = [](float from, float to) { return math::xformInvMul(Ground(from), Ground(to)); };
    auto forward = [&](float from, float to) {
        // Two pieces are chained: from the first time to the clip's end, then from the clip's
        // start to the second time. For 0.9 to 0.2 that covers 0.1 and 0.2 of the cycle.
        return math::xformMul(math::xformInvMul(Ground(from), stop), math::xformInvMul(start, Ground(to)));
    };
    auto backward = [&](float from, float to) {
        // The mirror case runs back from the first time to the clip's start, then on from the
        // clip's end down to the second time.
        return math::xformMul(math::xformInvMul(Ground(from), start), math::xformInvMul(stop, Ground(to)));
    };
    // The direction follows the difference of the wrapped times. Exactly 0.5 (0.25 to 0.75) is
    // still a plain move, 0.51 is shorter backward (0.49), and -0.51 is shorter forward. Reverse
    // maps both times to one minus themselves, so 0.3 to 0.5 becomes 0.7 to 0.5.
    const struct
    {
        const char* what;
        float previousTime, time;
        bool reverse;
        xform expected;
    } cases[] = {
        {"0.9 to 1.2 wraps forward", 0.9f, 1.2f, false, forward(0.9f, 0.2f)},
        {"0.9 to 0.2 wraps forward", 0.9f, 0.2f, false, forward(0.9f, 0.2f)},
        {"0.25 to 0.75 is no wrap", 0.25f, 0.75f, false, plain(0.25f, 0.75f)},
        {"0.25 to 0.76 wraps backward", 0.25f, 0.76f, false, backward(0.25f, 0.76f)},
        {"0.75 to 0.24 wraps forward", 0.75f, 0.24f, false, forward(0.75f, 0.24f)},
        {"0.9 to 2.3 counts one wrap", 0.9f, 2.3f, false, forward(0.9f, 0.3f)},
        {"reverse flips both times", 0.3f, 0.5f, true, plain(0.7f, 0.5f)},
        {"equal times", 0.4f, 0.4f, false, xform()},
    };
    for (const auto& c : cases)
    {
        MotionClip clip(Walk, true);
        const MotionRecord record = clip.Evaluate(c.previousTime, c.time, c.reverse);
        EXPECT_TRUE(test::Near(c.expected, record.m_DX, 2e-5f)) << c.what;
    }
    MotionClip clip(Walk, true);
    // Whole cycles beyond the first are not counted: 2.3 and 1.3 both wrap to 0.3 and give the
    // same delta from 0.9.
    EXPECT_TRUE(test::Near(clip.Evaluate(0.9f, 2.3f).m_DX, clip.Evaluate(0.9f, 1.3f).m_DX, 1e-5f));
}

TEST(ClipMotion, EqualTimesStillSetTheMotionStartAndStop)
{
    MotionClip clip(Walk, false);
    const MotionRecord record = clip.Evaluate(0.4f, 0.4f);
    // The delta is compared exactly, since equal times have to give the identity itself and not a
    // product that is merely close to it. The ground transforms are still evaluated at 0.4 and at
    // both ends.
    EXPECT_EQ(record.m_DX.t, xform().t);
    EXPECT_EQ(record.m_DX.q, xform().q);
    EXPECT_TRUE(test::Near(Ground(0.4f), record.m_MotionX, 1e-5f));
    EXPECT_TRUE(test::Near(Ground(0.0f), record.m_MotionStartX, 1e-5f));
    EXPECT_TRUE(test::Near(Ground(1.0f), record.m_MotionStopX, 1e-5f));
}

TEST(ClipMotion, BakeAndKeepOptionsShapeTheDeltaAndTheMotion)
{
    MotionClip reference(Walk, false);
    const MotionRecord plain = reference.Evaluate(0.3f, 0.5f);
    const float startY = Walk(0.0f).t.y;
    // The offset option is in degrees while AxisAngle takes radians, so half a degree is scaled by
    // π/180.
    const float4 o = test::AxisAngle(0, 1, 0, 0.5f * 0.017453292f);
    // Each case sets one option and states its effect relative to the plain evaluation. The
    // lambdas are stored as function pointers and cannot capture, so the reference values are
    // passed in.
    const struct
    {
        const char* what;
        // Baking y holds the start height of 0.1 and zeroes the vertical delta. Keeping the
        // original y subtracts that height instead, so 0.25 at time 0.5 becomes 0.15. The level
        // raises the motion, start and stop alike by 0.7 and cancels out of the delta.
        void (*set)(ClipMuscleConstant& clip);
        // The orientation offset multiplies the ground rotation on the right. Being about y like
        // the walk's yaw, it cancels from the delta's rotation but still turns the delta's
        // translation by its inverse. Baking the orientation leaves the ground frame unturned, so
        // the move stays (0, 0.06, 0.4).
        void (*check)(const MotionRecord& plain, const MotionRecord& record, float startY, const float4& o);
    } cases[] = {
        {"loop blend position y", [](ClipMuscleConstant& c) { c.m_LoopBlendPositionY = true; },
         [](const MotionRecord& p, const MotionRecord& r, float y, const float4&) {
             EXPECT_EQ(r.m_DX.t.y, 0.0f);
             EXPECT_FLOAT_EQ(r.m_MotionX.t.y, y);
             EXPECT_TRUE(test::Near(p.m_DX.q, r.m_DX.q, 1e-6f));
         }},
        {"keep original position y", [](ClipMuscleConstant& c) { c.m_KeepOriginalPositionY = true; },
         [](const MotionRecord& p, const MotionRecord& r, float y, const float4&) {
             EXPECT_TRUE(test::Near(p.m_DX, r.m_DX, 1e-6f));
             EXPECT_FLOAT_EQ(r.m_MotionX.t.y, p.m_MotionX.t.y - y);
             EXPECT_FLOAT_EQ(r.m_MotionStartX.t.y, 0.0f);
         }},
        {"level", [](ClipMuscleConstant& c) { c.m_Level = 0.7f; },
         [](const MotionRecord& p, const MotionRecord& r, float, const float4&) {
             EXPECT_TRUE(test::Near(p.m_DX, r.m_DX, 1e-6f));
             EXPECT_FLOAT_EQ(r.m_MotionX.t.y, p.m_MotionX.t.y + 0.7f);
             EXPECT_FLOAT_EQ(r.m_MotionStartX.t.y, p.m_MotionStartX.t.y + 0.7f);
             EXPECT_FLOAT_EQ(r.m_MotionStopX.t.y, p.m_MotionStopX.t.y + 0.7f);
         }},
        {"orientation offset of half a degree", [](ClipMuscleConstant& c) { c.m_OrientationOffsetY = 0.5f; },
         [](const MotionRecord& p, const MotionRecord& r, float, const float4& offset) {
             EXPECT_TRUE(test::Near(math::quatMul(p.m_MotionX.q, offset), r.m_MotionX.q, 1e-6f));
             EXPECT_TRUE(test::Near(p.m_DX.q, r.m_DX.q, 1e-6f));
             EXPECT_TRUE(test::Near(math::quatMulVec(math::quatConj(offset), p.m_DX.t), r.m_DX.t, 1e-6f));
         }},
        {"loop blend orientation", [](ClipMuscleConstant& c) { c.m_LoopBlendOrientation = true; },
         [](const MotionRecord& p, const MotionRecord& r, float, const float4&) {
             EXPECT_EQ(r.m_DX.q, math::quatIdentity());
             EXPECT_TRUE(test::Near(math::quatIdentity(), r.m_MotionX.q, 1e-6f));
             EXPECT_TRUE(test::Near(float4(0, 0.06f, 0.4f, 0), r.m_DX.t, 1e-5f));
             (void)p;
         }},
    };
    for (const auto& c : cases)
    {
        MotionClip clip(Walk, false);
        // The option is set before evaluating, and on a clip of its own, so no case inherits the
        // option of an earlier one.
        c.set(clip.clip());
        SCOPED_TRACE(c.what);
        c.check(plain, clip.Evaluate(0.3f, 0.5f), startY, o);
    }
}

TEST(ClipMotion, KeepingTheOriginalOrientationTurnsTheMotionIntoTheStartsFrame)
{
    auto turned = [](float time) {
        xform x = Walk(time);
        // The yaw starts at 0.3 rad rather than zero, otherwise keeping the original orientation
        // would change nothing here.
        x.q = test::AxisAngle(0, 1, 0, 0.3f + 0.5f * time);
        return x;
    };
    MotionClip keep(turned, false);
    keep.clip().m_KeepOriginalOrientation = true;
    MotionClip plain(turned, false);
    const MotionRecord a = keep.Evaluate(0.3f, 0.5f);
    const MotionRecord b = plain.Evaluate(0.3f, 0.5f);
    // At 0.5 the yaw is 0.55 rad, and 0.25 remains once the start's 0.3 is taken out. The delta's
    // rotation does not change, as the start yaw cancels between the two times.
    EXPECT_TRUE(test::Near(test::AxisAngle(0, 1, 0, 0.25f), a.m_MotionX.q, 1e-5f));
    EXPECT_TRUE(test::Near(b.m_DX.q, a.m_DX.q, 1e-5f));
    // The previous frame's yaw is now 0.15 rad instead of 0.45, so the same world move is turned
    // by less.
    const float4 relative = math::quatMulVec(math::quatConj(test::AxisAngle(0, 1, 0, 0.15f)), float4(0, 0.06f, 0.4f, 0));
    EXPECT_TRUE(test::Near(relative, a.m_DX.t, 1e-5f));
}

TEST(ClipMotion, TheDeltaRotationHasANonNegativeW)
{
    MotionClip fast(
        [](float time) {
            return test::Transform(float4(0, 0, time, 0), test::AxisAngle(0, 1, 0, 5.0f * time), float4(1, 1, 1, 1));
        },
        false);
    // From 0.1 to 0.9 the turn is 4 rad. Its half angle of 2 rad has a cosine of about -0.416, so
    // the quaternion has to be negated. Both signs are the same rotation, but the record promises
    // the one with w at or above zero.
    const MotionRecord record = fast.Evaluate(0.1f, 0.9f);
    EXPECT_GE(record.m_DX.q.w, 0.0f);
    EXPECT_TRUE(test::Near(-test::AxisAngle(0, 1, 0, 4.0f), record.m_DX.q, 1e-3f));
}

TEST(ClipMotion, AClipWithoutMotionCurvesHasNoMotion)
{
    MotionClip clip(Walk, false);
    // Slot 0 set to -1 is enough to count as having no motion, even though the other six slots
    // still name curves.
    clip.clip().m_IndexArray[0] = -1;
    test::PlaybackFixture playback(clip.fixture.clip());
    MotionRecord record;
    // The record is filled with a recognisable transform first, to tell fields that are written
    // from fields left alone. The delta and the motion are reset to the identity, while start and
    // stop keep what the caller had.
    record.m_DX = record.m_MotionX = record.m_MotionStartX = record.m_MotionStopX = Walk(0.5f);
    ClipEvalInput input;
    input.previousTime = 0.2f;
    input.time = 0.6f;
    EvaluateClipMotion(clip.clip(), input, record, playback.playback);
    EXPECT_EQ(record.m_DX.t, xform().t);
    EXPECT_EQ(record.m_MotionX.q, xform().q);
    EXPECT_EQ(record.m_MotionStartX.t, Walk(0.5f).t);
    EXPECT_EQ(record.m_MotionStopX.q, Walk(0.5f).q);
}

TEST(ClipMotion, AHalfTurnAboutAHorizontalAxisHasTheIdentityYaw)
{
    // For the rotation (1, 0, 0, 0) both y and w are zero, so there is no yaw part to normalize.
    // The expected fallback is the identity, not a NaN.
    MotionClip flipped(
        [](float time) { return test::Transform(float4(0, 0, time, 0), float4(1, 0, 0, 0), float4(1, 1, 1, 1)); }, false);
    const MotionRecord record = flipped.Evaluate(0.2f, 0.6f);
    // The translation is replaced by zero here so that only rotation and scale are compared, with
    // no tolerance. The 0.4 move along z is checked by itself.
    EXPECT_TRUE(test::Near(xform(), test::Transform(float4(), record.m_DX.q, record.m_DX.s), 0.0f));
    EXPECT_TRUE(test::Near(float4(0, 0, 0.4f, 0), record.m_DX.t, 1e-5f));
    EXPECT_TRUE(test::Near(math::quatIdentity(), record.m_MotionX.q, 0.0f));
}

TEST(ClipMotion, PreviousFeetAreTheRootAndFootGoalsAtThePreviousTime)
{
    test::CountingAllocator allocator;
    test::ClipFixture fixture(allocator);
    // Root translation x = time; the left foot's rotation w slot is absent; the right foot's y = 2·time.
    fixture.SetDense(3, 1.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 2.0f});
    ClipMuscleConstant& clip = *fixture.constant;
    // Slots come in groups of seven, translation then rotation: the root from 7, the left foot
    // from 14, the right foot from 21. Slots left at -1 fall back to identity components.
    clip.m_IndexArray[7] = 0;
    clip.m_IndexArray[14 + 3] = 1;
    clip.m_IndexArray[21 + 1] = 2;
    test::PlaybackFixture playback(fixture.clip());
    ClipEvalInput input;
    input.previousTime = 0.25f;
    input.time = 0.75f;
    MotionRecord record;
    EvaluatePreviousFeet(clip, input, record, playback.playback);
    // The expected values belong to the previous time 0.25, not to 0.75: root x = 0.25, left foot
    // rotation x = 0.125 and right foot y = 0.5.
    EXPECT_TRUE(test::Near(float4(0.25f, 0, 0, 0), record.m_PrevRootX.t, 1e-6f));
    // With w missing it counts as 1, and the quaternion (0.125, 0, 0, 1) is normalized afterwards.
    EXPECT_TRUE(test::Near(math::normalize(float4(0.125f, 0, 0, 1)), record.m_PrevLeftFootX.q, 1e-6f));
    EXPECT_TRUE(test::Near(float4(0, 0.5f, 0, 0), record.m_PrevRightFootX.t, 1e-6f));
}
}
