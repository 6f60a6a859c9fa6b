/*
 * Checks the life cycle of a clip constant and the validation of its contents. A small constant
 * that passes validation is built by hand, then damaged in one place at a time to see which fault
 * is reported. Allocations go through a counting allocator, so creation and destruction can be
 * checked for alignment and leaked blocks.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

#include "Runtime/Animation/Eval/Clip/ClipMuscleConstant.h"
#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "TestAllocators.h"

namespace
{
using namespace velmoro;

uint32_t Word(float value)
{
    // Stores the float's bit pattern, since the stream holds times as raw 32-bit words.
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
}

// A constant with two streamed curves in two frames and the closing one, two dense curves of
// three frames, one constant curve, deltas for the five curves and slots 0 and 1 in use.
struct SoundConstant
{
    explicit SoundConstant(memory::Allocator& allocator) : allocator(allocator)
    {
        constant = CreateClipMuscleConstant(allocator);
        Clip* const clip = CreateClip(allocator);
        constant->m_Clip.Set(clip);
        // Frame 0 fills words 0 to 11: time, key count 2, then two keys of five words. Frame 1
        // starts at word 12, with its key's curve at word 14, and the closing frame takes words 19
        // and 20. The coefficients are plain small integers, as nothing here samples the curves.
        const std::vector<uint32_t> words = {Word(0.0f), 2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2,
                                             Word(0.5f), 1, 1, 0, 0, 0, 3, Word(FLT_MAX), 0};
        Fill(clip->m_StreamedClip.dataSize, clip->m_StreamedClip.data, words);
        clip->m_StreamedClip.curveCount = 2;
        clip->m_DenseClip.m_FrameCount = 3;
        clip->m_DenseClip.m_CurveCount = 2;
        // Three frames of two curves need exactly six samples, so one more frame already exceeds
        // the array.
        Fill(clip->m_DenseClip.m_SampleArraySize, clip->m_DenseClip.m_SampleArray, std::vector<float>(6, 1.0f));
        Fill(clip->m_ConstantClip.dataSize, clip->m_ConstantClip.data, std::vector<float>{4.0f});
        Fill(constant->m_ValueArrayDeltaCount, constant->m_ValueArrayDelta, std::vector<ValueDelta>(5));
        // Index 4 is the last of the 2 + 2 + 1 curves. It stops being valid as soon as the
        // constant curve is removed.
        constant->m_IndexArray[0] = 4;
        constant->m_IndexArray[1] = 0;
    }
    ~SoundConstant() { DestroyClipMuscleConstant(constant, allocator); }

    template<class T>
    void Fill(uint32_t& count, OffsetPtr<T>& array, const std::vector<T>& values)
    {
        // Meant for an array that is still null: it does not release a block already set, so a
        // second call on the same array would leak the first.
        count = uint32_t(values.size());
        array.Set(memory::NewArray<T>(allocator, count, 4));
        std::copy(values.begin(), values.end(), array.Get());
    }

    memory::Allocator& allocator;
    ClipMuscleConstant* constant;
};

TEST(ClipMuscleConstant, ANewConstantHasTheDefaultsAndItsOwnAlignment)
{
    test::CountingAllocator allocator;
    ClipMuscleConstant* const constant = CreateClipMuscleConstant(allocator);
    ASSERT_NE(constant, nullptr);
    // A single entry means that creation makes one allocation, aligned to 16 bytes, with no
    // separate blocks for parts.
    EXPECT_EQ(allocator.Alignments(), std::vector<size_t>{16});
    EXPECT_EQ(reinterpret_cast<uintptr_t>(constant) % 16, 0u);
    EXPECT_EQ(constant->m_StopTime, 1.0f);
    EXPECT_EQ(constant->m_StartTime, 0.0f);
    EXPECT_TRUE(constant->m_KeepOriginalPositionY);
    EXPECT_FALSE(constant->m_Mirror || constant->m_LoopTime || constant->m_HeightFromFeet);
    for (int32_t index : constant->m_IndexArray)
        EXPECT_EQ(index, -1);
    // A constant may exist without a clip. The validation accepts it, and destruction has to cope
    // with the null pointer.
    EXPECT_TRUE(constant->m_Clip.IsNull());
    EXPECT_EQ(constant->m_StartX.q, math::quatIdentity());
    EXPECT_EQ(constant->m_DeltaPose.m_GoalArray[3].m_X.s, math::float4(1, 1, 1, 1));
    EXPECT_EQ(CheckClipMuscleConstant(*constant), ClipMuscleConstantFault::kSound);
    DestroyClipMuscleConstant(constant, allocator);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

TEST(ClipMuscleConstant, DestructionGivesBackTheClipItsPartsAndTheDeltas)
{
    test::CountingAllocator allocator;
    {
        SoundConstant sound(allocator);
        // The binding is one more block from the same allocator, with a value for each of the five
        // curves, so destruction has to reach through the clip to free it.
        sound.constant->m_Clip->m_Binding.Set(CreateValueArrayConstant(ValueType::Float, 5, allocator));
        EXPECT_EQ(ClipCurveCount(*sound.constant->m_Clip), 5u);
        EXPECT_EQ(CheckClipMuscleConstant(*sound.constant), ClipMuscleConstantFault::kSound);
    }
    // Counted after the inner scope has closed, when the destructor has run but the allocator
    // still exists.
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_EQ(allocator.UnknownDeallocations(), 0);
}

TEST(ClipMuscleConstant, TheCheckNamesTheFirstFault)
{
    // In the stream, valid curves are 0 and 1, so a key for curve 2 is rejected. The second
    // frame's key ends after word 18, so a size of 17 cuts it. Frame times may be equal but may
    // not decrease.
    const struct
    {
        const char* what;
        void (*damage)(ClipMuscleConstant& constant);
        // Four dense frames of two curves would need 8 samples where 6 exist. Slots accept 0 to 4,
        // or -1 for unused, so 5 and -2 fail, as does index 4 once only four curves remain. Four
        // deltas are too few for five curves.
        ClipMuscleConstantFault fault;
    } cases[] = {
        {"a key of the third curve", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[14] = 2; },
         ClipMuscleConstantFault::kStreamedCurveIndex},
        {"a stream cut inside a key", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.dataSize = 17; },
         ClipMuscleConstantFault::kStreamedFrameOutsideData},
        {"an earlier second frame", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[12] = Word(-0.5f); },
         ClipMuscleConstantFault::kStreamedFrameOrder},
        {"equal frame times", [](ClipMuscleConstant& c) { c.m_Clip->m_StreamedClip.data[12] = Word(0.0f); },
         ClipMuscleConstantFault::kSound},
        {"dense frames beyond the samples", [](ClipMuscleConstant& c) { c.m_Clip->m_DenseClip.m_FrameCount = 4; },
         ClipMuscleConstantFault::kDenseSampleCount},
        {"a slot beyond the curves", [](ClipMuscleConstant& c) { c.m_IndexArray[133] = 5; },
         ClipMuscleConstantFault::kCurveSlotIndex},
        {"a negative slot other than -1", [](ClipMuscleConstant& c) { c.m_IndexArray[2] = -2; },
         ClipMuscleConstantFault::kCurveSlotIndex},
        {"too few deltas", [](ClipMuscleConstant& c) { c.m_ValueArrayDeltaCount = 4; },
         ClipMuscleConstantFault::kValueDeltaCount},
        {"a slot on a constant curve that is gone", [](ClipMuscleConstant& c) { c.m_Clip->m_ConstantClip.dataSize = 0; },
         ClipMuscleConstantFault::kCurveSlotIndex},
    };
    for (const auto& entry : cases)
    {
        test::CountingAllocator allocator;
        SoundConstant sound(allocator);
        // The damage changes counts and words in place and leaves the blocks allocated, so the
        // destructor can still free them.
        entry.damage(*sound.constant);
        EXPECT_EQ(CheckClipMuscleConstant(*sound.constant), entry.fault) << entry.what;
    }
}
}
