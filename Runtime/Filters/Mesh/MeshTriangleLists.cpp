#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/SimdFloat4.h"
#include "Runtime/Utilities/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The lowest and highest index of a list; 0xFFFF and 0 for an empty one.
struct IndexRange
{
    uint32_t lowest = 0xFFFF;
    uint32_t highest = 0;
};

IndexRange FindIndexRange(const uint16_t* indices, uint32_t count)
{
    IndexRange range;
    uint32_t i = 0;
#if defined(__SSE2__)
    // Eight indices at a time. SSE2 orders signed 16-bit lanes, so each index is compared with its
    // top bit flipped, which orders the unsigned values the same way.
    if (count >= 8)
    {
        const __m128i flip = _mm_set1_epi16(INT16_MIN);
        __m128i lowest = _mm_set1_epi16(INT16_MAX);
        __m128i highest = flip;
        for (; i + 8 <= count; i += 8)
        {
            const __m128i read = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), flip);
            lowest = _mm_min_epi16(lowest, read);
            highest = _mm_max_epi16(highest, read);
        }
        // The eight lanes folded into lane 0: halves, then quarters, then neighbours.
        lowest = _mm_min_epi16(lowest, _mm_shuffle_epi32(lowest, _MM_SHUFFLE(1, 0, 3, 2)));
        highest = _mm_max_epi16(highest, _mm_shuffle_epi32(highest, _MM_SHUFFLE(1, 0, 3, 2)));
        lowest = _mm_min_epi16(lowest, _mm_shuffle_epi32(lowest, _MM_SHUFFLE(2, 3, 0, 1)));
        highest = _mm_max_epi16(highest, _mm_shuffle_epi32(highest, _MM_SHUFFLE(2, 3, 0, 1)));
        lowest = _mm_min_epi16(lowest, _mm_shufflelo_epi16(lowest, _MM_SHUFFLE(2, 3, 0, 1)));
        highest = _mm_max_epi16(highest, _mm_shufflelo_epi16(highest, _MM_SHUFFLE(2, 3, 0, 1)));
        range.lowest = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_xor_si128(lowest, flip))) & 0xFFFFu;
        range.highest = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_xor_si128(highest, flip))) & 0xFFFFu;
    }
#endif
    for (; i < count; ++i)
    {
        range.lowest = std::min<uint32_t>(range.lowest, indices[i]);
        range.highest = std::max<uint32_t>(range.highest, indices[i]);
    }
    return range;
}

// The checks SetIndices makes of a 16-bit triangle list, with its messages. A list that passes
// also gets the vertex range and bounds RecalculateSubMeshVertexRange and RecalculateSubMeshBounds
// find for it. Every index is checked against the vertices first, through the highest one, so that
// the pass over the positions needs no test; the corners grow over the indices in the same order
// with the same operands as there, so they hold the same bits.
bool ScanTriangleList(const Mesh& mesh, const uint16_t* indices, uint32_t count, ListScan& scan)
{
    if (count % 3 != 0)
    {
        ErrorStringWithID("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          mesh.GetInstanceID());
        return false;
    }
    const uint32_t vertexCount = mesh.GetVertexCount();
    const IndexRange range = FindIndexRange(indices, count);
    if (count != 0 && range.highest >= vertexCount)
    {
        ErrorStringWithID("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                          mesh.GetInstanceID());
        return false;
    }
    scan = ListScan();
    if (count == 0)
        return true;
    scan.firstVertex = range.lowest;
    scan.vertexCount = range.highest - range.lowest + 1;
    if (!mesh.GetVertexData().HasChannel(kShaderChannelVertex))
        return true;
    // The corners grow as x, y and z lanes, each lane as Min and Max of Vector3f would grow it; an
    // empty box to begin with.
    const StridedIterator<Vector3f> positions = mesh.GetVertexBegin();
    Simd::float4 lowest = Simd::Splat(Vector3f::infinityVec.x);
    Simd::float4 highest = Simd::Splat(-Vector3f::infinityVec.x);
    for (uint32_t i = 0; i < count; ++i)
    {
        const Simd::float4 position = Simd::Load3(positions[indices[i]].GetPtr());
        lowest = Simd::Min(lowest, position);
        highest = Simd::Max(highest, position);
    }
    Vector3f low;
    Vector3f high;
    Simd::Store3(low.GetPtr(), lowest);
    Simd::Store3(high.GetPtr(), highest);
    scan.bounds = AABB(MinMaxAABB(low, high));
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
