#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "ClipFixtures.h"
#include "Runtime/Animation/Eval/Clip/HumanClipPose.h"
#include "Runtime/Animation/Eval/Human/MuscleClipCurveNames.h"
#include "TestAllocators.h"

// A humanoid clip whose every muscle-clip slot is the constant curve of the same number, so
// that the values of the current time and the samples at any other time are the same: the
// root, goals and muscles the test sets.
namespace velmoro::test
{
class HumanClipFixture
{
public:
    static constexpr uint32_t kRoot = 7;
    static constexpr uint32_t kGoal = 14;
    static constexpr uint32_t kMuscle = 42;
    static constexpr uint32_t kLeftFinger = 94;

    HumanClipFixture() : values(kMuscleClipCurveCount, 0.0f)
    {
        for (uint32_t k = 0; k < kMuscleClipCurveCount; ++k)
            clip.constant->m_IndexArray[k] = int32_t(k);
        SetRoot(math::xform());
        for (int32_t g = 0; g < kGoalCount; ++g)
            SetGoal(g, math::xform());
    }

    ClipMuscleConstant& constant() { return *clip.constant; }

    void SetSlots(uint32_t slot, const math::xform& x)
    {
        const float lanes[7] = {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w};
        for (uint32_t k = 0; k < 7; ++k)
            values[slot + k] = lanes[k];
    }
    void SetRoot(const math::xform& x) { SetSlots(kRoot, x); }
    void SetGoal(int32_t g, const math::xform& x) { SetSlots(kGoal + 7 * uint32_t(g), x); }

    // The clip's constants become the values; the motion's previous root and feet are the
    // test's to set.
    void Evaluate(const ClipEvalInput& input, MotionRecord& motion, HumanPose& pose)
    {
        clip.SetConstants(values);
        PlaybackFixture playback(clip.clip());
        EvaluateClipHumanPose(*clip.constant, input, values.data(), motion, pose, playback.playback);
    }

    CountingAllocator allocator;
    ClipFixture clip{allocator};
    std::vector<float> values;
};

inline math::xform At(float x, float y, float z, const math::float4& q = math::quatIdentity())
{
    return Transform(math::float4(x, y, z, 0.0f), q, math::float4(1.0f, 1.0f, 1.0f, 1.0f));
}

inline ClipEvalInput Times(float time, float previousTime)
{
    ClipEvalInput input;
    input.time = time;
    input.previousTime = previousTime;
    return input;
}

inline math::float4 RotationY(float degrees)
{
    return AxisAngle(0.0f, 1.0f, 0.0f, degrees * 0.017453292f);
}
inline math::float4 RotationX(float degrees)
{
    return AxisAngle(1.0f, 0.0f, 0.0f, degrees * 0.017453292f);
}
}
