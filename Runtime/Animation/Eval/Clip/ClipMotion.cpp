/*
 * Computes how far a clip moves its root between two evaluations. Both state times become clip
 * times, the motion curves are sampled at each, and GroundProjection flattens the results. The
 * delta is the step between the two flattened transforms, routed through the clip's stored start
 * and stop when a loop boundary lies between them. The feet path shares the time conversion and
 * the sampling but skips the projection. All sampling goes through the playback's key cache, which
 * reads forward, so the previous time is sampled before the current one.
 */
#include "Runtime/Animation/Eval/Clip/ClipMotion.h"

#include "Runtime/Animation/Eval/Clip/ClipSampling.h"
#include "Runtime/Animation/Eval/Motion/MotionFrame.h"

namespace velmoro
{
namespace
{
constexpr uint32_t kMotionSlot = 0;     // "MotionT.x" … "MotionQ.w"
constexpr uint32_t kRootSlot = 7;       // "RootT.x" … "RootQ.w"
constexpr uint32_t kLeftFootSlot = 14;  // the left-foot goal, then the right-foot goal
constexpr uint32_t kRightFootSlot = 21;
constexpr uint32_t kSlotsPerTransform = 7;
// Replaces a w of exactly 0 before DeltaForm divides by it, so a half turn keeps its axis and
// comes out about 2e-6 rad short of 180 degrees.
constexpr float kZeroW = 1.0e-6f;

ClipTimeResult ClipTimeOf(const ClipMuscleConstant& clip, const ClipEvalInput& input, float stateTime)
{
    return ClipTime(stateTime, clip.m_StartTime, clip.m_StopTime, clip.m_CycleOffset + input.cycleOffset, clip.m_LoopTime,
                    input.reverse);
}

// Projects motion transforms on the ground plane as the clip's bake options say.
struct GroundProjection
{
    const ClipMuscleConstant& clip;
    math::xform start;
    math::float4 offset;

    math::xform operator()(const math::xform& x) const
    {
        math::xform g;
        g.t = x.t;
        if (clip.m_LoopBlendPositionY)
            g.t.y = start.t.y;
        if (clip.m_LoopBlendPositionXZ)
        {
            g.t.x = start.t.x;
            g.t.z = start.t.z;
        }
        math::float4 r = clip.m_LoopBlendOrientation ? YawRotation(start.q) : YawRotation(x.q);
        // Measures the yaw from the clip's start: with the start at 30 degrees and x at 50, r
        // becomes 20. If the orientation is baked too, r is already the start yaw and cancels,
        // leaving only the offset.
        if (clip.m_KeepOriginalOrientation)
            r = math::quatMul(math::quatConj(YawRotation(start.q)), r);
        g.q = math::quatMul(r, offset);
        return g;
    }

    // The translation made relative to the start as the keep options say, and raised by the level.
    math::xform Kept(const math::xform& g) const
    {
        // Applied to the reported transforms only, after the delta is taken from the unshifted
        // ones, so neither the start position nor the level leaks into the step. With start y 1.0,
        // g.t.y 1.2 and level 0.1, the kept height is 0.3.
        math::xform k = g;
        if (clip.m_KeepOriginalPositionY)
            k.t.y -= start.t.y;
        if (clip.m_KeepOriginalPositionXZ)
        {
            k.t.x -= start.t.x;
            k.t.z -= start.t.z;
        }
        k.t.y += clip.m_Level;
        return k;
    }
};

// The step from `from` to `to` passing through `leave` and re-entering at `enter`.
math::xform WrappedStep(const math::xform& from, const math::xform& leave, const math::xform& enter, const math::xform& to)
{
    // Without rotation, a clip running x from 0 to 10 and stepping from 9 to 1 gives (10 - 9) + (1
    // - 0) = 2, where the direct difference would be -8.
    return math::xformMul(math::xformInvMul(from, leave), math::xformInvMul(enter, to));
}

// The same rotation with w ≥ 0, and the bake options applied to the delta.
math::xform DeltaForm(const ClipMuscleConstant& clip, math::xform delta)
{
    // Dividing by w flips the sign of all four components when w is negative, so the delta takes
    // the shorter way round: a 240 degree turn about y (y 0.866, w -0.5) becomes -120 degrees (y
    // -0.866, w 0.5).
    const math::float4 q = delta.q;
    const float inverseW = math::rcp(q.w == 0.0f ? kZeroW : q.w);
    delta.q = math::normalize(math::float4(q.x * inverseW, q.y * inverseW, q.z * inverseW, 1.0f));
    if (clip.m_LoopBlendPositionY)
        delta.t.y = 0.0f;
    if (clip.m_LoopBlendPositionXZ)
    {
        delta.t.x = 0.0f;
        delta.t.z = 0.0f;
    }
    if (clip.m_LoopBlendOrientation)
        delta.q = math::quatIdentity();
    return delta;
}
}

math::xform SampleSlotX(const ClipMuscleConstant& clip, ClipPlayback& playback, float clipTime, uint32_t firstSlot)
{
    float values[kSlotsPerTransform];
    for (uint32_t k = 0; k < kSlotsPerTransform; ++k)
    {
        // The clip is dereferenced only when the slot names a curve and the clip exists. The seven
        // reads share one clip time, so at most the first of them moves the key cache.
        const int32_t curve = clip.m_IndexArray[firstSlot + k];
        const bool present = curve != -1 && !clip.m_Clip.IsNull();
        values[k] = present ? SampleClipCurve(*clip.m_Clip, clipTime, playback, uint32_t(curve))
                            : (k == kSlotsPerTransform - 1 ? 1.0f : 0.0f);
    }
    math::xform x;
    x.t = math::float4(values[0], values[1], values[2], 0.0f);
    x.q = math::normalize(math::float4(values[3], values[4], values[5], values[6]));
    return x;
}

math::xform SampleMotionX(const ClipMuscleConstant& clip, ClipPlayback& playback, float clipTime)
{
    return SampleSlotX(clip, playback, clipTime, kMotionSlot);
}

void EvaluateClipMotion(const ClipMuscleConstant& clip, const ClipEvalInput& input, MotionRecord& motion,
                        ClipPlayback& playback)
{
    motion.m_DX = math::xform();
    motion.m_MotionX = math::xform();
    // Only the first motion slot decides whether the clip has motion curves; the remaining six may
    // be absent one by one and then take their defaults.
    if (clip.m_IndexArray[kMotionSlot] == -1)
        return;
    const ClipTimeResult current = ClipTimeOf(clip, input, input.time);
    const ClipTimeResult previous = ClipTimeOf(clip, input, input.previousTime);
    // In forward play the cache usually stands at the previous time already, so this order reads
    // on from there; sampling the current time first would force a restart from the first frame.
    const math::xform previousX = SampleMotionX(clip, playback, previous.time);
    const math::xform currentX = SampleMotionX(clip, playback, current.time);
    const GroundProjection ground{clip, clip.m_MotionStartX, OrientationOffsetRotation(clip.m_OrientationOffsetY)};
    const math::xform gp = ground(previousX);
    const math::xform gc = ground(currentX);
    const math::xform gs = ground(clip.m_MotionStartX);
    const math::xform ge = ground(clip.m_MotionStopX);

    math::xform delta;
    if (!clip.m_LoopTime)
    {
        // Compares the unclamped state times. Past the end, 1.2 and 1.4 both clamp to 1, so the
        // two samples agree and the step is the identity.
        if (input.time != input.previousTime)
            delta = math::xformInvMul(gp, gc);
    }
    else
    {
        // Only one wrap counts: whole cycles between the two times add nothing.
        const float step = current.normalizedTime - previous.normalizedTime;
        // Going from 0.9 to 0.1 gives -0.8, a forward wrap that leaves at the stop and enters at
        // the start. Reversed play from state time 0.9 to 1.1 gives 0.1 to 0.9, a step of 0.8, and
        // takes the opposite route.
        if (step < -0.5f)
            delta = WrappedStep(gp, ge, gs, gc);
        else if (step > 0.5f)
            delta = WrappedStep(gp, gs, ge, gc);
        else if (current.normalizedTime != previous.normalizedTime)
            delta = math::xformInvMul(gp, gc);
    }
    motion.m_DX = DeltaForm(clip, delta);
    motion.m_MotionX = ground.Kept(gc);
    motion.m_MotionStartX = ground.Kept(gs);
    motion.m_MotionStopX = ground.Kept(ge);
}

void EvaluatePreviousFeet(const ClipMuscleConstant& clip, const ClipEvalInput& input, MotionRecord& motion,
                          ClipPlayback& playback)
{
    const float previousTime = ClipTimeOf(clip, input, input.previousTime).time;
    motion.m_PrevRootX = SampleSlotX(clip, playback, previousTime, kRootSlot);
    motion.m_PrevLeftFootX = SampleSlotX(clip, playback, previousTime, kLeftFootSlot);
    motion.m_PrevRightFootX = SampleSlotX(clip, playback, previousTime, kRightFootSlot);
}
}
