/*
 * Builds, clones, counts and searches the entry lists that describe typed values. Creation from a
 * list of types numbers the entries separately for each kind, and counting uses the same mapping
 * from type to kind, so the indices handed out fit exactly into arrays sized from those counts. A
 * change to that mapping therefore changes numbering and array sizes together.
 */
#include "Runtime/Animation/Eval/Values/ValueArrayConstant.h"

#include <algorithm>

#include "Runtime/Animation/Eval/Memory/Blob.h"

namespace velmoro
{
namespace
{
// Yields either a record with its entry array or null; when the entries cannot be allocated, the
// record is released again. Filling in the entries is left to the caller.
ValueArrayConstant* NewValueArrayConstant(uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* const constant = memory::NewRecord<ValueArrayConstant>(allocator);
    if (constant == nullptr)
        return nullptr;
    constant->m_Count = count;
    constant->m_ValueArray.Set(memory::NewArray<ValueConstant>(allocator, count));
    if (!memory::HasArray(constant->m_ValueArray, count))
    {
        DestroyValueArrayConstant(constant, allocator);
        return nullptr;
    }
    return constant;
}
}

ValueKind KindOfValueType(ValueType type)
{
    switch (type)
    {
    case ValueType::Float:
        return ValueKind::Float;
    case ValueType::Int:
        return ValueKind::Int;
    case ValueType::Bool:
    case ValueType::Trigger:
        return ValueKind::Bool;
    case ValueType::Position:
        return ValueKind::Position;
    case ValueType::Quaternion:
        return ValueKind::Quaternion;
    case ValueType::Scale:
        return ValueKind::Scale;
    default:
        return ValueKind::None;
    }
}

// Counts entries, not distinct slots: two entries with the same type and the same m_Index count as
// 2.
ValueCounts CountValues(const ValueArrayConstant& constant)
{
    ValueCounts counts;
    const ValueConstant* const entries = constant.m_ValueArray.Get();
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        switch (KindOfValueType(entries[i].m_Type))
        {
        case ValueKind::Bool:
            ++counts.m_Bool;
            break;
        case ValueKind::Int:
            ++counts.m_Int;
            break;
        case ValueKind::Float:
            ++counts.m_Float;
            break;
        case ValueKind::Position:
            ++counts.m_Position;
            break;
        case ValueKind::Quaternion:
            ++counts.m_Quaternion;
            break;
        case ValueKind::Scale:
            ++counts.m_Scale;
            break;
        case ValueKind::None:
            break;
        }
    }
    return counts;
}

ValueArrayConstant* CreateValueArrayConstant(const ValueType* types, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* const constant = NewValueArrayConstant(count, allocator);
    if (constant == nullptr)
        return nullptr;
    // One running counter per kind, sized by Scale because it is the last enumerator. Types Float,
    // Bool, Float, Trigger receive the indices 0, 0, 1, 1. None has a counter as well, so entries
    // without a slot need no special case.
    uint32_t next[static_cast<int>(ValueKind::Scale) + 1] = {};
    ValueConstant* const entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        entries[i].m_Type = types[i];
        entries[i].m_Index = next[static_cast<int>(KindOfValueType(types[i]))]++;
    }
    return constant;
}

// With a single type the entry number and the number within its kind are the same, so no counters
// are needed.
ValueArrayConstant* CreateValueArrayConstant(ValueType type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* const constant = NewValueArrayConstant(count, allocator);
    if (constant == nullptr)
        return nullptr;
    ValueConstant* const entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
    return constant;
}

// The count must not exceed the source's m_Count. Each m_Index is carried over unchanged, so a
// shorter clone keeps the slot numbers of the entries it retains. Null when allocation fails.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* const constant = NewValueArrayConstant(count, allocator);
    if (constant != nullptr)
        std::copy_n(source.m_ValueArray.Get(), count, constant->m_ValueArray.Get());
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    memory::DeleteArray(allocator, constant->m_ValueArray);
    allocator.Deallocate(constant);
}

// Searches linearly, so a duplicate ID resolves to its lowest position. The result is an entry
// number; the slot in the typed array is that entry's m_Index.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    const ValueConstant* const entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        if (entries[i].m_ID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}
}
