// Navigation tile sets from arbitrary bytes (damaged headers, record sizes, references, counts,
// indices and trees), put through NavMeshFuzzing::ExerciseTileSet.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "NavMeshTileSetExercise.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint32_t> aligned((size + 3) / 4);
    if (size > 0)
        std::memcpy(aligned.data(), data, size);
    NavMeshFuzzing::ExerciseTileSet(reinterpret_cast<const uint8_t*>(aligned.data()), size);
    return 0;
}
