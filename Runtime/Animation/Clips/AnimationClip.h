#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Animation/Bindings/AnimationClipBindingConstant.h"
#include "Runtime/Animation/Clips/AnimationEvent.h"
#include "Runtime/Animation/Clips/ClipCurves.h"
#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"
#include "Runtime/Animation/Clips/Motion.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/AnimationWrapMode.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

namespace velmoro
{
struct ClipMuscleConstant;
}

// One piece of keyframed animation, for two players: the legacy animation samples its transform
// and float curves and fires its events; the animator plays its precompiled muscle clip. The
// players keep pointers to the clip and hear of its changes through the motion users and the
// clip-modified callback.
//
// Curves keep the order they were added in. Every change through the clip's operations drops
// the muscle clip for good: it exists only in a clip read from a stream that held one.
class AnimationClip final : public Motion
{
    TAMSO_OBJECT_CLASS(AnimationClip, Motion)
    DECLARE_OBJECT_SERIALIZE()

public:
    // Who plays the clip: the legacy animation, or (both alike) the animator.
    enum AnimationType
    {
        kLegacy = 1,
        kGeneric = 2,
        kHumanoid = 3
    };

    typedef AnimationVector<AnimationEvent> Events;
    // The legacy animation states that play the clip: told of every change to it, and when it is
    // being destroyed, so that each drops its pointer to it. The states hand the clip the
    // function that tells them as they join the list; it gets a null clip when the clip goes.
    typedef List<AnimationState> StateList;
    typedef void (*StatesTeller)(AnimationClip* clip, StateList& states);

    // Legacy, 60 frames per second, high-quality curves, no wrap mode, no curves, no events,
    // no muscle clip, zero bounds, and the range (0, 0) until it is first recomputed.
    AnimationClip(MemLabelId label, ObjectCreationMode mode);
    ~AnimationClip() override;

    // Registers the stored clips' former field names.
    static void InitializeClass();

    // Tells the users and the states that the clip (re)appeared; the mode is not used.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // An animation type outside 1 to 3 becomes legacy, without muscle clip.
    void CheckConsistency() override;

    // Whether the animator plays the clip (types 2 and 3).
    virtual bool IsAnimatorMotion() const;
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type);

    // After a change: drops the muscle clip and its bindings when asked, tells the motion users
    // ("OnDidModifyMotion", last user first), forgets the range and calls the clip-modified
    // callback.
    void ClipWasModified(bool clearMuscleClip = true);

    // (start, stop) in seconds over the curves and the events, computed once after each change;
    // (0, 1) when neither has any key.
    std::pair<float, float> GetRange();

    // Frames per second of the source animation; a new rate leaves a range already computed.
    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    // The wrap mode of the states that play the clip; 0 leaves the component's in force.
    AnimationWrapMode GetWrapMode() const { return static_cast<AnimationWrapMode>(m_WrapMode); }
    void SetWrapMode(AnimationWrapMode wrapMode) { m_WrapMode = wrapMode; }
    // Local bounds of the animated object; stored only.
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    // Whether rotation curves are stored compressed; they are always plain in memory.
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }

    // The curves, for the players and for building a clip; whoever changes them calls
    // ClipWasModified.
    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    const QuaternionCurves& GetRotationCurves() const { return m_RotationCurves; }
    const Vector3Curves& GetPositionCurves() const { return m_PositionCurves; }
    const Vector3Curves& GetScaleCurves() const { return m_ScaleCurves; }
    const FloatCurves& GetFloatCurves() const { return m_FloatCurves; }
    const PPtrCurves& GetPPtrCurves() const { return m_PPtrCurves; }

    // Empties every curve list; the events stay.
    void ClearCurves();
    // Assigns a float curve to one animated property (the curve is copied), or with null removes
    // the property's curves. Transform properties ("m_LocalRotation.x", "localPosition.y", ...)
    // go into one component of the path's rotation, position or scale curve, and only a whole
    // transform curve can be removed; a class ID of -1 (a type that is no component) is refused.
    // Errors are logged and leave the clip as it was; a removal of a curve that is not there
    // changes nothing and tells no one.
    void SetCurve(const char* path, int classID, PPtr<MonoScript> script, const char* attribute, const AnimationCurve* curve);
    // Keeps every rotation curve's keys on the hemisphere of their neighbours, with smooth
    // slopes. Only the clip-modified callback hears of it: the range, the users and the muscle
    // clip stay.
    void EnsureQuaternionContinuity();

    // Inserts a copy before the events of equal or later time.
    void AddEvent(const AnimationEvent& event);
    bool HasEvents() const { return !m_Events.empty(); }
    // Sorted by time.
    const Events& GetEvents() const { return m_Events; }
    // For the firing of events, which marks the firing state in the event; the order stays.
    Events& GetEvents() { return m_Events; }
    // Calls fire(event) for every event a step of playback from one clip time to another
    // passes, in firing order. Forward (from < to): the events after from up to and including
    // to, with an event at exactly 0 when the step starts at exactly 0. Wrapped (from > to):
    // the events after from, then those before to. A step of no length fires nothing.
    template<class Fire>
    void FireAnimationEvents(float fromTime, float toTime, Fire&& fire);

    // The precompiled clip, or null when the clip has none.
    const velmoro::ClipMuscleConstant* GetMuscleClip() const;
    // The bytes the stored muscle clip asked to be reserved; 0 without muscle clip.
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    const AnimationClipBindingConstant& GetBindingConstant() const { return m_ClipBindingConstant; }
    // Holds the muscle clip and nothing else.
    const velmoro::memory::ChainedAllocator& GetMuscleClipAllocator() const { return m_Allocator; }
    // For building a clip: drops the muscle clip and hands out the emptied allocator the new one
    // is made in; AdoptMuscleClip then keeps that constant, the bytes its stored form reserves
    // and the bindings of its generic curves, and tells the users (ClipWasModified(false)).
    velmoro::memory::ChainedAllocator& BeginMuscleClip();
    void AdoptMuscleClip(velmoro::ClipMuscleConstant& constant, uint32_t storedSize, const AnimationClipBindingConstant& bindings);

    StateList& GetStateList() { return m_StateList; }
    void SetStatesTeller(StatesTeller teller) { m_StatesTeller = teller; }

private:
    static constexpr uint32_t kAllocatorBlockSize = 4096;

    template<class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferMuscleClipFields(TransferFunction& transfer);
    // The muscle clip and its bindings go, with every block of the allocator.
    void DropMuscleClip();
    // Keeps a muscle clip just read only when playback can rely on it.
    void CheckReadMuscleClip();
    // The states on the list read the clip again, or drop it when it is being destroyed.
    void TellStates(bool destroying);

    velmoro::memory::ChainedAllocator m_Allocator;
    StateList m_StateList;
    StatesTeller m_StatesTeller = nullptr;
    float m_SampleRate = 60.0f;  // samples per second (Hz)
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = kWrapDefault;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    int32_t m_AnimationType = kLegacy;
    velmoro::ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange = {0.0f, 0.0f};
    AABB m_Bounds = AABB::zero;
};

template<class Fire>
void AnimationClip::FireAnimationEvents(float fromTime, float toTime, Fire&& fire)
{
    if (fromTime == toTime)
        return;
    const size_t count = m_Events.size();
    if (fromTime < toTime)
    {
        if (fromTime == 0.0f && count != 0 && m_Events[0].time == 0.0f)
            fire(m_Events[0]);
        for (size_t i = 0; i < count; ++i)
        {
            if (m_Events[i].time > fromTime && m_Events[i].time <= toTime)
                fire(m_Events[i]);
        }
        return;
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Events[i].time > fromTime)
            fire(m_Events[i]);
    }
    for (size_t i = 0; i < count; ++i)
    {
        if (m_Events[i].time < toTime)
            fire(m_Events[i]);
    }
}
