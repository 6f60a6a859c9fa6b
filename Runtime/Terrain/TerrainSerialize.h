#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/Transfer/SerializeTraits.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"

// What the terrain asset's records share: their containers and their transfer helpers.

// Every array of the terrain asset is charged to the terrain label.
template<class T>
using TerrainVector = std::vector<T, stl_allocator<T, kMemTerrain>>;

// The traits of a terrain record: its fewest stream bytes, and whether the reference walk must
// visit it.
template<class T, size_t MinimumSize, bool MightContainPPtr>
struct TerrainRecordSerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = MightContainPPtr;
    static constexpr size_t kMinimumSize = MinimumSize;

    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

// An array whose element node carries meta flags (a vector of compact vectors), optionally
// followed by alignment inside the array's own node, so that the type tree marks its "Array"
// node. The binary transfers read and write the same bytes as a plain array then alignment.
template<class TransferFunction, class Container>
void TransferTerrainArray(TransferFunction& transfer, Container& data, const char* name,
                          TransferMetaFlags elementFlags, bool alignAfter)
{
    if constexpr (std::is_same_v<TransferFunction, GenerateTypeTree>)
    {
        transfer.BeginTransfer(name, "vector", &data, kNoTransferFlags);
        int32_t size = 0;
        typename Container::value_type element{};
        transfer.BeginArrayTransfer("Array", "Array", &size, kNoTransferFlags);
        transfer.Transfer(element, "data", elementFlags);
        transfer.EndArrayTransfer();
        if (alignAfter)
            transfer.Align();
        transfer.EndTransfer();
    }
    else
    {
        transfer.Transfer(data, name);
        if (alignAfter)
            transfer.Align();
    }
}
