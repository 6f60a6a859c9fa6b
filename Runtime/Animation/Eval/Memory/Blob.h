#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Runtime/Animation/Eval/Memory/Allocator.h"
#include "Runtime/Serialize/Transfer/OffsetPtr.h"

// The records of the library refer to one another through self-relative OffsetPtr references,
// so that a constant stays valid when its block is copied or moved as a whole. An array member
// is a count and a reference to the first element:
//
//     uint32_t m_NodeCount;       // 0: the reference is null and nothing is allocated
//     OffsetPtr<Node> m_NodeArray;
//
// Every record type has CreateXxx (its arguments, then the allocator) and DestroyXxx (the
// record, then the allocator; null does nothing). Creation allocates the record, writes its
// defaults and allocates its arrays; it returns null when the allocator has no memory, after
// giving back what it took. Destruction destroys owned sub-records, then hands every array
// and the record itself to Deallocate. A record is destroyed with the allocator it was made
// from and owns no memory outside it.
namespace velmoro::memory
{
// A record at its defaults, or null when the allocator has no memory.
template<class T>
T* NewRecord(Allocator& allocator, size_t alignment = alignof(T))
{
    static_assert(std::is_trivially_destructible_v<T>, "records are released without destructors");
    void* const memory = allocator.Allocate(sizeof(T), alignment);
    return memory == nullptr ? nullptr : new (memory) T();
}

// An array of `count` elements at their defaults; null for a count of 0 (nothing is allocated)
// and when the allocator has no memory.
template<class T>
T* NewArray(Allocator& allocator, uint32_t count, size_t alignment = alignof(T))
{
    static_assert(std::is_trivially_destructible_v<T>, "records are released without destructors");
    if (count == 0)
        return nullptr;
    void* const memory = allocator.Allocate(sizeof(T) * count, alignment);
    if (memory == nullptr)
        return nullptr;
    T* const elements = static_cast<T*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}

// A record at its defaults holding one array of `count` default elements: the record's
// `countMember` is the count and `arrayMember` refers to the elements. Null, with nothing
// kept, when the allocator has no memory.
template<class T, class E>
T* NewRecordWithArray(Allocator& allocator, uint32_t T::*countMember, OffsetPtr<E> T::*arrayMember, uint32_t count,
                      size_t alignment = alignof(T))
{
    T* const record = NewRecord<T>(allocator, alignment);
    if (record == nullptr)
        return nullptr;
    E* const elements = NewArray<E>(allocator, count);
    if (elements == nullptr && count != 0)
    {
        allocator.Deallocate(record);
        return nullptr;
    }
    record->*countMember = count;
    (record->*arrayMember).Set(elements);
    return record;
}

// The same for an array of references, element i set to targets[i] (all null when `targets`
// is null).
template<class T, class E>
T* NewRecordWithReferences(Allocator& allocator, uint32_t T::*countMember, OffsetPtr<OffsetPtr<E>> T::*arrayMember,
                           E* const* targets, uint32_t count)
{
    T* const record = NewRecordWithArray(allocator, countMember, arrayMember, count);
    if (record != nullptr && targets != nullptr)
    {
        for (uint32_t i = 0; i < count; ++i)
            (record->*arrayMember)[i].Set(targets[i]);
    }
    return record;
}

// Gives an array back; a null (empty) array is not handed to the allocator.
template<class T>
void DeleteArray(Allocator& allocator, const OffsetPtr<T>& array)
{
    if (!array.IsNull())
        allocator.Deallocate(array.Get());
}

// An array of `count` references, element i set to targets[i] (every element null when
// `targets` is null); null for a count of 0 and when the allocator has no memory.
template<class T>
OffsetPtr<T>* NewReferenceArray(Allocator& allocator, T* const* targets, uint32_t count)
{
    OffsetPtr<T>* const references = NewArray<OffsetPtr<T>>(allocator, count);
    if (references != nullptr && targets != nullptr)
    {
        for (uint32_t i = 0; i < count; ++i)
            references[i].Set(targets[i]);
    }
    return references;
}

// Destroys the target of every reference of an array with `destroy` (target, allocator), then
// gives the array back.
template<class T, class Destroy>
void DeleteReferenceArray(Allocator& allocator, const OffsetPtr<OffsetPtr<T>>& array, uint32_t count, Destroy destroy)
{
    if (array.IsNull())
        return;
    for (uint32_t i = 0; i < count; ++i)
        destroy(array[i].Get(), allocator);
    allocator.Deallocate(array.Get());
}

// Whether an array of `count` elements was had: the reference is set, or nothing was asked for.
template<class T>
bool HasArray(const OffsetPtr<T>& array, uint32_t count)
{
    return count == 0 || !array.IsNull();
}
}
