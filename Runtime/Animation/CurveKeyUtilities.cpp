/*
 * Derives key slopes from neighbouring keys and flips the signs of quaternion keys so that
 * neighbours blend the short way round. EnsureQuaternionContinuity settles all signs, then runs
 * RecalculateSplineSlope over every key and invalidates the cache once at the end.
 */
#include "Runtime/Animation/CurveKeyUtilities.h"

#include <cmath>

namespace
{
constexpr float kSlopeTimeEpsilon = 0.00001f;

// A value difference over a time difference, per component.
float Rate(float difference, float time)
{
    return difference / time;
}

Vector3f Rate(const Vector3f& difference, float time)
{
    return Vector3f(difference.x / time, difference.y / time, difference.z / time);
}

// The result is a rate of change per component, not a rotation, so it is not normalized.
Quaternionf Rate(const Quaternionf& difference, float time)
{
    return Quaternionf(difference.x / time, difference.y / time, difference.z / time, difference.w / time);
}
}

// The index must lie between 0 and the key count minus 1; it is not checked here.
template<class T>
void RecalculateSplineSlope(AnimationCurveTpl<T>& curve, int index, float bias)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    typename AnimationCurveTpl<T>::Keyframe& key = curve.GetKey(index);
    T slope;
    if (index == 0)
    {
        const auto& next = curve.GetKey(1);
        slope = Rate(next.value - key.value, next.time - key.time);
    }
    else if (index == count - 1)
    {
        const auto& previous = curve.GetKey(index - 1);
        slope = Rate(key.value - previous.value, key.time - previous.time);
    }
    else
    {
        const auto& previous = curve.GetKey(index - 1);
        const auto& next = curve.GetKey(index + 1);
        const float incomingTime = key.time - previous.time;
        const float outgoingTime = next.time - key.time;
        const T zero{};
        // Keys at nearly the same time would give a huge or infinite rate, so that side counts as
        // flat.
        const T incoming = std::fabs(incomingTime) > kSlopeTimeEpsilon ? Rate(key.value - previous.value, incomingTime) : zero;
        const T outgoing = std::fabs(outgoingTime) > kSlopeTimeEpsilon ? Rate(next.value - key.value, outgoingTime) : zero;
        // The two weights add up to 1. With incoming 2 and outgoing 4, bias 0 gives 3 and bias 0.5
        // gives 2 * 0.75 + 4 * 0.25 = 2.5.
        slope = incoming * ((1.0f + bias) * 0.5f) + outgoing * ((1.0f - bias) * 0.5f);
    }
    key.inSlope = slope;
    key.outSlope = slope;
}

template void RecalculateSplineSlope(AnimationCurveTpl<float>&, int, float);
template void RecalculateSplineSlope(AnimationCurveTpl<Vector3f>&, int, float);
template void RecalculateSplineSlope(AnimationCurveTpl<Quaternionf>&, int, float);

void EnsureQuaternionContinuity(AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    Quaternionf reference = curve.GetKey(count - 1).value;
    for (int i = 0; i < count; ++i)
    {
        Quaternionf& value = curve.GetKey(i).value;
        // q and -q are the same rotation, but a negative dot product would send component-wise
        // blending the long way round. A dot of exactly 0 leaves the value alone.
        if (Dot(value, reference) < 0.0f)
            value = -value;
        reference = value;
    }
    // Needs its own loop: a slope reads the next key too, whose sign must be final by then.
    for (int i = 0; i < count; ++i)
        RecalculateSplineSlope(curve, i, 0.0f);
    curve.InvalidateCache();
}
