// The network kit's readers of received bytes on arbitrary input: join messages, call headers,
// typed reads, the string decoder and the state serializer's delta reads.
#include <cstddef>
#include <cstdint>

#include "NetKitPacketExercise.h"
#include "Runtime/Allocator/MemoryManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetKitPacketFuzzing::Exercise(data, size);
    return 0;
}
