#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleListSpan.h"
#include "Runtime/Math/SimdBox.h"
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
#if defined(__SSE2__)
    // Eight indices at a time. SSE2 orders signed 16-bit lanes, so each index is compared with its
    // top bit flipped, which orders the unsigned values the same way.
    if (count >= 8)
    {
        const __m128i flip = _mm_set1_epi16(INT16_MIN);
        __m128i lowest = _mm_set1_epi16(INT16_MAX);
        __m128i highest = flip;
        const auto take = [&](const uint16_t* eight) {
            const __m128i read = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(eight)), flip);
            lowest = _mm_min_epi16(lowest, read);
            highest = _mm_max_epi16(highest, read);
        };
        for (uint32_t i = 0; i + 8 <= count; i += 8)
            take(indices + i);
        // The last eight cover the rest: an index seen twice leaves the lowest and highest as they are.
        if (count % 8 != 0)
            take(indices + count - 8);
        // The eight lanes folded into lane 0: halves, then quarters, then neighbours.
        lowest = _mm_min_epi16(lowest, _mm_shuffle_epi32(lowest, _MM_SHUFFLE(1, 0, 3, 2)));
        highest = _mm_max_epi16(highest, _mm_shuffle_epi32(highest, _MM_SHUFFLE(1, 0, 3, 2)));
        lowest = _mm_min_epi16(lowest, _mm_shuffle_epi32(lowest, _MM_SHUFFLE(2, 3, 0, 1)));
        highest = _mm_max_epi16(highest, _mm_shuffle_epi32(highest, _MM_SHUFFLE(2, 3, 0, 1)));
        lowest = _mm_min_epi16(lowest, _mm_shufflelo_epi16(lowest, _MM_SHUFFLE(2, 3, 0, 1)));
        highest = _mm_max_epi16(highest, _mm_shufflelo_epi16(highest, _MM_SHUFFLE(2, 3, 0, 1)));
        range.lowest = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_xor_si128(lowest, flip))) & 0xFFFFu;
        range.highest = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_xor_si128(highest, flip))) & 0xFFFFu;
        return range;
    }
#endif
    for (uint32_t i = 0; i < count; ++i)
    {
        range.lowest = std::min<uint32_t>(range.lowest, indices[i]);
        range.highest = std::max<uint32_t>(range.highest, indices[i]);
    }
    return range;
}

bool RefuseListLength(const Mesh& mesh, uint32_t count)
{
    if (count % 3 == 0)
        return false;
    ErrorStringWithID("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                      mesh.GetInstanceID());
    return true;
}

bool RefuseVertexReach(const Mesh& mesh, uint32_t count, uint32_t highest)
{
    if (count == 0 || highest < mesh.GetVertexCount())
        return false;
    ErrorStringWithID("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                      mesh.GetInstanceID());
    return true;
}

// The checks SetIndices makes of a 16-bit triangle list, with its messages. A list that passes
// also gets the vertex range and bounds RecalculateSubMeshVertexRange and RecalculateSubMeshBounds
// find for it. Every index is checked against the vertices first, through the highest one, so that
// the pass over the positions needs no test; the corners grow over the indices in the same order
// with the same operands as there, so they hold the same bits.
bool ScanTriangleList(const Mesh& mesh, const uint16_t* indices, uint32_t count, ListScan& scan)
{
    if (RefuseListLength(mesh, count))
        return false;
    const IndexRange range = FindIndexRange(indices, count);
    if (RefuseVertexReach(mesh, count, range.highest))
        return false;
    scan = ListScan();
    if (count == 0)
        return true;
    scan.firstVertex = range.lowest;
    scan.vertexCount = range.highest - range.lowest + 1;
    if (!mesh.GetVertexData().HasChannel(kShaderChannelVertex))
        return true;
    // Each position is read as four floats, which the vertex buffer's 16 spare bytes past its data
    // keep inside it.
    const StridedIterator<Vector3f> positions = mesh.GetVertexBegin();
    SimdBox box;
    // A triangle a step: the count is a multiple of 3, and the corners take its three positions in
    // turn, as one index a step would.
    const uint8_t* const base = positions.GetPointer();
    const size_t stride = static_cast<size_t>(positions.GetStride());
    for (const uint16_t* triangle = indices; triangle != indices + count; triangle += 3)
    {
        const Simd::float4 a = Simd::Load(reinterpret_cast<const float*>(base + triangle[0] * stride));
        const Simd::float4 b = Simd::Load(reinterpret_cast<const float*>(base + triangle[1] * stride));
        const Simd::float4 c = Simd::Load(reinterpret_cast<const float*>(base + triangle[2] * stride));
        box.Take(a);
        box.Take(b);
        box.Take(c);
    }
    scan.bounds = box.Bounds();
    return true;
}

// The same checks and results for a list that draws exactly the vertices of its span, from the
// span: its positions are read in order, each once, instead of through the indices.
bool ScanSpannedTriangleList(const Mesh& mesh, uint32_t count, const TriangleListSpan& span, ListScan& scan)
{
    if (RefuseListLength(mesh, count))
        return false;
    const uint32_t highest = span.firstVertex + span.vertexCount - 1;
    if (RefuseVertexReach(mesh, count, highest))
        return false;
    scan = ListScan();
    scan.firstVertex = span.firstVertex;
    scan.vertexCount = span.vertexCount;
    if (!mesh.GetVertexData().HasChannel(kShaderChannelVertex))
        return true;
    if (span.hasBounds)
    {
        scan.bounds = span.bounds;
        return true;
    }
    // Read as four floats each, like the scan through the indices.
    const StridedIterator<Vector3f> positions = mesh.GetVertexBegin();
    const size_t stride = static_cast<size_t>(positions.GetStride());
    scan.bounds = BoxOfPositions(positions.GetPointer() + span.firstVertex * stride, stride, span.vertexCount).Bounds();
    return true;
}
}

TriangleListSpan FindDenseSpan(const uint16_t* indices, size_t count)
{
    if (count == 0)
        return {};
    const IndexRange range = FindIndexRange(indices, static_cast<uint32_t>(count));
    const uint32_t width = range.highest - range.lowest + 1;
    if (width > count)
        return {};
    // One bit a vertex of the range, each set by the indices that draw it.
    dynamic_array<uint64_t> drawn(kMemTempAlloc);
    drawn.resize_initialized((width + 63) / 64, 0);
    for (size_t i = 0; i < count; ++i)
    {
        const uint32_t offset = indices[i] - range.lowest;
        drawn[offset / 64] |= uint64_t{1} << (offset % 64);
    }
    uint32_t drawnCount = 0;
    for (const uint64_t word : drawn)
        drawnCount += static_cast<uint32_t>(std::popcount(word));
    if (drawnCount != width)
        return {};
    TriangleListSpan span;
    span.firstVertex = range.lowest;
    span.vertexCount = width;
    return span;
}

void Mesh::SetTriangleLists16(dynamic_array<uint8_t> indices, const uint32_t* counts, uint32_t subMeshCount,
                              const TriangleListSpan* spans)
{
    ReleaseDeviceToken();
    const uint16_t* const run = reinterpret_cast<const uint16_t*>(indices.data());
    // Room for the indices given and the ones kept.
    const auto packedBytes = [&] {
        size_t bytes = 0;
        for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        {
            const uint32_t count = subMesh < subMeshCount ? counts[subMesh] : kKeepSubMeshIndices;
            bytes += 2 * static_cast<size_t>(count != kKeepSubMeshIndices ? count : m_SubMeshes[subMesh].indexCount);
        }
        return bytes;
    };
    // The new buffer, made only once a list is kept: until then the lists taken lie in the run
    // given as they will lie in the buffer, and are copied as one block when the next list does
    // not follow them.
    dynamic_array<uint8_t> packed(kMemVertexData);
    bool packing = false;
    const uint8_t* runSource = nullptr;
    size_t runStart = 0;
    bool anyTaken = false;
    size_t read = 0;
    size_t written = 0;
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
    {
        SubMesh& range = m_SubMeshes[subMesh];
        const uint32_t count = subMesh < subMeshCount ? counts[subMesh] : kKeepSubMeshIndices;
        const uint16_t* const given = run + read;
        if (count != kKeepSubMeshIndices)
            read += count;
        ListScan scan;
        const bool spanned = count != kKeepSubMeshIndices && count != 0 && spans != nullptr && spans[subMesh].IsKnown();
        const bool take = count != kKeepSubMeshIndices && (spanned ? ScanSpannedTriangleList(*this, count, spans[subMesh], scan)
                                                                   : ScanTriangleList(*this, given, count, scan));
        const size_t firstByte = written;
        if (take)
        {
            if (runSource == nullptr)
            {
                runSource = reinterpret_cast<const uint8_t*>(given);
                runStart = firstByte;
            }
            written += 2 * static_cast<size_t>(count);
            range.topology = kPrimitiveTriangles;
            range.firstVertex = scan.firstVertex;
            range.vertexCount = scan.vertexCount;
            range.localAABB = scan.bounds;
            anyTaken = true;
        }
        else
        {
            if (!packing)
            {
                packing = true;
                packed.reserve(packedBytes());
            }
            // The lists taken before this one, then its kept indices.
            packed.resize_uninitialized(written);
            if (runSource != nullptr && firstByte != runStart)
                std::memcpy(packed.data() + runStart, runSource, firstByte - runStart);
            runSource = nullptr;
            const uint16_t* const kept = GetSubMeshBuffer(subMesh);
            const size_t bytes = kept != nullptr ? 2 * static_cast<size_t>(range.indexCount) : 0;
            packed.resize_uninitialized(firstByte + bytes);
            if (bytes != 0)
                std::memcpy(packed.data() + firstByte, kept, bytes);
            written += bytes;
        }
        range.firstByte = static_cast<uint32_t>(firstByte);
        range.indexCount = static_cast<uint32_t>((written - firstByte) / 2);
    }
    if (packing)
    {
        packed.resize_uninitialized(written);
        if (runSource != nullptr && written != runStart)
            std::memcpy(packed.data() + runStart, runSource, written - runStart);
        m_IndexBuffer.swap(packed);
    }
    else
    {
        // Every list taken, one after another from the run's start.
        indices.resize_uninitialized(written);
        m_IndexBuffer.swap(indices);
    }
    if (!anyTaken)
        return;
    NotifyBoundsChanged();
    SetChannelsDirty(0, true);
}
