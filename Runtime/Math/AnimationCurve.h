#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "Runtime/Math/AnimationWrapMode.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// One key of a curve. An outSlope of +infinity (or the next key's inSlope of +infinity) makes
// the segment after the key hold the key's value: a stepped key.
template<class T>
struct KeyframeTpl
{
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() = default;
    // Slopes 0.
    KeyframeTpl(float inTime, const T& inValue) : time(inTime), value(inValue), inSlope(), outSlope() {}

    static const char* GetTypeString() { return "Keyframe"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};

typedef KeyframeTpl<float> Keyframe;

static_assert(sizeof(KeyframeTpl<float>) == 16 && sizeof(KeyframeTpl<Vector3f>) == 40 &&
              sizeof(KeyframeTpl<Quaternionf>) == 52, "a key's bytes are its serialized form");

// A key's bytes are its binary form, so key arrays are read and written in bulk, and a reader
// in resource-image mode leaves them in the image.
template<class T>
struct SerializeTraits;

template<class T>
struct SerializeTraits<KeyframeTpl<T>>
{
    static const char* GetTypeString() { return "Keyframe"; }
    static constexpr bool kIsBasicType = true;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSize = sizeof(KeyframeTpl<T>);

    template<class TransferFunction>
    static void Transfer(KeyframeTpl<T>& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

// Wrap modes as curves store them, in memory and in files.
enum CurveWrapMode
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2
};

// The cubic of one segment: value(t) = ((a u + b) u + c) u + d with u = t - time, valid for
// time <= t < timeEnd. Invalidated: index 0 and time +infinity, so that no t falls inside.
template<class T>
struct AnimationCurveCache
{
    int index;     // left key of the segment; the search hint for the next one
    float time;
    float timeEnd;
    T coeff[4];    // a, b, c, d

    void Invalidate();
};

// A function of time given by keys sorted by strictly increasing time, evaluated as cubic
// Hermite segments. Evaluation refills two caches, so one curve must not be evaluated from two
// threads at once; every change of keys or wrap modes invalidates both.
template<class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> Keyframe;
    typedef dynamic_array<Keyframe> KeyframeContainer;
    typedef AnimationCurveCache<T> Cache;

    explicit AnimationCurveTpl(MemLabelId label = kMemAnimation);

    // Before the first and after the last key the wrap modes decide; 0 without keys.
    T Evaluate(float t) const;
    // Clamped to the key range, without wrap modes. Needs at least one key (zero without).
    T EvaluateClamped(float t) const;

    void InvalidateCache();
    // (first key time, last key time), or (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;

    // The index of the inserted key, or -1 (nothing inserted) when a key has the same time.
    int AddKey(const Keyframe& key);
    // Removes the keys in [first, last).
    void RemoveKeys(int first, int last);
    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    // A key to change in place: the caller keeps the times in order and invalidates the caches.
    Keyframe& GetKey(int index) { return m_Curve[index]; }

    // The left key of the segment holding t: -1 when t <= first or t >= last key time.
    int FindIndex(float t) const;
    // The same without the range test, looking first at the keys next to the hint (-1: none).
    int FindIndexWithHint(int hint, float t) const;

    // Wrap modes as scripts number them: loop, ping-pong, and anything else clamp.
    void SetPreInfinity(AnimationWrapMode wrapMode);
    void SetPostInfinity(AnimationWrapMode wrapMode);
    // Back as scripts number them: loop, ping-pong or clamp forever.
    AnimationWrapMode GetPreInfinity() const;
    AnimationWrapMode GetPostInfinity() const;

    // The cubic of the segment from key lhs to key lhs + 1 as evaluation computes it, in
    // u = t - (key lhs's time): coeff = {a, b, c, d} of ((a u + b) u + c) u + d. Needs both keys.
    void GetSegmentCoefficients(int lhs, T coeff[4]) const;

    // Stretches time by k: key times times k, slopes divided by k.
    void ScaleTime(float k);

    // Replaces every key; the caller gives them sorted by time.
    void AssignKeys(const Keyframe* begin, const Keyframe* end)
    {
        m_Curve.assign(begin, end);
        InvalidateCache();
    }
    // The wrap modes in the stored numbering (CurveWrapMode), as serialized.
    int GetStoredPreInfinity() const { return m_PreInfinity; }
    int GetStoredPostInfinity() const { return m_PostInfinity; }
    void SetStoredInfinity(int preInfinity, int postInfinity)
    {
        m_PreInfinity = preInfinity;
        m_PostInfinity = postInfinity;
        InvalidateCache();
    }

    static const char* GetTypeString() { return "AnimationCurve"; }

    // "m_Curve" (the keys), "m_PreInfinity", "m_PostInfinity"; reading invalidates the caches.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve", kChildMetaFlags);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", kChildMetaFlags);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", kChildMetaFlags);
        if (transfer.IsReading())
            InvalidateCache();
    }

private:
    static constexpr uint32_t kChildMetaFlags = 0x1;

    void FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float offset) const;
    T EvaluateWithoutCache(float t) const;
    float WrapTime(float t) const;

    mutable Cache m_Cache;
    mutable Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

// Members that exist only for float curves.
template<>
void AnimationCurveTpl<float>::RemoveKeys(int first, int last);
template<>
AnimationWrapMode AnimationCurveTpl<float>::GetPreInfinity() const;
template<>
AnimationWrapMode AnimationCurveTpl<float>::GetPostInfinity() const;
template<>
void AnimationCurveTpl<float>::ScaleTime(float k);
template<>
float AnimationCurveTpl<float>::EvaluateWithoutCache(float t) const;
template<>
float AnimationCurveTpl<float>::Evaluate(float t) const;

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;

// Stepped segments for clip processing, given the left and right key of a segment. A value
// takes the left key's value where the segment is stepped (per component for vectors, the whole
// quaternion when any component is); a tangent becomes +infinity per stepped component.
template<class T>
void HandleSteppedCurve(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& value);
template<class T>
void HandleSteppedTangent(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& tangent);

extern template void HandleSteppedCurve(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float&);
extern template void HandleSteppedCurve(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, Vector3f&);
extern template void HandleSteppedCurve(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, Quaternionf&);
extern template void HandleSteppedTangent(const KeyframeTpl<float>&, const KeyframeTpl<float>&, float&);
extern template void HandleSteppedTangent(const KeyframeTpl<Vector3f>&, const KeyframeTpl<Vector3f>&, Vector3f&);
extern template void HandleSteppedTangent(const KeyframeTpl<Quaternionf>&, const KeyframeTpl<Quaternionf>&, Quaternionf&);
