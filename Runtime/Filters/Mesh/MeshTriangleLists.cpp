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
    uint32_t lowestIndex = 0xFFFF;
    uint32_t highestIndex = 0;
    // The corners grow as x, y and z lanes, each lane as Min and Max of Vector3f would grow it; an
    // empty box to begin with.
    Simd::float4 lowest = Simd::Splat(Vector3f::infinityVec.x);
    Simd::float4 highest = Simd::Splat(-Vector3f::infinityVec.x);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t index = indices[i];
        if (index >= vertexCount)
        {
            ErrorStringWithID("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                              mesh.GetInstanceID());
            return false;
        }
        lowestIndex = std::min(lowestIndex, index);
        highestIndex = std::max(highestIndex, index);
        if (hasPositions)
        {
            const Simd::float4 position = Simd::Load3(positions[index].GetPtr());
            lowest = Simd::Min(lowest, position);
            highest = Simd::Max(highest, position);
        }
    }
    scan = ListScan();
    if (count == 0)
        return true;
    scan.firstVertex = lowestIndex;
    scan.vertexCount = highestIndex - lowestIndex + 1;
    if (hasPositions)
    {
        Vector3f low;
        Vector3f high;
        Simd::Store3(low.GetPtr(), lowest);
        Simd::Store3(high.GetPtr(), highest);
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
