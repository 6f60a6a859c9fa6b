/*
 * Evaluates keyframed curves of floats, vectors and quaternions component by component. A query
 * first tries the interval of its cached cubic; on a miss it looks for the surrounding keys from
 * the cached index, builds their cubic and evaluates that. Evaluate applies the wrap modes and
 * fills m_Cache, except for ping-pong, which is computed directly; EvaluateClamped ignores wrap
 * modes and fills m_ClampCache. A change of keys or wrap modes must reset both caches, because a
 * stale interval would answer before the keys are read.
 */
#include "Runtime/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The float components of a curve value, and whether a stepped component steps the whole value.
template<class T>
struct CurveValue;

template<>
struct CurveValue<float>
{
    static constexpr int kCount = 1;
    static constexpr bool kStepsWhole = false;
    static float* Components(float& v) { return &v; }
    static const float* Components(const float& v) { return &v; }
};

template<>
struct CurveValue<Vector3f>
{
    static constexpr int kCount = 3;
    static constexpr bool kStepsWhole = false;
    static float* Components(Vector3f& v) { return v.GetPtr(); }
    static const float* Components(const Vector3f& v) { return v.GetPtr(); }
};

template<>
struct CurveValue<Quaternionf>
{
    static constexpr int kCount = 4;
    static constexpr bool kStepsWhole = true;
    static float* Components(Quaternionf& v) { return v.GetPtr(); }
    static const float* Components(const Quaternionf& v) { return v.GetPtr(); }
};

// Only +infinity marks a step, not -infinity. Evaluation tests this before building a cubic, where
// an infinite slope would end in NaN.
bool IsStepped(float outSlope, float nextInSlope)
{
    return outSlope == kInfinity || nextInSlope == kInfinity;
}

// Per component: whether the segment from lhs to rhs holds lhs's value.
template<class T>
void GetSteppedComponents(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, bool (&stepped)[CurveValue<T>::kCount])
{
    typedef CurveValue<T> V;
    bool any = false;
    for (int c = 0; c < V::kCount; ++c)
    {
        stepped[c] = IsStepped(V::Components(lhs.outSlope)[c], V::Components(rhs.inSlope)[c]);
        any = any || stepped[c];
    }
    // Holding one quaternion component while the others move would mix two rotations, so a step in
    // x alone holds x, y, z and w. A Vector3f with the same slopes holds only x.
    if (V::kStepsWhole && any)
        std::fill(stepped, stepped + V::kCount, true);
}

// Horner evaluation in u, the time since the cached start. Quaternion components are computed
// independently, and the result is not normalised here.
template<class T>
T EvaluateCache(const AnimationCurveCache<T>& cache, float t)
{
    typedef CurveValue<T> V;
    const float u = t - cache.time;
    T result;
    for (int c = 0; c < V::kCount; ++c)
    {
        const float a = V::Components(cache.coeff[0])[c];
        const float b = V::Components(cache.coeff[1])[c];
        const float d = V::Components(cache.coeff[3])[c];
        const float cc = V::Components(cache.coeff[2])[c];
        V::Components(result)[c] = ((a * u + b) * u + cc) * u + d;
    }
    return result;
}

// A cache holding one value over [begin, end).
template<class T>
void SetConstantCache(AnimationCurveCache<T>& cache, int index, float begin, float end, const T& value)
{
    cache.index = index;
    cache.time = begin;
    cache.timeEnd = end;
    // With a, b and c zero the cubic is d for every finite u; this relies on T() having zero
    // components.
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = T();
    cache.coeff[3] = value;
}

// Lossy: kWrapDefault, kWrapOnce and kWrapClampForever all become clamp, so kWrapOnce reads back
// as kWrapClampForever.
int ToInternalWrapMode(AnimationWrapMode wrapMode)
{
    switch (wrapMode)
    {
        case kWrapLoop: return kCurveWrapRepeat;
        case kWrapPingPong: return kCurveWrapPingPong;
        default: return kCurveWrapClamp;
    }
}

// Values other than the three modes evaluate as ping-pong, and read back as such.
AnimationWrapMode ToManagedWrapMode(int internalWrapMode)
{
    switch (internalWrapMode)
    {
        case kCurveWrapRepeat: return kWrapLoop;
        case kCurveWrapClamp: return kWrapClampForever;
        default: return kWrapPingPong;
    }
}

// Index of the first key later than t, or the key count. Keys at 0, 1, 2 and t = 1 give 2, so a
// key's own time belongs to the segment starting there.
template<class Keys>
int UpperBoundIndex(const Keys& keys, float t)
{
    const auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float value, const auto& key) { return value < key.time; });
    return static_cast<int>(it - keys.begin());
}

// Index of the first key at or after t, or the key count. Keys at 0, 1, 2 and t = 1 give 1, so one
// less is the segment ending at that key.
template<class Keys>
int LowerBoundIndex(const Keys& keys, float t)
{
    const auto it = std::lower_bound(keys.begin(), keys.end(), t, [](const auto& key, float value) { return key.time < value; });
    return static_cast<int>(it - keys.begin());
}
}

template<class T>
void AnimationCurveCache<T>::Invalidate()
{
    index = 0;
    time = kInfinity;
    // Even t = +infinity, which passes time <= t, then fails t < timeEnd.
    timeEnd = 0.0f;
    coeff[0] = coeff[1] = coeff[2] = coeff[3] = T();
}

template<class T>
AnimationCurveTpl<T>::AnimationCurveTpl(MemLabelId label)
    : m_Curve(label), m_PreInfinity(kCurveWrapClamp), m_PostInfinity(kCurveWrapClamp)
{
    // The cache struct has no constructor of its own, so its interval is indeterminate until this
    // runs.
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::InvalidateCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template<class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    // The inverted range is neutral when ranges are merged with min and max.
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve.front().time, m_Curve.back().time);
}

template<class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    // Runs before the duplicate test, so the caches are dropped even when -1 is returned.
    InvalidateCache();
    const int index = LowerBoundIndex(m_Curve, key.time);
    // The lower bound lands on a key of equal time if there is one, so a single comparison finds a
    // duplicate. Otherwise inserting at index keeps the times strictly increasing.
    if (index < GetKeyCount() && m_Curve[index].time == key.time)
        return -1;
    m_Curve.insert(m_Curve.begin() + index, key);
    return index;
}

// The indices are not checked: needs 0 <= first <= last <= key count. Equal indices remove
// nothing.
template<>
void AnimationCurveTpl<float>::RemoveKeys(int first, int last)
{
    InvalidateCache();
    m_Curve.erase(m_Curve.begin() + first, m_Curve.begin() + last);
}

template<class T>
int AnimationCurveTpl<T>::FindIndex(float t) const
{
    const int count = GetKeyCount();
    if (count == 0 || t <= m_Curve.front().time || t >= m_Curve.back().time)
        return -1;
    // A t equal to an inner key's time yields the segment that ends there: keys at 0, 1, 2 with t
    // = 1 give 0, whereas FindIndexForSampling gives 1.
    return std::max(std::min(LowerBoundIndex(m_Curve, t) - 1, count - 2), 0);
}

template<class T>
int AnimationCurveTpl<T>::FindIndexWithHint(int hint, float t) const
{
    const int count = GetKeyCount();
    if (hint >= 0 && hint < count)
    {
        if (t > m_Curve[hint].time)
        {
            // The forward scan needs all three following keys to exist; otherwise, or when it
            // finds nothing, the binary search below decides.
            if (hint + 3 < count)
            {
                for (int i = hint; i < hint + 3; ++i)
                {
                    if (t < m_Curve[i + 1].time)
                        return i;
                }
            }
        }
        else if (hint - 3 >= 0)
        {
            for (int i = hint - 1; i >= hint - 3; --i)
            {
                if (m_Curve[i].time < t)
                    return i;
            }
        }
    }
    // The clamp gives the first segment for early t and count - 2 for late t. With fewer than two
    // keys the result is 0, although no complete segment exists.
    return std::max(std::min(LowerBoundIndex(m_Curve, t) - 1, count - 2), 0);
}

template<class T>
void AnimationCurveTpl<T>::SetPreInfinity(AnimationWrapMode wrapMode)
{
    m_PreInfinity = ToInternalWrapMode(wrapMode);
    // A cached interval may lie outside the key range and hold the old mode's result.
    InvalidateCache();
}

template<class T>
void AnimationCurveTpl<T>::SetPostInfinity(AnimationWrapMode wrapMode)
{
    m_PostInfinity = ToInternalWrapMode(wrapMode);
    InvalidateCache();
}

template<>
AnimationWrapMode AnimationCurveTpl<float>::GetPreInfinity() const
{
    return ToManagedWrapMode(m_PreInfinity);
}

template<>
AnimationWrapMode AnimationCurveTpl<float>::GetPostInfinity() const
{
    return ToManagedWrapMode(m_PostInfinity);
}

// Slopes are value per time, so dividing them keeps the shape: a key at time 1 with slope 4 and k
// = 2 moves to time 2 with slope 2. Needs a finite k above 0: a negative one would reverse the key
// order. Infinite slopes stay infinite, so steps survive.
template<>
void AnimationCurveTpl<float>::ScaleTime(float k)
{
    for (Keyframe& key : m_Curve)
    {
        key.time *= k;
        key.inSlope /= k;
        key.outSlope /= k;
    }
    InvalidateCache();
}

// The segment (lhs, rhs) around t: first among the three keys after or before the cached one,
// else by binary search. Before the first key it is the first segment.
template<class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const
{
    // Needs at least one key; both evaluators return earlier for an empty curve. The cache is only
    // read for its index, so any old index is acceptable: it is range-checked and affects speed,
    // not the result.
    const int count = GetKeyCount();
    const int last = count - 1;
    const int hint = cache.index;
    if (hint >= 0 && hint < count)
    {
        if (m_Curve[hint].time < t)
        {
            for (int j = 0; j < 3; ++j)
            {
                // The first later key closes the segment. With keys at 0, 1, 2, 3, 4, hint 1 and t
                // = 3.5, keys 2 and 3 are passed over and key 4 gives lhs 3, rhs 4.
                const int after = hint + j + 1;
                if (after < count && m_Curve[after].time > t)
                {
                    lhs = hint + j;
                    rhs = std::min(after, last);
                    return;
                }
            }
        }
        else
        {
            for (int j = 0; j < 3; ++j)
            {
                const int before = hint - j;
                if (before >= 0 && m_Curve[before].time <= t)
                {
                    lhs = before;
                    rhs = std::min(before + 1, last);
                    return;
                }
            }
        }
    }
    // At or past the last key both indices become last, and before the first key both become 0.
    // Callers must therefore cope with lhs == rhs, a segment of zero length.
    const int upper = UpperBoundIndex(m_Curve, t);
    lhs = std::max(upper - 1, 0);
    rhs = std::min(upper, last);
}

template<class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float offset) const
{
    typedef CurveValue<T> V;
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];
    cache.index = lhs;
    // The offset moves the interval into the caller's unwrapped time, so later queries in the same
    // repetition hit the cache without wrapping.
    cache.time = left.time + offset;
    cache.timeEnd = right.time + offset;

    // The floor avoids dividing by zero when lhs == rhs. The interval is then empty, so it serves
    // only the current query, at u = 0, which returns the key's value.
    const float dx = std::max(0.0001f, right.time - left.time);
    const float dx2 = dx * dx;
    const float dx3 = dx2 * dx;
    bool stepped[V::kCount];
    GetSteppedComponents(left, right, stepped);
    for (int c = 0; c < V::kCount; ++c)
    {
        const float p0 = V::Components(left.value)[c];
        float& a = V::Components(cache.coeff[0])[c];
        float& b = V::Components(cache.coeff[1])[c];
        float& slope = V::Components(cache.coeff[2])[c];
        float& d = V::Components(cache.coeff[3])[c];
        d = p0;
        // Must precede the formulas below, where an infinite slope would give infinity or NaN
        // coefficients.
        if (stepped[c])
        {
            a = b = slope = 0.0f;
            continue;
        }
        const float dy = V::Components(right.value)[c] - p0;
        const float m0 = V::Components(left.outSlope)[c];
        const float m1 = V::Components(right.inSlope)[c];
        // Hermite form rewritten in powers of u. For keys (0, 0) and (2, 4) with zero slopes, dx =
        // 2 and dy = 4 give a = -1 and b = 3: the value is 2 at u = 1 and 4 at u = 2.
        a = (dx * (m0 + m1) - 2.0f * dy) / dx3;
        b = (3.0f * dy - 2.0f * dx * m0 - dx * m1) / dx2;
        slope = m0;
    }
}

template<class T>
void AnimationCurveTpl<T>::GetSegmentCoefficients(int lhs, T coeff[4]) const
{
    // A local cache leaves both evaluation caches untouched.
    Cache segment;
    CalculateCacheData(segment, lhs, lhs + 1, 0.0f);
    for (int i = 0; i < 4; ++i)
        coeff[i] = segment.coeff[i];
}

template<class T>
float AnimationCurveTpl<T>::WrapTime(float t) const
{
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    if (t >= first && t <= last)
        return t;
    const int mode = t < first ? m_PreInfinity : m_PostInfinity;
    const float length = last - first;
    const float x = t - first;
    if (mode == kCurveWrapClamp)
        return t < first ? first : last;
    if (mode == kCurveWrapRepeat)
        return first + x - length * std::floor(x / length);
    // Folds time into a triangle wave of period 2 * length. With first = 0 and length = 2, t = 3
    // gives 2 - |3 - 0 - 2| = 1, on the way back.
    return first + length - std::fabs(x - 2.0f * length * std::floor(x / (2.0f * length)) - length);
}

template<>
float AnimationCurveTpl<float>::EvaluateWithoutCache(float t) const
{
    const float wrapped = WrapTime(t);
    int lhs;
    int rhs;
    // m_Cache only supplies the search hint and is not refilled: its cubic runs forward in t,
    // while the mirrored half of a ping-pong runs backward.
    FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
    const Keyframe& left = m_Curve[lhs];
    const Keyframe& right = m_Curve[rhs];
    if (IsStepped(left.outSlope, right.inSlope))
        return left.value;

    const float dx = right.time - left.time;
    float s = 0.0f;
    float m0 = 0.0f;
    float m1 = 0.0f;
    // When t is exactly the last key's time, both keys are the same and dx is 0. Leaving s at 0
    // then returns that key's value.
    if (dx != 0.0f)
    {
        s = (wrapped - left.time) / dx;
        m0 = left.outSlope * dx;
        m1 = right.inSlope * dx;
    }
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights on the unit interval, which is why the slopes were multiplied by dx. At s =
    // 0.5 they are 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * left.value + h10 * m0 + h01 * right.value + h11 * m1;
}

template<>
float AnimationCurveTpl<float>::Evaluate(float t) const
{
    if (m_Cache.time <= t && t < m_Cache.timeEnd)
        return EvaluateCache(m_Cache, t);

    const int count = GetKeyCount();
    // A single key is constant whatever the wrap modes, and nothing is cached.
    if (count < 2)
        return count == 1 ? m_Curve[0].value : 0.0f;

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int lhs;
    int rhs;
    if (t >= last || t < first)
    {
        const bool after = t >= last;
        const int mode = after ? m_PostInfinity : m_PreInfinity;
        // The constant before the first key starts at t - 1000 and not at -infinity, because an
        // infinite u times the zero coefficients would be NaN. For t = -5 and first = 0 it covers
        // [-1005, 0); earlier times refill it.
        if (mode == kCurveWrapClamp)
        {
            if (after)
                SetConstantCache(m_Cache, count - 1, last, kInfinity, m_Curve.back().value);
            else
                SetConstantCache(m_Cache, 0, t - 1000.0f, first, m_Curve.front().value);
        }
        else if (mode == kCurveWrapRepeat)
        {
            const float length = last - first;
            // With keys at 0, 1, 2 and t = 5.5, wrapped is 1.5 and the offset 4, so segment 1 to 2
            // is cached as [5, 6). At t = last, wrapped is first, so the first key's value is
            // returned. Since floor rounds down, t = -0.5 also wraps to 1.5.
            const float wrapped = first + ((t - first) - length * std::floor((t - first) / length));
            FindIndexForSampling(m_Cache, wrapped, lhs, rhs);
            CalculateCacheData(m_Cache, lhs, rhs, t - wrapped);
        }
        else
        {
            return EvaluateWithoutCache(t);
        }
    }
    else
    {
        FindIndexForSampling(m_Cache, t, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, 0.0f);
    }
    return EvaluateCache(m_Cache, t);
}

template<class T>
T AnimationCurveTpl<T>::EvaluateClamped(float t) const
{
    // Has its own cache because m_Cache may hold a repeated segment for times outside the key
    // range, where this method must return an end key's value.
    if (m_ClampCache.time <= t && t < m_ClampCache.timeEnd)
        return EvaluateCache(m_ClampCache, t);
    if (m_Curve.empty())
        return T();

    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    if (t > last)
    {
        SetConstantCache(m_ClampCache, GetKeyCount() - 1, last, kInfinity, m_Curve.back().value);
    }
    else if (t < first)
    {
        SetConstantCache(m_ClampCache, 0, t - 1000.0f, first, m_Curve.front().value);
    }
    else
    {
        int lhs;
        int rhs;
        // This branch includes t == last, where both indices are the last key and the cubic yields
        // its value.
        FindIndexForSampling(m_ClampCache, t, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return EvaluateCache(m_ClampCache, t);
}

// Members defined above only for float, such as Evaluate, RemoveKeys and ScaleTime, get no code
// for the other two types, so calling them there fails at link time.
template struct AnimationCurveCache<float>;
template struct AnimationCurveCache<Vector3f>;
template struct AnimationCurveCache<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;

// Overwrites only held components, so the caller passes in an already computed value and keeps the
// rest of it.
template<class T>
void HandleSteppedCurve(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& value)
{
    typedef CurveValue<T> V;
    bool stepped[V::kCount];
    GetSteppedComponents(lhs, rhs, stepped);
    for (int c = 0; c < V::kCount; ++c)
    {
        if (stepped[c])
            V::Components(value)[c] = V::Components(lhs.value)[c];
    }
}

template<class T>
void HandleSteppedTangent(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& tangent)
{
    typedef CurveValue<T> V;
    for (int c = 0; c < V::kCount; ++c)
    {
        // Tests components directly and not through GetSteppedComponents, so a quaternion stepped
        // in x gets an infinite tangent in x alone.
        if (IsStepped(V::Components(lhs.outSlope)[c], V::Components(rhs.inSlope)[c]))
            V::Components(tangent)[c] = kInfinity;
    }
}

template void HandleSteppedCurve(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float&);
template void HandleSteppedCurve(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, Vector3f&);
template void HandleSteppedCurve(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, Quaternionf&);
template void HandleSteppedTangent(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float&);
template void HandleSteppedTangent(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, Vector3f&);
template void HandleSteppedTangent(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, Quaternionf&);
