#include <algorithm>
#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/SimdFloat4.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// What a taken list gives its submesh: the vertex range and the bounds.
struct ListScan
{
    uint32_t subMesh = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    AABB bounds = AABB::zero;
};

// What a pass over a list's indices finds: the lowest and highest index and the corners of the
// positions they name, grown as x, y and z lanes, each lane as Min and Max of Vector3f would grow
// it; an empty box to begin with.
struct IndexSweep
{
    uint32_t lowestIndex = 0xFFFF;
    uint32_t highestIndex = 0;
    Simd::float4 lowest = Simd::Splat(Vector3f::infinityVec.x);
    Simd::float4 highest = Simd::Splat(-Vector3f::infinityVec.x);
};

// False at the first index past the vertices. The loop is made once with the positions and once
// without, so that neither tests for them at every index.
template<bool kWithPositions>
bool SweepIndices(const uint16_t* indices, uint32_t count, uint32_t vertexCount, const StridedIterator<Vector3f>& positions,
                  IndexSweep& sweep)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t index = indices[i];
        if (index >= vertexCount)
            return false;
        sweep.lowestIndex = std::min(sweep.lowestIndex, index);
        sweep.highestIndex = std::max(sweep.highestIndex, index);
        if constexpr (kWithPositions)
        {
            const Simd::float4 position = Simd::Load3(positions[index].GetPtr());
            sweep.lowest = Simd::Min(sweep.lowest, position);
            sweep.highest = Simd::Max(sweep.highest, position);
        }
    }
    return true;
}

// The checks SetIndices makes of a 16-bit triangle list, with its messages. A list that passes
// also gets the vertex range and bounds RecalculateSubMeshVertexRange and RecalculateSubMeshBounds
// find for it, read in the same pass: the corners grow over the indices in the same order with the
// same operands, so they hold the same bits.
bool ScanTriangleList(const Mesh& mesh, const uint16_t* indices, uint32_t count, ListScan& scan)
{
    if (count % 3 != 0)
    {
        ErrorStringWithID("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          mesh.GetInstanceID());
        return false;
    }
    const uint32_t vertexCount = mesh.GetVertexCount();
    const bool hasPositions = mesh.GetVertexData().HasChannel(kShaderChannelVertex);
    const StridedIterator<Vector3f> positions = mesh.GetVertexBegin();
    IndexSweep sweep;
    const bool inRange = hasPositions ? SweepIndices<true>(indices, count, vertexCount, positions, sweep)
                                      : SweepIndices<false>(indices, count, vertexCount, positions, sweep);
    if (!inRange)
    {
        ErrorStringWithID("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                          mesh.GetInstanceID());
        return false;
    }
    scan = ListScan();
    if (count == 0)
        return true;
    scan.firstVertex = sweep.lowestIndex;
    scan.vertexCount = sweep.highestIndex - sweep.lowestIndex + 1;
    if (hasPositions)
    {
        Vector3f low;
        Vector3f high;
        Simd::Store3(low.GetPtr(), sweep.lowest);
        Simd::Store3(high.GetPtr(), sweep.highest);
        scan.bounds = AABB(MinMaxAABB(low, high));
    }
    return true;
}
}

void Mesh::SetTriangleLists16(const uint16_t* indices, const uint32_t* counts, uint32_t subMeshCount)
{
    ReleaseDeviceToken();
    // Room for the indices given and the ones kept, reserved once.
    size_t packedBytes = 0;
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
    {
        const uint32_t count = subMesh < subMeshCount ? counts[subMesh] : kKeepSubMeshIndices;
        packedBytes += 2 * static_cast<size_t>(count != kKeepSubMeshIndices ? count : m_SubMeshes[subMesh].indexCount);
    }
    dynamic_array<uint8_t> packed(kMemVertexData);
    packed.reserve(packedBytes);
    dynamic_array<ListScan> changed(kMemTempAlloc);
    changed.reserve(GetSubMeshCount());
    size_t read = 0;
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
    {
        SubMesh& range = m_SubMeshes[subMesh];
        const uint32_t count = subMesh < subMeshCount ? counts[subMesh] : kKeepSubMeshIndices;
        const uint16_t* const given = indices + read;
        if (count != kKeepSubMeshIndices)
            read += count;
        ListScan scan;
        const bool take = count != kKeepSubMeshIndices && ScanTriangleList(*this, given, count, scan);
        const uint16_t* const kept = GetSubMeshBuffer(subMesh);
        const uint8_t* const source = reinterpret_cast<const uint8_t*>(take ? given : kept);
        const size_t bytes = 2 * static_cast<size_t>(take ? count : (kept != nullptr ? range.indexCount : 0));
        const size_t firstByte = packed.size();
        packed.resize_uninitialized(firstByte + bytes);
        if (bytes != 0)
            std::memcpy(packed.data() + firstByte, source, bytes);
        if (take)
        {
            range.topology = kPrimitiveTriangles;
            scan.subMesh = subMesh;
            changed.push_back(scan);
        }
        range.firstByte = static_cast<uint32_t>(firstByte);
        range.indexCount = static_cast<uint32_t>(bytes / 2);
    }
    m_IndexBuffer.swap(packed);
    if (changed.empty())
        return;
    for (const ListScan& scan : changed)
    {
        SubMesh& range = m_SubMeshes[scan.subMesh];
        range.firstVertex = scan.firstVertex;
        range.vertexCount = scan.vertexCount;
        range.localAABB = scan.bounds;
    }
    NotifyBoundsChanged();
    SetChannelsDirty(0, true);
}
