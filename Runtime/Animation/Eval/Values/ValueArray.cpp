/*
 * Allocates, frees and copies the typed value arrays. Creation counts the constant's entries by
 * kind, sizes one array per kind and fills in the defaults. The copies then work either kind by
 * kind on whole arrays, or entry by entry through the constants, which translate an entry number
 * into a slot. The entry path checks type and slot range and the plain copy stops at the smaller
 * count, while the masked copy relies on source, mask and destination sharing one layout.
 */
#include "Runtime/Animation/Eval/Values/ValueArray.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Memory/Blob.h"
#include "Runtime/Animation/Eval/Values/ValueMask.h"

namespace velmoro
{
using math::float4;

namespace
{
// The smaller count bounds the copy: with 5 source and 3 destination slots the first 3 are
// written, and with 3 and 5 the last 2 destination slots keep their values. The const on the
// target covers the offset pointer, not the elements behind it.
template<class T>
void CopyPrefix(const OffsetPtr<T>& from, uint32_t fromCount, const OffsetPtr<T>& to, uint32_t toCount)
{
    std::copy_n(from.Get(), std::min(fromCount, toCount), to.Get());
}

// Slots whose flag is clear keep the destination's value. The one count applies to all three
// arrays, so source and flags must hold at least that many elements.
template<class T>
void CopyWhereSet(const OffsetPtr<T>& from, const OffsetPtr<T>& to, const OffsetPtr<bool>& set, uint32_t count)
{
    const T* const source = from.Get();
    T* const destination = to.Get();
    const bool* const flags = set.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (flags[i])
            destination[i] = source[i];
    }
}

// Each index is tested against its own array's count before either array is touched, so a count of
// 0 rejects every index.
template<class T>
void CopyOne(const OffsetPtr<T>& from, uint32_t fromCount, uint32_t fromIndex, const OffsetPtr<T>& to, uint32_t toCount,
             uint32_t toIndex)
{
    if (fromIndex < fromCount && toIndex < toCount)
        to[toIndex] = from[fromIndex];
}

// The destination slot of one entry takes the source slot of another entry of the same type;
// slots outside their arrays (a constant whose indices do not match its arrays) are skipped.
void CopySlot(const ValueConstant& from, const ValueArray& source, const ValueConstant& to, ValueArray& destination)
{
    // Equal types are required, not just equal kinds: a Bool entry does not copy into a Trigger
    // entry although both live in m_BoolValues.
    if (from.m_Type != to.m_Type)
        return;
    const uint32_t i = from.m_Index, j = to.m_Index;
    switch (KindOfValueType(from.m_Type))
    {
    case ValueKind::Bool:
        CopyOne(source.m_BoolValues, source.m_BoolCount, i, destination.m_BoolValues, destination.m_BoolCount, j);
        break;
    case ValueKind::Int:
        CopyOne(source.m_IntValues, source.m_IntCount, i, destination.m_IntValues, destination.m_IntCount, j);
        break;
    case ValueKind::Float:
        CopyOne(source.m_FloatValues, source.m_FloatCount, i, destination.m_FloatValues, destination.m_FloatCount, j);
        break;
    case ValueKind::Position:
        CopyOne(source.m_PositionValues, source.m_PositionCount, i, destination.m_PositionValues, destination.m_PositionCount, j);
        break;
    case ValueKind::Quaternion:
        CopyOne(source.m_QuaternionValues, source.m_QuaternionCount, i, destination.m_QuaternionValues,
                destination.m_QuaternionCount, j);
        break;
    case ValueKind::Scale:
        CopyOne(source.m_ScaleValues, source.m_ScaleCount, i, destination.m_ScaleValues, destination.m_ScaleCount, j);
        break;
    case ValueKind::None:
        break;
    }
}
}

// Returns null when the record or one of the arrays cannot be allocated. Otherwise the caller owns
// the result and releases it with DestroyValueArray and the same allocator.
ValueArray* CreateValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArray* const values = memory::NewRecord<ValueArray>(allocator);
    if (values == nullptr)
        return nullptr;
    // Entries of types Float, Trigger, Bool, Float give a boolean count of 2 and a float count of
    // 2, and the other arrays get a count of 0.
    const ValueCounts counts = CountValues(constant);
    values->m_BoolCount = counts.m_Bool;
    values->m_IntCount = counts.m_Int;
    values->m_FloatCount = counts.m_Float;
    values->m_PositionCount = counts.m_Position;
    values->m_QuaternionCount = counts.m_Quaternion;
    values->m_ScaleCount = counts.m_Scale;
    values->m_BoolValues.Set(memory::NewArray<bool>(allocator, values->m_BoolCount, 1));
    values->m_IntValues.Set(memory::NewArray<int32_t>(allocator, values->m_IntCount, 4));
    values->m_FloatValues.Set(memory::NewArray<float>(allocator, values->m_FloatCount, 4));
    values->m_PositionValues.Set(memory::NewArray<float4>(allocator, values->m_PositionCount, 16));
    values->m_QuaternionValues.Set(memory::NewArray<float4>(allocator, values->m_QuaternionCount, 16));
    values->m_ScaleValues.Set(memory::NewArray<float4>(allocator, values->m_ScaleCount, 16));
    // Tested together after all six requests, so one cleanup path covers a failure in any of them.
    if (!memory::HasArray(values->m_BoolValues, values->m_BoolCount) || !memory::HasArray(values->m_IntValues, values->m_IntCount) ||
        !memory::HasArray(values->m_FloatValues, values->m_FloatCount) ||
        !memory::HasArray(values->m_PositionValues, values->m_PositionCount) ||
        !memory::HasArray(values->m_QuaternionValues, values->m_QuaternionCount) ||
        !memory::HasArray(values->m_ScaleValues, values->m_ScaleCount))
    {
        DestroyValueArray(values, allocator);
        return nullptr;
    }
    // Only these two kinds have a default other than zero, so they are filled explicitly.
    std::fill_n(values->m_QuaternionValues.Get(), values->m_QuaternionCount, math::quatIdentity());
    std::fill_n(values->m_ScaleValues.Get(), values->m_ScaleCount, float4(1.0f));
    return values;
}

// The offset pointers to the arrays live inside the record, so the record has to be freed last.
// Null is accepted.
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    memory::DeleteArray(allocator, values->m_ScaleValues);
    memory::DeleteArray(allocator, values->m_QuaternionValues);
    memory::DeleteArray(allocator, values->m_PositionValues);
    memory::DeleteArray(allocator, values->m_FloatValues);
    memory::DeleteArray(allocator, values->m_IntValues);
    memory::DeleteArray(allocator, values->m_BoolValues);
    allocator.Deallocate(values);
}

// Goes by slot number and never consults a constant, so the result is meaningful only where both
// arrays number their slots alike.
void CopyValueArray(const ValueArray& source, ValueArray& destination)
{
    CopyPrefix(source.m_BoolValues, source.m_BoolCount, destination.m_BoolValues, destination.m_BoolCount);
    CopyPrefix(source.m_IntValues, source.m_IntCount, destination.m_IntValues, destination.m_IntCount);
    CopyPrefix(source.m_FloatValues, source.m_FloatCount, destination.m_FloatValues, destination.m_FloatCount);
    CopyPrefix(source.m_PositionValues, source.m_PositionCount, destination.m_PositionValues, destination.m_PositionCount);
    CopyPrefix(source.m_QuaternionValues, source.m_QuaternionCount, destination.m_QuaternionValues,
               destination.m_QuaternionCount);
    CopyPrefix(source.m_ScaleValues, source.m_ScaleCount, destination.m_ScaleValues, destination.m_ScaleCount);
}

// The map needs one element per destination entry and holds source entry numbers, not slots. With
// map {2, -1}, destination entry 0 takes the value of source entry 2 and entry 1 keeps its own.
// Elements other than -1 index the source constant directly, so they must be below its m_Count.
void CopyValuesByMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                     const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
    {
        if (map[i] != -1)
            CopySlot(sourceConstant.m_ValueArray[map[i]], source, destinationConstant.m_ValueArray[i], destination);
    }
}

// Here the map needs one element per source entry. When two source entries of the right type name
// the same destination entry, the later one wins, because the entries run in ascending order.
void CopyValuesByMapFromSource(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                               const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
    {
        if (map[i] != -1)
            CopySlot(sourceConstant.m_ValueArray[i], source, destinationConstant.m_ValueArray[map[i]], destination);
    }
}

// The destination's counts bound every loop, so source and mask must have at least as many slots
// of each kind.
void CopyValuesMasked(const ValueArray& source, ValueArray& destination, const ValueMask& mask)
{
    CopyWhereSet(source.m_PositionValues, destination.m_PositionValues, mask.m_PositionValues, destination.m_PositionCount);
    CopyWhereSet(source.m_QuaternionValues, destination.m_QuaternionValues, mask.m_QuaternionValues,
                 destination.m_QuaternionCount);
    CopyWhereSet(source.m_ScaleValues, destination.m_ScaleValues, mask.m_ScaleValues, destination.m_ScaleCount);
    CopyWhereSet(source.m_FloatValues, destination.m_FloatValues, mask.m_FloatValues, destination.m_FloatCount);
    CopyWhereSet(source.m_IntValues, destination.m_IntValues, mask.m_IntValues, destination.m_IntCount);
}
}
