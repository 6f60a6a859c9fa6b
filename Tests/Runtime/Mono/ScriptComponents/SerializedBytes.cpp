/*
 * Runs an object through the engine's binary write and read transfers against a temporary memory
 * buffer. The two append helpers build byte sequences by hand from integers and strings, for
 * feeding to the reader or comparing with the writer's result.
 */
#include "SerializedBytes.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"

std::vector<uint8_t> WriteObjectBytes(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter cacher(bytes);
    StreamedBinaryWrite transfer(kNoTransferOptions);
    transfer.GetCachedWriter().InitWrite(cacher);
    object.TransferWrite(transfer);
    // The writer is completed before the copy below, because a cached writer may still hold bytes
    // that have not reached the buffer.
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool ReadObjectBytes(Object& object, const std::vector<uint8_t>& source)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(source.data(), source.data() + source.size());
    MemoryCacheReader cacher(bytes);
    StreamedBinaryRead transfer(kNoTransferOptions);
    transfer.GetCachedReader().InitRead(cacher, 0, bytes.size());
    object.TransferRead(transfer);
    return transfer.GetCachedReader().End() == bytes.size();
}

void AppendInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
}

void AppendAlignedString(std::vector<uint8_t>& bytes, const std::string& text)
{
    AppendInt(bytes, static_cast<int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    // Padding is counted from the start of the whole vector, not of the string: "abcde" in an
    // empty vector gives 4 + 5 = 9 bytes, then three zeros up to 12.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}
