/*
 * Does key-level work on curves of floats, vectors and quaternions: sampling, cutting to a range,
 * closing loops, recomputing slopes, moving keys and merging float curves into combined ones.
 * SplitCurveAt evaluates a segment, and both cutting and merging use it to add keys that lie on
 * the existing course. Searches assume keys in ascending time. The spline slope functions write
 * through key references and leave InvalidateCache to their callers, so a new caller has to
 * invalidate once its slopes are done.
 */
#include "Runtime/Animation/Clips/CurveKeyUtilities.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/Clips/AnimationClip.h"

namespace
{
constexpr float kSlopeTimeEpsilon = 0.00001f;
constexpr float kSplitOutside = 0.00001f;
constexpr float kShortestSegment = 1.7453293e-7f;
constexpr float kShortSegmentSlope = 5729578.0f;
constexpr float kKeyMatchTime = 0.001f;
constexpr float kMergeMatchTime = 0.000002f;
constexpr float kMoveMatchTime = 0.00001f;

// Per-component access to the three key value types.
int ComponentCount(float)
{
    return 1;
}
int ComponentCount(const Vector3f&)
{
    return 3;
}
int ComponentCount(const Quaternionf&)
{
    return 4;
}
float& Component(float& value, int)
{
    return value;
}
float& Component(Vector3f& value, int index)
{
    return value[index];
}
float& Component(Quaternionf& value, int index)
{
    return value[index];
}
float Component(const float& value, int)
{
    return value;
}
float Component(const Vector3f& value, int index)
{
    return value[index];
}
float Component(const Quaternionf& value, int index)
{
    return value[index];
}

// A value difference over a time difference, per component.
template<class T>
T Rate(const T& difference, float time)
{
    T rate = difference;
    for (int c = 0; c < ComponentCount(rate); ++c)
        Component(rate, c) = Component(difference, c) / time;
    return rate;
}

// The left key of the segment holding the time, within [0, count - 2]; the curve has two keys.
template<class T>
int SegmentAt(const AnimationCurveTpl<T>& curve, float time)
{
    // Times outside the curve fall into its end segments. For keys at 0, 1 and 2 s, time 1 gives
    // key 1, since an inner key belongs to the segment it starts, and time 5 gives key 1 too.
    int left = 0;
    const int count = curve.GetKeyCount();
    while (left + 2 < count && curve.GetKey(left + 1).time <= time)
        ++left;
    return left;
}

template<class T>
KeyframeTpl<T> SplitCurveOfAt(const AnimationCurveTpl<T>& curve, float time)
{
    const int left = SegmentAt(curve, time);
    return SplitCurveAt(curve.GetKey(left), curve.GetKey(left + 1), time);
}

// The slope between neighbours a and b of key `index`, 0 for neighbours closer than 0.00001 s.
template<class T>
T GuardedRate(const KeyframeTpl<T>& from, const KeyframeTpl<T>& to)
{
    const float dt = to.time - from.time;
    return std::fabs(dt) > kSlopeTimeEpsilon ? Rate(to.value - from.value, dt) : T{};
}

template<class T>
void SetSlopes(KeyframeTpl<T>& key, const KeyframeTpl<T>& previous, const KeyframeTpl<T>& next, float bias)
{
    // Bias 0 averages the slopes of both sides, 1 takes only the earlier and -1 only the later.
    // Slopes of 2 before and 0 after give 1 at bias 0 and 1.5 at bias 0.5.
    const T slope = GuardedRate(previous, key) * ((1.0f + bias) * 0.5f) + GuardedRate(key, next) * ((1.0f - bias) * 0.5f);
    key.inSlope = slope;
    key.outSlope = slope;
}

// A rotation's loop frame joins the hemisphere of the key before it; other curves keep theirs.
template<class T>
void AlignLoopFrame(AnimationCurveTpl<T>&)
{
}

void AlignLoopFrame(AnimationCurveQuat& curve)
{
    const int last = curve.GetKeyCount() - 1;
    Quaternionf& value = curve.GetKey(last).value;
    if (Dot(value, curve.GetKey(last - 1).value) >= 0.0f)
        return;
    // A quaternion and its negative are the same rotation, but blending components between
    // opposite signs would swing the long way round. This key's slopes came from the old sign, so
    // they are recomputed.
    value = -value;
    RecalculateSplineSlopeLooped(curve, last, 0.0f);
    curve.InvalidateCache();
}

// Every curve of the list cut to the range, with its binding and cached hash; those whose cut
// fails are left out.
template<class Records>
void CopyRecordsInRange(const Records& source, Records& destination, float start, float end, bool addLoopFrame, float loopTime)
{
    for (const auto& record : source)
    {
        // The copy brings the source's wrap modes along, so both are set to clamping. Records are
        // appended while the source is walked, so the two lists must be different objects.
        typename Records::value_type cut = record;
        cut.curve.SetPreInfinity(kWrapClampForever);
        cut.curve.SetPostInfinity(kWrapClampForever);
        if (!CutCurveRange(record.curve, cut.curve, start, end))
            continue;
        if (addLoopFrame)
        {
            AddLoopFrame(cut.curve, loopTime);
            AlignLoopFrame(cut.curve);
        }
        destination.push_back(std::move(cut));
    }
}

// The float curve's value and slopes at the time, for one component of a merged key.
Keyframe FloatKeyAt(const AnimationCurve& curve, float time)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return Keyframe(time, 0.0f);
    if (count == 1)
        return Keyframe(time, curve.GetKey(0).value);
    for (int i = 0; i < count; ++i)
    {
        // A matching key is returned whole, which keeps separate in and out slopes; a split would
        // give both sides the same slope.
        if (std::fabs(curve.GetKey(i).time - time) < kMergeMatchTime)
            return curve.GetKey(i);
    }
    return SplitCurveOfAt(curve, time);
}

// Gives the destination a key at or next to every source time, then overwrites one component at
// each of its keys. No key is removed: merging a 2-key curve into one with 10 keys leaves at least
// 10, and those past the source's last key take its end value.
template<class T>
void MergeComponent(const AnimationCurve& source, int component, AnimationCurveTpl<T>& destination)
{
    if (component == 0)
        destination.SetStoredInfinity(source.GetStoredPreInfinity(), source.GetStoredPostInfinity());
    if (destination.GetKeyCount() == 0)
    {
        for (int i = 0; i < source.GetKeyCount(); ++i)
        {
            const Keyframe& from = source.GetKey(i);
            KeyframeTpl<T> key(from.time, T{});
            Component(key.value, component) = from.value;
            Component(key.inSlope, component) = from.inSlope;
            Component(key.outSlope, component) = from.outSlope;
            destination.AddKey(key);
        }
        destination.InvalidateCache();
        return;
    }
    for (int i = 0; i < source.GetKeyCount(); ++i)
    {
        const float time = source.GetKey(i).time;
        if (destination.GetKeyCount() < 2)
        {
            KeyframeTpl<T> copy = destination.GetKey(0);
            copy.time = time;
            destination.AddKey(copy);
            continue;
        }
        const int left = SegmentAt(destination, time);
        if (std::fabs(destination.GetKey(left).time - time) < kMergeMatchTime ||
            std::fabs(destination.GetKey(left + 1).time - time) < kMergeMatchTime)
            continue;
        // The new key has the curve's own value and slope at that time, so the components not
        // being merged keep their course.
        destination.AddKey(SplitCurveAt(destination.GetKey(left), destination.GetKey(left + 1), time));
    }
    for (int i = 0; i < destination.GetKeyCount(); ++i)
    {
        KeyframeTpl<T>& key = destination.GetKey(i);
        const Keyframe from = FloatKeyAt(source, key.time);
        Component(key.value, component) = from.value;
        Component(key.inSlope, component) = from.inSlope;
        Component(key.outSlope, component) = from.outSlope;
    }
    destination.InvalidateCache();
}
}

// Evaluates the cubic Hermite segment from k0 to k1. Values 0 and 4 at 0 and 2 s with zero slopes
// give, at 1 s, value 2 and slope 3. Times clearly outside the segment get the nearer key's value.
template<class T>
KeyframeTpl<T> SplitCurveAt(const KeyframeTpl<T>& k0, const KeyframeTpl<T>& k1, float time)
{
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    KeyframeTpl<T> result(time, k0.value);
    if (s < -kSplitOutside)
        return result;
    if (s > 1.0f + kSplitOutside)
    {
        result.value = k1.value;
        return result;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    T slope = k0.value;
    for (int c = 0; c < ComponentCount(result.value); ++c)
    {
        const float p0 = Component(k0.value, c);
        const float p1 = Component(k1.value, c);
        const float m0 = Component(k0.outSlope, c);
        const float m1 = Component(k1.inSlope, c);
        // An infinite slope marks a step: the component holds k0's value, and the new key passes
        // the step on. It is handled before the polynomial, where zero times infinity would give
        // NaN.
        if (m0 == infinity || m1 == infinity)
        {
            Component(result.value, c) = p0;
            Component(slope, c) = infinity;
            continue;
        }
        Component(result.value, c) = h00 * p0 + h10 * dt * m0 + h01 * p1 + h11 * dt * m1;
        const float derivative =
            (6.0f * s2 - 6.0f * s) * p0 + (3.0f * s2 - 4.0f * s + 1.0f) * dt * m0 + (3.0f * s2 - 2.0f * s) * dt * m1 + (6.0f * s - 6.0f * s2) * p1;
        // The derivative is per unit of s, so dividing by dt makes it per second; tiny segments
        // get a fixed slope instead of a quotient by almost nothing.
        Component(slope, c) = dt <= kShortestSegment ? kShortSegmentSlope : derivative / dt;
    }
    result.inSlope = slope;
    result.outSlope = slope;
    return result;
}

// Finds the first key not before the time by binary search, then compares it with the one before.
// A tie goes to the earlier key: 1.5 between keys at 1 and 2 s gives the key at 1. An empty curve
// gives -1.
template<class T>
int FindNearestKey(const AnimationCurveTpl<T>& curve, float time)
{
    int low = 0;
    int high = curve.GetKeyCount();
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (curve.GetKey(middle).time < time)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == curve.GetKeyCount())
        return low - 1;
    if (low == 0)
        return 0;
    return time - curve.GetKey(low - 1).time <= curve.GetKey(low).time - time ? low - 1 : low;
}

// Returns false with the destination untouched when the source has fewer than two keys or the
// range covers less than kKeyMatchTime of it. On success at least two keys are assigned.
template<class T>
bool CutCurveRange(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& destination, float start, float end)
{
    const int count = source.GetKeyCount();
    if (count < 2)
        return false;
    const float first = source.GetKey(0).time;
    const float last = source.GetKey(count - 1).time;
    const float begin = std::clamp(start, first, last);
    const float finish = std::clamp(end, first, last);
    if (std::fabs(begin - finish) < kKeyMatchTime)
        return false;
    int startIndex = FindNearestKey(source, begin);
    int endIndex = FindNearestKey(source, finish);

    dynamic_array<KeyframeTpl<T>> keys(kMemTempAlloc);
    if (std::fabs(source.GetKey(startIndex).time - begin) < kKeyMatchTime)
    {
        keys.push_back(source.GetKey(startIndex));
        ++startIndex;
    }
    else
    {
        keys.push_back(SplitCurveOfAt(source, begin));
        // The nearest key may lie before the cut: with keys at 0, 1 and 2 s, a start of 0.4 is
        // nearest to key 0, which must be skipped, while 0.6 is nearest to key 1, which stays.
        if (begin > source.GetKey(startIndex).time)
            ++startIndex;
    }
    KeyframeTpl<T> lastKey;
    if (std::fabs(source.GetKey(endIndex).time - finish) < kKeyMatchTime)
    {
        lastKey = source.GetKey(endIndex);
    }
    else
    {
        lastKey = SplitCurveOfAt(source, finish);
        if (finish > source.GetKey(endIndex).time)
            ++endIndex;
    }
    for (int i = startIndex; i < endIndex; ++i)
        keys.push_back(source.GetKey(i));
    keys.push_back(lastKey);
    // Subtracting the requested start, not the clamped one, keeps a late curve late: keys from 3
    // to 5 s cut to the range 2 to 6 come out from 1 to 3.
    for (KeyframeTpl<T>& key : keys)
        key.time -= start;
    destination.AssignKeys(keys.begin(), keys.end());
    return true;
}

// The time must lie past the last key, so that the added key is the one found at count - 1 when
// its slopes are set.
template<class T>
void AddLoopFrame(AnimationCurveTpl<T>& curve, float time)
{
    if (curve.GetKeyCount() < 2)
        return;
    const KeyframeTpl<T>& firstKey = curve.GetKey(0);
    KeyframeTpl<T> loop(time, firstKey.value);
    loop.inSlope = firstKey.outSlope;
    loop.outSlope = firstKey.outSlope;
    curve.AddKey(loop);
    RecalculateSplineSlopeLooped(curve, 0, 0.0f);
    RecalculateSplineSlopeLooped(curve, curve.GetKeyCount() - 1, 0.0f);
    curve.InvalidateCache();
}

// An end key takes the slope of its one segment and ignores the bias. Only slopes are written and
// only times and values read, so keys can be processed in any order.
template<class T>
void RecalculateSplineSlope(AnimationCurveTpl<T>& curve, int index, float bias)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    KeyframeTpl<T>& key = curve.GetKey(index);
    if (index == 0 || index == count - 1)
    {
        const KeyframeTpl<T>& from = curve.GetKey(index == 0 ? 0 : index - 1);
        const KeyframeTpl<T>& to = curve.GetKey(index == 0 ? 1 : index);
        const T slope = Rate(to.value - from.value, to.time - from.time);
        key.inSlope = slope;
        key.outSlope = slope;
        return;
    }
    SetSlopes(key, curve.GetKey(index - 1), curve.GetKey(index + 1), bias);
}

// Neighbours wrap past the ends: of 5 keys, index 0 and index 4 both use keys 3 and 1. With two
// keys one neighbour is the key itself, and GuardedRate counts that side as 0.
template<class T>
void RecalculateSplineSlopeLooped(AnimationCurveTpl<T>& curve, int index, float bias)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    const int previous = index == 0 ? count - 2 : index - 1;
    const int next = index == count - 1 ? 1 : index + 1;
    const KeyframeTpl<T> before = curve.GetKey(previous);
    const KeyframeTpl<T> after = curve.GetKey(next);
    SetSlopes(curve.GetKey(index), before, after, bias);
}

// The templates are defined in this source file, so each value type needs its line below, along
// with its own ComponentCount and Component overloads.
#define INSTANTIATE_KEY_UTILITIES(T)                                                                   \
    template KeyframeTpl<T> SplitCurveAt(const KeyframeTpl<T>&, const KeyframeTpl<T>&, float);        \
    template int FindNearestKey(const AnimationCurveTpl<T>&, float);                                  \
    template bool CutCurveRange(const AnimationCurveTpl<T>&, AnimationCurveTpl<T>&, float, float);     \
    template void AddLoopFrame(AnimationCurveTpl<T>&, float);                                         \
    template void RecalculateSplineSlope(AnimationCurveTpl<T>&, int, float);                          \
    template void RecalculateSplineSlopeLooped(AnimationCurveTpl<T>&, int, float);

INSTANTIATE_KEY_UTILITIES(float)
INSTANTIATE_KEY_UTILITIES(Vector3f)
INSTANTIATE_KEY_UTILITIES(Quaternionf)
#undef INSTANTIATE_KEY_UTILITIES

void CopyCurvesInRange(const AnimationClip& source, AnimationClip& destination, float firstTime, float lastTime, bool addLoopFrame)
{
    const float start = std::min(firstTime, lastTime);
    const float end = std::max(firstTime, lastTime);
    // One frame after the range: 2 to 4 s at 30 samples per second puts the loop frame at about
    // 2.033 s.
    const float loopTime = (end - start) + 1.0f / source.GetSampleRate();
    CopyRecordsInRange(source.GetRotationCurves(), destination.GetRotationCurves(), start, end, addLoopFrame, loopTime);
    CopyRecordsInRange(source.GetPositionCurves(), destination.GetPositionCurves(), start, end, addLoopFrame, loopTime);
    CopyRecordsInRange(source.GetScaleCurves(), destination.GetScaleCurves(), start, end, addLoopFrame, loopTime);
    CopyRecordsInRange(source.GetFloatCurves(), destination.GetFloatCurves(), start, end, addLoopFrame, loopTime);
}

void EnsureQuaternionContinuity(AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    // Starting from the last key puts the first key in its hemisphere; each later key then follows
    // the already corrected one before it.
    Quaternionf reference = curve.GetKey(count - 1).value;
    for (int i = 0; i < count; ++i)
    {
        Quaternionf& value = curve.GetKey(i).value;
        if (Dot(value, reference) < 0.0f)
            value = -value;
        reference = value;
    }
    // Slopes depend on neighbouring values, so they wait until all signs are settled; slopes set
    // earlier are replaced.
    for (int i = 0; i < count; ++i)
        RecalculateSplineSlope(curve, i, 0.0f);
    curve.InvalidateCache();
}

void SmoothTangents(AnimationCurve& curve, int index, float bias)
{
    RecalculateSplineSlope(curve, index, bias);
    curve.InvalidateCache();
}

int AddKeySmoothed(AnimationCurve& curve, float time, float value)
{
    const int index = curve.AddKey(Keyframe(time, value));
    if (index < 0)
        return -1;
    // The new key changes the segments on both sides, so its neighbours' slopes are recomputed
    // too.
    if (index > 0)
        RecalculateSplineSlope(curve, index - 1, 0.0f);
    RecalculateSplineSlope(curve, index, 0.0f);
    if (index + 1 < curve.GetKeyCount())
        RecalculateSplineSlope(curve, index + 1, 0.0f);
    curve.InvalidateCache();
    return index;
}

// When another key lies within kMoveMatchTime of the target, the key returns to its old time but
// with the new value and slopes: moving a key from 1 s onto one at 2 s leaves it at 1 s.
int MoveKeySmoothed(AnimationCurve& curve, int index, const Keyframe& key)
{
    const float oldTime = curve.GetKey(index).time;
    curve.RemoveKeys(index, index + 1);
    Keyframe moved = key;
    const int count = curve.GetKeyCount();
    if (count > 0)
    {
        int found = FindNearestKey(curve, key.time);
        for (const int neighbour : {found, found - 1, found + 1, count - 1})
        {
            if (neighbour >= 0 && neighbour < count && std::fabs(curve.GetKey(neighbour).time - key.time) < kMoveMatchTime)
            {
                moved.time = oldTime;
                break;
            }
        }
    }
    return curve.AddKey(moved);
}

int MoveKey(AnimationCurve& curve, int index, const Keyframe& key)
{
    const float oldTime = curve.GetKey(index).time;
    curve.RemoveKeys(index, index + 1);
    Keyframe moved = key;
    const int count = curve.GetKeyCount();
    // Collisions are looked for only between the first and last remaining keys; elsewhere it is a
    // failed insertion that sends the key back to its old time.
    if (count > 1 && key.time > curve.GetKey(0).time && key.time < curve.GetKey(count - 1).time)
    {
        int notBefore = 0;
        while (notBefore < count && curve.GetKey(notBefore).time < key.time)
            ++notBefore;
        const int left = std::clamp(notBefore - 1, 0, count - 2);
        for (const int neighbour : {left - 1, left, left + 1, count - 1})
        {
            if (neighbour >= 0 && std::fabs(curve.GetKey(neighbour).time - key.time) < kMoveMatchTime)
            {
                moved.time = oldTime;
                break;
            }
        }
    }
    int inserted = curve.AddKey(moved);
    if (inserted < 0)
    {
        moved.time = oldTime;
        inserted = curve.AddKey(moved);
    }
    return inserted;
}

void MergeComponentCurve(const AnimationCurve& source, int component, AnimationCurveVec3& destination)
{
    MergeComponent(source, component, destination);
}

// Component runs from 0 to 3 here, against 0 to 2 for the vector overload.
void MergeComponentCurve(const AnimationCurve& source, int component, AnimationCurveQuat& destination)
{
    MergeComponent(source, component, destination);
}
