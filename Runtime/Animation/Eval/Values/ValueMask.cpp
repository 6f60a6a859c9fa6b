/*
 * Keeps one flag per slot for integers, floats, positions, rotations and scales, and combines such
 * masks logically. The arrays are sized by the same count function as the value arrays, so flag i
 * of a kind speaks for slot i of that kind in a ValueArray made from the same constant. Every
 * operation after creation runs through one shared loop and differs only in the function applied
 * to each pair of flags.
 */
#include "Runtime/Animation/Eval/Values/ValueMask.h"

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// flag = operation(flag, other flag) for each maskable kind, positions first, over the
// destination's counts. One-mask operations pass the mask as both.
template<class Operation>
void Combine(ValueMask& destination, const ValueMask& other, Operation operation)
{
    // Both flags are read before the result is stored, so the same mask may serve as destination
    // and other. The other mask must have at least the destination's count for each kind.
    const auto apply = [&operation](const OffsetPtr<bool>& to, const OffsetPtr<bool>& from, uint32_t count) {
        bool* const flags = to.Get();
        const bool* const others = from.Get();
        for (uint32_t i = 0; i < count; ++i)
            flags[i] = operation(flags[i], others[i]);
    };
    apply(destination.m_PositionValues, other.m_PositionValues, destination.m_PositionCount);
    apply(destination.m_QuaternionValues, other.m_QuaternionValues, destination.m_QuaternionCount);
    apply(destination.m_ScaleValues, other.m_ScaleValues, destination.m_ScaleCount);
    apply(destination.m_FloatValues, other.m_FloatValues, destination.m_FloatCount);
    apply(destination.m_IntValues, other.m_IntValues, destination.m_IntCount);
}
}

// The boolean count is not used, so Bool and Trigger entries get no flag. The caller owns the mask
// and releases it with DestroyValueMask and the same allocator.
ValueMask* CreateValueMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueMask* const mask = memory::NewRecord<ValueMask>(allocator);
    if (mask == nullptr)
        return nullptr;
    const ValueCounts counts = CountValues(constant);
    mask->m_IntCount = counts.m_Int;
    mask->m_FloatCount = counts.m_Float;
    mask->m_PositionCount = counts.m_Position;
    mask->m_QuaternionCount = counts.m_Quaternion;
    mask->m_ScaleCount = counts.m_Scale;
    mask->m_IntValues.Set(memory::NewArray<bool>(allocator, mask->m_IntCount, 1));
    mask->m_FloatValues.Set(memory::NewArray<bool>(allocator, mask->m_FloatCount, 1));
    mask->m_PositionValues.Set(memory::NewArray<bool>(allocator, mask->m_PositionCount, 1));
    mask->m_QuaternionValues.Set(memory::NewArray<bool>(allocator, mask->m_QuaternionCount, 1));
    mask->m_ScaleValues.Set(memory::NewArray<bool>(allocator, mask->m_ScaleCount, 1));
    // One missing array discards the whole mask, so a caller gets either null or a mask that is
    // complete for its counts.
    if (!memory::HasArray(mask->m_IntValues, mask->m_IntCount) || !memory::HasArray(mask->m_FloatValues, mask->m_FloatCount) ||
        !memory::HasArray(mask->m_PositionValues, mask->m_PositionCount) ||
        !memory::HasArray(mask->m_QuaternionValues, mask->m_QuaternionCount) ||
        !memory::HasArray(mask->m_ScaleValues, mask->m_ScaleCount))
    {
        DestroyValueMask(mask, allocator);
        return nullptr;
    }
    return mask;
}

// Null is ignored. The record goes last because it holds the pointers through which the arrays are
// released.
void DestroyValueMask(ValueMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    memory::DeleteArray(allocator, mask->m_ScaleValues);
    memory::DeleteArray(allocator, mask->m_QuaternionValues);
    memory::DeleteArray(allocator, mask->m_PositionValues);
    memory::DeleteArray(allocator, mask->m_FloatValues);
    memory::DeleteArray(allocator, mask->m_IntValues);
    allocator.Deallocate(mask);
}

// The old flags do not enter the result, so the mask's earlier content does not matter.
void SetValueMask(ValueMask& mask, bool flag)
{
    Combine(mask, mask, [flag](bool, bool) { return flag; });
}

// Copies flags but not counts, so a source with more slots fills just those the destination has.
void CopyValueMask(ValueMask& destination, const ValueMask& source)
{
    Combine(destination, source, [](bool, bool other) { return other; });
}

// Can only clear flags: 1, 1, 0 combined with 1, 0, 1 leaves 1, 0, 0.
void AndValueMask(ValueMask& destination, const ValueMask& other)
{
    Combine(destination, other, [](bool mine, bool theirs) { return mine && theirs; });
}

// Can only set flags, so repeated calls gather the union of several masks: 1, 0, 0 with 0, 0, 1
// gives 1, 0, 1.
void OrValueMask(ValueMask& destination, const ValueMask& other)
{
    Combine(destination, other, [](bool mine, bool theirs) { return mine || theirs; });
}

// Works in place, and a second call restores the mask.
void InvertValueMask(ValueMask& mask)
{
    Combine(mask, mask, [](bool mine, bool) { return !mine; });
}
}
