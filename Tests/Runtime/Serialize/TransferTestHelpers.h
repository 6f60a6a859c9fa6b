/*
 * Runs a structure's own Transfer method against an in-memory buffer, so tests can compare exact
 * bytes or feed in handmade ones. The structure is transferred directly, without a name or an
 * enclosing field.
 */
#pragma once

#include <vector>

#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Binary write of one structure into a byte vector.
template<class T>
std::vector<uint8_t> WriteToBytes(T& data, TransferOptions options = kNoTransferOptions)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(options);
    transfer.GetCachedWriter().InitWrite(cacher);
    data.Transfer(transfer);
    // The writer is cached, so the bytes are complete only after this call; copying them earlier
    // could miss the tail.
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Binary read of one structure from bytes; returns the number of bytes consumed.
template<class T>
size_t ReadFromBytes(T& data, const std::vector<uint8_t>& source, TransferOptions options = kNoTransferOptions)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(source.data(), source.data() + source.size());
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead transfer(options);
    transfer.GetCachedReader().InitRead(cacher, 0, bytes.size());
    data.Transfer(transfer);
    return transfer.GetCachedReader().End();
}

inline void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    // Appends the value in the host's byte order, matching what a plain binary read expects.
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
}
