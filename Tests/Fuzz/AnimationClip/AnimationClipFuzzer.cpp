// Binary read of an animation clip from arbitrary bytes (damaged counts, curves, compressed
// rotation records, muscle clips and their parts, bindings and events): it must never crash or
// write outside what it holds, and whatever it kept must serve the clip's operations: the
// range, the events of a step, and a muscle clip walked the way sampling walks it (every
// streamed key's curve within the streamed curves, the dense samples, a start and stop value
// for every curve a slot names). Stored plain, what it kept reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Fuzz/FuzzObjects.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
// Every curve's value once, as the sampler fills its buffer of all the clip's curves.
void WalkMuscleClip(const velmoro::ClipMuscleConstant& constant)
{
    const velmoro::Clip* clip = constant.m_Clip.Get();
    if (clip == nullptr)
        return;
    const uint64_t curveCount = velmoro::ClipCurveCount(*clip);
    std::vector<float> values(static_cast<size_t>(curveCount));
    const velmoro::StreamedClip& streamed = clip->m_StreamedClip;
    const uint32_t* words = streamed.data.Get();
    for (uint32_t position = 0; words != nullptr && position < streamed.dataSize;)
    {
        const uint32_t keys = words[position + 1];
        position += 2;
        for (uint32_t key = 0; key < keys; ++key, position += 5)
        {
            float coefficient;
            std::memcpy(&coefficient, &words[position + 4], sizeof(coefficient));
            values.at(words[position]) = coefficient;
        }
    }
    const velmoro::DenseClip& dense = clip->m_DenseClip;
    // Frames without curves hold no samples, however many the clip counts.
    for (int32_t frame = 0; dense.m_CurveCount != 0 && frame < dense.m_FrameCount; ++frame)
    {
        for (uint32_t curve = 0; curve < dense.m_CurveCount; ++curve)
            values.at(streamed.curveCount + curve) = dense.m_SampleArray[static_cast<size_t>(frame) * dense.m_CurveCount + curve];
    }
    for (uint32_t curve = 0; curve < clip->m_ConstantClip.dataSize; ++curve)
        values.at(streamed.curveCount + dense.m_CurveCount + curve) = clip->m_ConstantClip.data[curve];
    for (const int32_t index : constant.m_IndexArray)
    {
        if (index != -1)
            values.at(static_cast<size_t>(index)) += constant.m_ValueArrayDelta[index].m_Stop - constant.m_ValueArrayDelta[index].m_Start;
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);

    AnimationClip* const clip = FuzzObjects::New<AnimationClip>();
    FuzzObjects::Read(*clip, bytes);
    clip->CheckConsistency();
    clip->AwakeAfterLoad(kDidLoadFromDisk);
    const std::pair<float, float> range = clip->GetRange();
    int fired = 0;
    clip->FireAnimationEvents(range.first, range.second, [&fired](AnimationEvent&) { ++fired; });
    clip->FireAnimationEvents(range.second, range.first, [&fired](AnimationEvent&) { ++fired; });
    if (const velmoro::ClipMuscleConstant* muscle = clip->GetMuscleClip())
        WalkMuscleClip(*muscle);

    // Plain, the stored form reads back to the same bytes.
    clip->SetCompressed(false);
    FuzzObjects::CheckWrittenFormReadsBack(*clip);
    TAMSO_DELETE(clip, kMemBaseObject);
    return 0;
}
