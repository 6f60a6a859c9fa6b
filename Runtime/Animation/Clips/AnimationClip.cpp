#include "Runtime/Animation/Clips/AnimationClip.h"

#include <algorithm>
#include <limits>

#include "Runtime/Animation/Clips/CompressedRotationCurves.h"
#include "Runtime/Animation/Clips/CurveKeyUtilities.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Stored/MuscleClipTransfer.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Meta flags of the stored fields.
constexpr TransferMetaFlags kListFlags = 0x1;
constexpr TransferMetaFlags kStorageFlags = 0x10;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// The most curve values a clip's bindings may hold: the animator's curve maps are 16-bit.
constexpr uint64_t kMaxBoundValues = 32767;
const std::pair<float, float> kRangeNotComputed = {kInfinity, -kInfinity};

// The records a muscle clip holds besides its arrays: a reservation cut down to the bytes a
// stream has left plus these is never short for a sound clip, whose arrays take no more memory
// than their stored bytes.
constexpr uint64_t kMuscleClipRecordBytes =
    sizeof(velmoro::ClipMuscleConstant) + sizeof(velmoro::Clip) + sizeof(velmoro::ValueArrayConstant) + 64;

void Encompass(std::pair<float, float>& range, float start, float stop)
{
    range.first = std::min(range.first, start);
    range.second = std::max(range.second, stop);
}
}

AnimationClip::AnimationClip(MemLabelId label, ObjectCreationMode mode) : Motion(label, mode), m_Allocator(kAllocatorBlockSize)
{
}

AnimationClip::~AnimationClip()
{
    TellStates(true);
    m_MuscleClip = nullptr;
    NotifyObjectUsers(kOnDidModifyMotion);
}

void AnimationClip::InitializeClass()
{
    RegisterFieldRenaming("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldRenaming("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::TellStates(bool destroying)
{
    if (m_StatesTeller != nullptr)
        m_StatesTeller(destroying ? nullptr : this, m_StateList);
}

template<class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    Super::Transfer(transfer);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed", kStorageFlags);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kStorageFlags);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kListFlags);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kListFlags);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kListFlags);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kListFlags);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    TransferMuscleClipFields(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_Events, "m_Events", kListFlags);
    if constexpr (TransferFunction::IsReading())
    {
        // The lists grow with what the bytes hold; afterwards they keep no spare room.
        m_RotationCurves.shrink_to_fit();
        m_PositionCurves.shrink_to_fit();
        m_ScaleCurves.shrink_to_fit();
        m_FloatCurves.shrink_to_fit();
        m_PPtrCurves.shrink_to_fit();
        m_Events.shrink_to_fit();
        if (transfer.IsOutOfBounds())
            DropMuscleClip();
        CheckReadMuscleClip();
    }
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

// The rotation curves are plain in memory; a compressed clip stores them as compressed records
// beside an empty plain list, a plain clip the other way round.
template<class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    CompressedRotationCurves compressed;
    if constexpr (TransferFunction::IsReading())
    {
        if (m_Compressed)
        {
            QuaternionCurves dropped;
            transfer.Transfer(dropped, "m_RotationCurves", kListFlags);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kListFlags);
            DecompressRotationCurves(compressed, m_RotationCurves, *this);
            return;
        }
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kListFlags);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kListFlags);
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        if (m_Compressed)
        {
            QuaternionCurves none;
            CompressRotationCurves(m_RotationCurves, compressed, *this);
            transfer.Transfer(none, "m_RotationCurves", kListFlags);
        }
        else
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kListFlags);
        }
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kListFlags);
    }
    else
    {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kListFlags);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kListFlags);
    }
}

// The stored size reserves one block before the muscle clip is read or made, so that the
// whole constant lies in it; the size itself is kept as it was read and written back so.
template<class TransferFunction>
void AnimationClip::TransferMuscleClipFields(TransferFunction& transfer)
{
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    if constexpr (std::is_same_v<TransferFunction, ::GenerateTypeTree>)
    {
        velmoro::ClipMuscleConstant described;
        TransferMuscleClip(described, transfer, m_Allocator);
    }
    else if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting())
    {
        if (m_MuscleClip == nullptr)
        {
            uint64_t reservation = m_MuscleClipSize;
            if constexpr (TransferFunction::IsReading())
                reservation = std::min(reservation, transfer.GetBytesLeft() + kMuscleClipRecordBytes);
            m_Allocator.Reserve(static_cast<size_t>(reservation));
            m_MuscleClip = velmoro::CreateClipMuscleConstant(m_Allocator);
        }
        // Without memory for the constant the stored fields still pass, and the clip keeps none.
        velmoro::ClipMuscleConstant scratch;
        TransferMuscleClip(m_MuscleClip != nullptr ? *m_MuscleClip : scratch, transfer, m_Allocator);
        if (m_MuscleClip == nullptr)
            m_MuscleClipSize = 0;
    }
}

void AnimationClip::CheckReadMuscleClip()
{
    if (m_MuscleClip == nullptr)
        return;
    const velmoro::ClipMuscleConstantFault fault = velmoro::CheckClipMuscleConstant(*m_MuscleClip);
    if (fault != velmoro::ClipMuscleConstantFault::kSound)
    {
        ErrorStringObject(FormatString("AnimationClip '%s': the muscle clip is damaged (%s); the clip keeps none", GetName(),
                                       velmoro::DescribeClipMuscleConstantFault(fault)).c_str(),
                          this);
        return DropMuscleClip();
    }
    // The animator reads each binding's values from consecutive curves, with 16-bit indices.
    uint64_t values = 0;
    for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
        values += BindingValueCount(binding);
    const velmoro::Clip* const clip = m_MuscleClip->m_Clip.Get();
    const uint64_t curves = clip != nullptr ? velmoro::ClipCurveCount(*clip) : 0;
    if (values <= curves && values <= kMaxBoundValues)
        return;
    ErrorStringObject(FormatString("AnimationClip '%s': its bindings hold %llu values, but the muscle clip has %llu curves and at "
                                   "most %llu can be bound; the clip keeps none",
                                   GetName(), static_cast<unsigned long long>(values), static_cast<unsigned long long>(curves),
                                   static_cast<unsigned long long>(kMaxBoundValues)).c_str(),
                      this);
    DropMuscleClip();
}

void AnimationClip::DropMuscleClip()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_Allocator.Reset();
    m_ClipBindingConstant.Clear();
}

velmoro::memory::ChainedAllocator& AnimationClip::BeginMuscleClip()
{
    DropMuscleClip();
    return m_Allocator;
}

void AnimationClip::AdoptMuscleClip(velmoro::ClipMuscleConstant& constant, uint32_t storedSize,
                                    const AnimationClipBindingConstant& bindings)
{
    m_MuscleClip = &constant;
    m_MuscleClipSize = storedSize;
    m_ClipBindingConstant.genericBindings = bindings.genericBindings;
    m_ClipBindingConstant.pptrCurveMapping = bindings.pptrCurveMapping;
    ClipWasModified(false);
}

void AnimationClip::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    ClipWasModified(false);
}

void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_AnimationType < kLegacy || m_AnimationType > kHumanoid)
    {
        DropMuscleClip();
        m_AnimationType = kLegacy;
    }
}

bool AnimationClip::IsAnimatorMotion() const
{
    return m_AnimationType == kGeneric || m_AnimationType == kHumanoid;
}

void AnimationClip::SetAnimationType(int type)
{
    m_AnimationType = type;
    ClipWasModified(true);
}

void AnimationClip::ClipWasModified(bool clearMuscleClip)
{
    if (clearMuscleClip)
        DropMuscleClip();
    NotifyObjectUsers(kOnDidModifyMotion);
    m_CachedRange = kRangeNotComputed;
    TellStates(false);
}

std::pair<float, float> AnimationClip::GetRange()
{
    if (m_CachedRange != kRangeNotComputed)
        return m_CachedRange;
    std::pair<float, float> range = kRangeNotComputed;
    const auto encompassCurve = [&range](const auto& curve) {
        const std::pair<float, float> curveRange = curve.GetRange();
        Encompass(range, curveRange.first, curveRange.second);
    };
    for (const QuaternionCurve& curve : m_RotationCurves)
        encompassCurve(curve.curve);
    for (const Vector3Curve& curve : m_PositionCurves)
        encompassCurve(curve.curve);
    for (const Vector3Curve& curve : m_ScaleCurves)
        encompassCurve(curve.curve);
    for (const FloatCurve& curve : m_FloatCurves)
        encompassCurve(curve.curve);
    // An object-reference key holds its object for one frame.
    for (const PPtrCurve& curve : m_PPtrCurves)
    {
        if (!curve.curve.empty())
            Encompass(range, curve.curve.front().time, curve.curve.back().time + 1.0f / m_SampleRate);
    }
    if (!m_Events.empty())
        Encompass(range, m_Events.front().time, m_Events.back().time);
    if (range == kRangeNotComputed)
        range = {0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    ClipWasModified(true);
}

void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& curve : m_RotationCurves)
        ::EnsureQuaternionContinuity(curve.curve);
    TellStates(false);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    const auto position = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                                           [](const AnimationEvent& existing, float time) { return existing.time < time; });
    m_Events.insert(position, event);
    ClipWasModified(true);
}

const velmoro::ClipMuscleConstant* AnimationClip::GetMuscleClip() const
{
    return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}
