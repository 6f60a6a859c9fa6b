// Binary read of a terrain asset from arbitrary bytes (damaged counts, sizes, levels and patch
// tables): it must never crash or read outside what it holds, and whatever it kept must serve
// every operation that reads the heightmap and the trees, and write a form that reads back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Fuzz/FuzzObjects.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
void Exercise(TerrainData& terrainData)
{
    Heightmap& heightmap = terrainData.GetHeightmap();
    const int width = heightmap.GetWidth();
    const int length = heightmap.GetLength();
    for (const float u : {-1.0f, 0.0f, 0.37f, 1.0f, 2.0f})
    {
        heightmap.GetInterpolatedHeight(u, 1.0f - u);
        heightmap.GetSteepness(u, u);
    }
    heightmap.GetNormal(width, -1);
    for (int level = 0; level <= heightmap.GetLevels(); ++level)
    {
        const int count = 1 << (heightmap.GetLevels() - level);
        for (int p = 0; p < count; ++p)
        {
            heightmap.GetPatchError(p, count - 1 - p, level);
            heightmap.GetPatchBounds(count - 1 - p, p, level);
        }
    }
    if (heightmap.ContainsRectangle(width / 3, length / 2, 2, 2))
    {
        const float values[4] = {0.25f, 1.5f, -1.0f, 0.5f};
        heightmap.SetHeights(width / 3, length / 2, 2, 2, values, true);
        dynamic_array<int> patches(kMemTempAlloc);
        heightmap.ApplyDeferredErrors(patches);
    }
    TreeDatabase& trees = terrainData.GetTreeDatabase();
    trees.RecalculateTreePositions();
    for (const TreeInstance& instance : trees.GetInstances())
        trees.FindPrototype(instance.index);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    TerrainData* const terrainData = FuzzObjects::New<TerrainData>();
    FuzzObjects::Read(*terrainData, bytes);
    dynamic_array<uint8_t> written(kMemTempAlloc);
    FuzzObjects::Write(*terrainData, written);
    Exercise(*terrainData);

    // The stored form reads back to the same bytes.
    TerrainData* const reread = FuzzObjects::New<TerrainData>();
    FuzzObjects::Read(*reread, written);
    dynamic_array<uint8_t> rewritten(kMemTempAlloc);
    FuzzObjects::Write(*reread, rewritten);
    if (rewritten.size() != written.size() || std::memcmp(rewritten.data(), written.data(), written.size()) != 0)
        __builtin_trap();

    TAMSO_DELETE(reread, kMemBaseObject);
    TAMSO_DELETE(terrainData, kMemBaseObject);
    return 0;
}
