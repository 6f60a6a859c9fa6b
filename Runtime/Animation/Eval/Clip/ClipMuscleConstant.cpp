/*
 * Creates, releases and validates the clip data that sampling reads. CheckClipMuscleConstant
 * returns the first fault it meets: it tests the times, then the streamed and dense parts, and
 * only then adds up the curve count against which the slots and the start and stop values are
 * measured. Sampling indexes these arrays largely without tests of its own, so the check belongs
 * before the first playback. Creation and release go through an allocator passed in by the caller,
 * and the same one has to serve both.
 */
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Clip/StreamedClipWords.h"

namespace velmoro
{
namespace
{
ClipMuscleConstantFault CheckStreamedClip(const StreamedClip& streamed)
{
    const uint32_t* const words = streamed.data.Get();
    // Missing data counts as zero words whatever dataSize says, so the loop below never reads
    // through a null pointer.
    const uint64_t size = words != nullptr ? streamed.dataSize : 0;
    if (size == 0)
        return streamed.curveCount == 0 ? ClipMuscleConstantFault::kSound : ClipMuscleConstantFault::kStreamedNoFinalFrame;
    float previousTime = -INFINITY;
    for (uint64_t position = 0; position < size;)
    {
        // Position never passes size, so the subtraction cannot wrap. A single word left over
        // after the last frame is also reported here.
        if (size - position < kFrameHeaderWords)
            return ClipMuscleConstantFault::kStreamedFrameOutsideData;
        const float time = WordAsFloat(words[position]);
        const uint64_t keyCount = words[position + 1];
        position += kFrameHeaderWords;
        // Written as a negation so that NaN fails as well; equal times pass. UpdateKeyCache stops
        // at the first frame later than the requested time, so a later frame with a smaller time
        // would be reached too late.
        if (!(time >= previousTime))
            return ClipMuscleConstantFault::kStreamedFrameOrder;
        previousTime = time;
        // Compares whole keys with the room left: 12 remaining words hold 2 keys, so a count of 3
        // is a fault. This bounds every read of the key loop.
        if (keyCount > (size - position) / kKeyWords)
            return ClipMuscleConstantFault::kStreamedFrameOutsideData;
        for (uint64_t key = 0; key < keyCount; ++key, position += kKeyWords)
        {
            if (words[position] >= streamed.curveCount)
                return ClipMuscleConstantFault::kStreamedCurveIndex;
        }
    }
    return ClipMuscleConstantFault::kSound;
}

ClipMuscleConstantFault CheckDenseClip(const DenseClip& dense)
{
    const uint64_t samples = dense.m_SampleArray.IsNull() ? 0 : dense.m_SampleArraySize;
    // The negative test comes first, so the cast below only sees counts of 0 or more, and the
    // product is taken in 64 bits. With 30 frames of 4 curves, exactly 120 samples pass.
    if (dense.m_FrameCount < 0 || (dense.m_CurveCount != 0 && dense.m_FrameCount == 0) ||
        samples != static_cast<uint64_t>(dense.m_FrameCount) * dense.m_CurveCount)
        return ClipMuscleConstantFault::kDenseSampleCount;
    return ClipMuscleConstantFault::kSound;
}
}

ClipMuscleConstant::ClipMuscleConstant()
{
    // The array has no initialiser in the class, and 0 would be a valid curve index, so each slot
    // is set to -1 here.
    std::fill_n(m_IndexArray, kMuscleClipCurveCount, -1);
}

ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator)
{
    return memory::NewRecord<ClipMuscleConstant>(allocator, 16);
}

void DestroyClipMuscleConstant(ClipMuscleConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // Owned parts go before the record, because the pointers to them are stored in it. A new
    // owning member needs its own release here.
    DestroyClip(constant->m_Clip.Get(), allocator);
    memory::DeleteArray(allocator, constant->m_ValueArrayDelta);
    allocator.Deallocate(constant);
}

Clip* CreateClip(memory::Allocator& allocator)
{
    return memory::NewRecord<Clip>(allocator, 4);
}

void DestroyClip(Clip* clip, memory::Allocator& allocator)
{
    if (clip == nullptr)
        return;
    memory::DeleteArray(allocator, clip->m_StreamedClip.data);
    memory::DeleteArray(allocator, clip->m_DenseClip.m_SampleArray);
    memory::DeleteArray(allocator, clip->m_ConstantClip.data);
    DestroyValueArrayConstant(clip->m_Binding.Get(), allocator);
    allocator.Deallocate(clip);
}

uint64_t ClipCurveCount(const Clip& clip)
{
    // The cast on the first operand widens the whole sum. Constant curves without data count as
    // none.
    return static_cast<uint64_t>(clip.m_StreamedClip.curveCount) + clip.m_DenseClip.m_CurveCount +
           (clip.m_ConstantClip.data.IsNull() ? 0 : clip.m_ConstantClip.dataSize);
}

ClipMuscleConstantFault CheckClipMuscleConstant(const ClipMuscleConstant& constant)
{
    if (!std::isfinite(constant.m_StartTime) || !std::isfinite(constant.m_StopTime))
        return ClipMuscleConstantFault::kTimeRange;
    const Clip* const clip = constant.m_Clip.Get();
    // Stays 0 without a clip, in which case each slot has to be -1 to pass.
    uint64_t curveCount = 0;
    if (clip != nullptr)
    {
        const ClipMuscleConstantFault streamed = CheckStreamedClip(clip->m_StreamedClip);
        if (streamed != ClipMuscleConstantFault::kSound)
            return streamed;
        const ClipMuscleConstantFault dense = CheckDenseClip(clip->m_DenseClip);
        if (dense != ClipMuscleConstantFault::kSound)
            return dense;
        curveCount = ClipCurveCount(*clip);
    }
    for (const int32_t index : constant.m_IndexArray)
    {
        // With 10 streamed, 4 dense and 2 constant curves the count is 16, so index 15 passes and
        // 16 is a fault.
        if (index != -1 && (index < 0 || static_cast<uint64_t>(index) >= curveCount))
            return ClipMuscleConstantFault::kCurveSlotIndex;
    }
    // More pairs than curves are accepted; fewer are not, since ClipValues.cpp indexes the deltas
    // by curve without a bounds test.
    const uint64_t deltas = constant.m_ValueArrayDelta.IsNull() ? 0 : constant.m_ValueArrayDeltaCount;
    if (deltas < curveCount)
        return ClipMuscleConstantFault::kValueDeltaCount;
    return ClipMuscleConstantFault::kSound;
}

const char* DescribeClipMuscleConstantFault(ClipMuscleConstantFault fault)
{
    // There is no default label, so compilers can warn about an enumerator left out. The strings
    // are literals: they stay valid and must not be freed.
    switch (fault)
    {
    case ClipMuscleConstantFault::kSound:
        return "sound";
    case ClipMuscleConstantFault::kStreamedFrameOutsideData:
        return "a streamed frame runs past the stream's data";
    case ClipMuscleConstantFault::kStreamedCurveIndex:
        return "a streamed key names a curve beyond the streamed curve count";
    case ClipMuscleConstantFault::kStreamedFrameOrder:
        return "the streamed frame times decrease";
    case ClipMuscleConstantFault::kStreamedNoFinalFrame:
        return "the streamed curves have no frame";
    case ClipMuscleConstantFault::kDenseSampleCount:
        return "the dense samples are not frames times curves";
    case ClipMuscleConstantFault::kCurveSlotIndex:
        return "a curve slot names a curve beyond the clip's curves";
    case ClipMuscleConstantFault::kValueDeltaCount:
        return "the start and stop values do not cover every curve";
    case ClipMuscleConstantFault::kTimeRange:
        return "the start or stop time is not a finite number";
    }
    return "unknown fault";
}
}
