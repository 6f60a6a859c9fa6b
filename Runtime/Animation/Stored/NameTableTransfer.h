#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/EngineString.h"

// The stored form of a table from name IDs to strings (a controller's or an avatar's "m_TOS"):
// the entry count, then per entry in key order the key, the string and an alignment step. Of
// two stored entries with one key the first stays; a stream that ends early leaves the table
// empty.
template<class NameTable, class TransferFunction>
void TransferNameTable(NameTable& table, TransferFunction& transfer)
{
    // The fewest stream bytes of an entry: the key and an empty string.
    constexpr uint64_t kNameEntryBytes = 8;
    if constexpr (std::is_same_v<TransferFunction, ::GenerateTypeTree>)
    {
        int32_t size = 0;
        std::pair<uint32_t, EngineString> entry;
        transfer.BeginTransfer("m_TOS", "map", &table, kNoTransferFlags);
        transfer.BeginArrayTransfer("Array", "Array", &size, kNoTransferFlags);
        transfer.BeginTransfer("data", "pair", &entry, kNoTransferFlags);
        transfer.Transfer(entry.first, "first");
        transfer.Transfer(entry.second, "second");
        transfer.Align();
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (TransferFunction::IsReading())
    {
        table.clear();
        int32_t count = 0;
        transfer.Transfer(count, "size");
        if (count <= 0 || !transfer.CheckBytesLeft(uint64_t(count) * kNameEntryBytes))
            return;
        for (int32_t i = 0; i < count && !transfer.IsOutOfBounds(); ++i)
        {
            std::pair<uint32_t, EngineString> entry;
            transfer.Transfer(entry.first, "first");
            transfer.Transfer(entry.second, "second");
            transfer.Align();
            table.insert(std::move(entry));
        }
        if (transfer.IsOutOfBounds())
            table.clear();
    }
    else
    {
        int32_t count = static_cast<int32_t>(table.size());
        transfer.Transfer(count, "size");
        for (auto& entry : table)
        {
            uint32_t key = entry.first;
            transfer.Transfer(key, "first");
            transfer.Transfer(entry.second, "second");
            transfer.Align();
        }
    }
}
