// Navigation tile sets from arbitrary bytes (damaged headers, record sizes, references, counts,
// indices and trees): loading must refuse what it cannot hold, and whatever it took must serve
// nearest-polygon searches on every tile, the restoring of every slot and a run-time connection.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/NavMesh/Core/TiledNavMesh.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
int Silent(int, const char*, va_list)
{
    return 0;
}

void SearchEveryTile(const TiledNavMesh& mesh)
{
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const NavMeshTile* tile = mesh.GetTile(i);
        if (tile->header == nullptr)
            continue;
        const NavMeshTileHeader& h = *tile->header;
        const float center[3] = {(h.bmin[0] + h.bmax[0]) * 0.5f, (h.bmin[1] + h.bmax[1]) * 0.5f, (h.bmin[2] + h.bmax[2]) * 0.5f};
        const float extents[3] = {(h.bmax[0] - h.bmin[0]) * 0.5f, (h.bmax[1] - h.bmin[1]) * 0.5f + 1.0f,
                                  (h.bmax[2] - h.bmin[2]) * 0.5f};
        float nearest[3];
        mesh.FindNearestPolyInTile(tile, center, extents, nearest);
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SetLogConsoleHook(&Silent);
    RunInitializeCallbacks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The mesh reads from 4-byte aligned copies, as it does from asset data.
    std::vector<uint32_t> aligned((size + 3) / 4);
    if (size > 0)
        std::memcpy(aligned.data(), data, size);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(aligned.data());

    TiledNavMesh mesh;
    mesh.LoadTileSet(bytes, size);
    SearchEveryTile(mesh);
    for (int slot = 0; slot < mesh.GetMaxTiles(); ++slot)
        mesh.RestoreTileFromSet(bytes, size, slot);
    SearchEveryTile(mesh);
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const NavMeshTile* tile = mesh.GetTile(i);
        if (tile->header == nullptr)
            continue;
        const NavMeshTileHeader& h = *tile->header;
        const float start[3] = {(h.bmin[0] + h.bmax[0]) * 0.5f, h.bmin[1], (h.bmin[2] + h.bmax[2]) * 0.5f};
        const float end[3] = {h.bmax[0] + 0.5f, h.bmin[1], start[2]};
        const PolyRef ref = mesh.AddOffMeshLink(start, end, 1, 1, 0);
        if (ref != 0)
        {
            float a[3], b[3];
            mesh.GetOffMeshConnectionPolyEndPoints(0, ref, a, b);
            mesh.RemoveTile(mesh.GetTileRef(tile), nullptr, nullptr);
            mesh.RemoveOffMeshLink(ref);
        }
        break;
    }
    return 0;
}
