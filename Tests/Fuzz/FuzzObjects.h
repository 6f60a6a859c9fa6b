#pragma once

// What the fuzzers that read one object's stored form share: a new object as the loader makes
// one, and its binary read from and write to bytes in memory.
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/Streams/MemoryCacheReader.h"
#include "Runtime/Serialize/Streams/MemoryCacheWriter.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace FuzzObjects
{
template<class T>
T* New()
{
    return TAMSO_NEW_ALIGNED(T, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
}

inline void Read(Object& object, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader cacher(bytes);
    CachedReader reader;
    StreamedBinaryRead transfer(reader, kNoTransferOptions);
    transfer.InitRead(cacher, 0, bytes.size());
    object.TransferRead(transfer);
    transfer.End();
}

inline void Write(Object& object, dynamic_array<uint8_t>& bytes)
{
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}
// What the object holds reads back to the same bytes: its write, read into a new object of its
// class and written again, gives the same bytes (a trap otherwise).
template<class T>
void CheckWrittenFormReadsBack(T& object)
{
    dynamic_array<uint8_t> written(kMemTempAlloc);
    Write(object, written);
    T* const reread = New<T>();
    Read(*reread, written);
    dynamic_array<uint8_t> rewritten(kMemTempAlloc);
    Write(*reread, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        __builtin_trap();
    TAMSO_DELETE(reread, kMemBaseObject);
}
} // namespace FuzzObjects
