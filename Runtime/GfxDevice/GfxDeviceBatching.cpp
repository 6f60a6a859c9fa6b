/*
 * Joins several meshes or sprites into one draw call, along two separate paths that keep their
 * state in m_BatchState between calls. The static path gathers 16-bit indices in a block owned by
 * the device and draws them against a vertex buffer the caller already has. The dynamic path
 * writes transformed vertices and rebased indices into a chunk of the dynamic vertex buffer, then
 * draws that chunk. Both need the order begin, adds, end. An add that fails its checks is skipped
 * before it changes the run, so the rest of the batch still draws.
 */
#include <algorithm>

#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/HostTicks.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const uint32_t kMaxBatchVertices = 65536;  // rebased indices are 16-bit

// Quads get the expanded mode because DynamicBatchMesh writes each of them as two triangles.
DynamicChunkMode ChunkModeOfTopology(GfxPrimitiveType topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip: return kDrawIndexedTriangleStrip;
    case kPrimitiveQuads: return kDrawIndexedExpandedQuads;
    case kPrimitiveLines: return kDrawIndexedLines;
    case kPrimitivePoints: return kDrawIndexedPoints;
    default: return kDrawIndexedTriangles;
    }
}

// The offset is in bytes and must be even, as an index takes two. Offset 12 with 6 indices starts
// at index 6 and needs a buffer of at least 12. The sum is 64-bit so that a large count cannot
// wrap past the test.
bool IndexRangeInside(const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount)
{
    return indices.indices != nullptr && firstIndexByte % 2 == 0 &&
           uint64_t(firstIndexByte / 2) + indexCount <= uint64_t(indices.count);
}

bool IndicesAddressRange(const uint16_t* indices, uint32_t count, uint32_t firstVertex, uint32_t vertexCount)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // The first test keeps the unsigned subtraction from wrapping. With firstVertex 100 and
        // vertexCount 4, indices 100 to 103 pass.
        if (indices[i] < firstVertex || indices[i] - firstVertex >= vertexCount)
            return false;
    }
    return true;
}
}

uint32_t GetMaxStaticBatchIndices()
{
    return GfxDeviceBatchState::kStaticIndexCapacity;
}

void GfxDevice::BeginStaticBatching(const ChannelAssigns& channels, GfxPrimitiveType topology)
{
    GfxDeviceBatchState::Static& run = m_BatchState.staticRun;
    if (run.indexBlock == nullptr)
        run.indexBlock = TAMSO_MALLOC_OWNED(uint16_t, kMemBatchedGeometry, GfxDeviceBatchState::kStaticIndexCapacity, 32);
    run.startTime = GetHostTicks();
    run.channels = channels;
    run.topology = topology;
    run.indexCount = run.vertexCount = run.meshCount = 0;
    // Opposite extremes, so the first mesh sets both bounds through min and max.
    run.minVertex = 0xFFFFFFFFu;
    run.maxVertexEnd = 0;
}

void GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                uint32_t firstIndexByte, uint32_t indexCount)
{
    GfxDeviceBatchState::Static& run = m_BatchState.staticRun;
    const bool strip = run.topology == kPrimitiveTriangleStrip;
    if (!IndexRangeInside(indices, firstIndexByte, indexCount))
    {
        ErrorString("Static batching skipped a mesh whose indices lie outside its index buffer");
        return;
    }
    // A strip reserves three more indices for joining it to the one before. The capacity is 49152:
    // with 49000 indices queued, 150 more fit as triangles but not as a strip, which asks for
    // 49153.
    if (uint64_t(run.indexCount) + indexCount + (strip ? 3 : 0) > GfxDeviceBatchState::kStaticIndexCapacity)
    {
        ErrorString("Static batching skipped a mesh: the batch index block is full");
        return;
    }
    // The count is a sum over meshes while the range spans them all: meshes at 0 to 99 and 300 to
    // 349 give 150 vertices in the range 0 to 350, end excluded.
    run.vertexCount += vertexCount;
    run.minVertex = std::min(run.minVertex, firstVertex);
    run.maxVertexEnd = std::max(run.maxVertexEnd, firstVertex + vertexCount);
    AppendBatchIndices(run.indexBlock.get(), run.indexCount, indices.indices + firstIndexByte / 2, indexCount, strip);
    ++run.meshCount;
}

// One matrix serves the whole batch, so the meshes must already share a space. It is set before
// the draw that uses it.
void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, TransformType transformType)
{
    const GfxDeviceBatchState::Static& run = m_BatchState.staticRun;
    SetWorldMatrixAndType(matrix.GetPtr(), transformType);
    vbo.DrawCustomIndexed(run.channels, {.indices = run.indexBlock.get(),
                                         .indexCount = run.indexCount,
                                         .topology = run.topology,
                                         .vertexRangeBegin = run.minVertex,
                                         .vertexRangeEnd = run.maxVertexEnd,
                                         .vertexCount = run.vertexCount});
    m_Stats.AddBatch(static_cast<int>(run.meshCount), GetPrimitiveCount(static_cast<int>(run.indexCount), run.topology),
                     static_cast<int>(run.vertexCount), GetHostTicks() - run.startTime);
}

bool GfxDevice::BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask, uint32_t maxVertices,
                                     uint32_t maxIndices, GfxPrimitiveType topology)
{
    GfxDeviceBatchState::Dynamic& run = m_BatchState.dynamicRun;
    run.startTime = GetHostTicks();
    run.channels = channels;
    run.channelMask = channelMask;
    run.maxVertices = maxVertices;
    // Room is counted in expanded indices, six for every four: 400 become 600. Dividing first
    // drops an incomplete quad.
    run.maxIndices = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    run.topology = topology;
    run.vertexCount = run.indexCount = run.meshCount = 0;
    run.stride = GetChannelMaskStride(channelMask);
    void* vertices = nullptr;
    void* indices = nullptr;
    const bool obtained = GetDynamicVBO().GetChunk(channelMask, maxVertices, run.maxIndices,
                                                   ChunkModeOfTopology(topology), &vertices, &indices);
    run.vertexWrite = obtained ? static_cast<uint8_t*>(vertices) : nullptr;
    run.indexWrite = obtained ? static_cast<uint16_t*>(indices) : nullptr;
    // With no index memory, a limit of zero makes DynamicBatchHasRoom turn away meshes that need
    // indices.
    if (indices == nullptr)
        run.maxIndices = 0;
    return obtained;
}

// The vertex limit holds even when the chunk is larger: 65530 queued vertices leave room for 6,
// the last being index 65535. A refusal is logged here, so callers just return.
bool GfxDevice::DynamicBatchHasRoom(uint32_t vertices, uint32_t indices) const
{
    const GfxDeviceBatchState::Dynamic& run = m_BatchState.dynamicRun;
    if (uint64_t(run.vertexCount) + vertices <= std::min(run.maxVertices, kMaxBatchVertices) &&
        uint64_t(run.indexCount) + indices <= run.maxIndices)
        return true;
    ErrorString("Dynamic batching skipped an object that does not fit into the batch chunk");
    return false;
}

void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                 const IndexBufferData& indices, const MeshDrawRange& range)
{
    const uint32_t firstVertex = range.firstVertex;
    const uint32_t vertexCount = range.vertexCount;
    const uint32_t firstIndexByte = range.firstIndexByte;
    const uint32_t indexCount = range.indexCount;
    GfxDeviceBatchState::Dynamic& run = m_BatchState.dynamicRun;
    if (run.vertexWrite == nullptr || vertexCount == 0 || indexCount == 0)
        return;
    // The order matters: the index range is proved to lie inside the buffer before
    // IndicesAddressRange reads it. An index outside the mesh's own vertices would, once rebased,
    // point at another mesh's data.
    if (uint64_t(firstVertex) + vertexCount > uint64_t(std::max(vertices.vertexCount, 0)) ||
        !IndexRangeInside(indices, firstIndexByte, indexCount) ||
        !IndicesAddressRange(indices.indices + firstIndexByte / 2, indexCount, firstVertex, vertexCount))
    {
        ErrorString("Dynamic batching skipped a mesh whose indices or vertices lie outside its data");
        return;
    }
    if (!DynamicBatchHasRoom(vertexCount, BatchIndexCount(indexCount, run.topology)))
        return;

    uint32_t written = 0;
    if (run.topology == kPrimitiveQuads)
    {
        const uint32_t quads = indexCount / 4;
        const OwnedBlock<uint16_t> expanded = TAMSO_MALLOC_OWNED(uint16_t, kMemTempAlloc, size_t(quads) * 6 + 8, 16);
        // The destination size is in bytes, six 2-byte indices per quad. Eight source indices make
        // 2 quads, 12 indices and 24 bytes.
        ConvertQuadsToTriangles(expanded.get(), size_t(quads) * 12, indices.indices + firstIndexByte / 2, static_cast<int>(quads));
        written = AppendBatchIndicesWithOffset(run.indexWrite, expanded.get(), 0, quads * 6, firstVertex, run.vertexCount,
                                               false);
    }
    else
    {
        // Rebasing needs run.vertexCount as it stood before this mesh: source index 102 with
        // firstVertex 100 and 40 vertices queued becomes 42.
        written = AppendBatchIndicesWithOffset(run.indexWrite, indices.indices, firstIndexByte, indexCount, firstVertex,
                                               run.vertexCount, run.topology == kPrimitiveTriangleStrip);
    }
    const uint32_t vertexWritten =
        TransformBatchVertices(run.vertexWrite, matrix, vertices, firstVertex, vertexCount, run.channelMask);
    // Advances by what was written, not by indexCount, since quad expansion and strip joining
    // change the number. Pointers and counts must move together, as the next add relies on both.
    run.indexWrite += written;
    run.vertexWrite += size_t(vertexWritten) * size_t(run.stride);
    run.indexCount += written;
    run.vertexCount += vertexWritten;
    ++run.meshCount;
}

void GfxDevice::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteRenderData& sprite, uint32_t color)
{
    GfxDeviceBatchState::Dynamic& run = m_BatchState.dynamicRun;
    const int vertexCount = sprite.VertexCount();
    const int indexCount = sprite.IndexCount();
    if (run.vertexWrite == nullptr || vertexCount <= 0 || indexCount <= 0)
        return;
    // Vertices of a sprite batch take 24 bytes, so a run with another stride is refused. Sprite
    // indices count from the sprite's own first vertex, hence the range starts at 0.
    if (run.stride != 24 || !IndicesAddressRange(sprite.indicesBegin, uint32_t(indexCount), 0, uint32_t(vertexCount)))
    {
        ErrorString("Dynamic batching skipped a sprite that does not match its batch");
        return;
    }
    if (!DynamicBatchHasRoom(uint32_t(vertexCount), uint32_t(indexCount)))
        return;
    AddSpriteToBatch(run.vertexWrite, run.indexWrite, matrix, sprite, color, run.vertexCount);
    run.indexWrite += indexCount;
    run.vertexWrite += size_t(vertexCount) * size_t(run.stride);
    run.indexCount += uint32_t(indexCount);
    run.vertexCount += uint32_t(vertexCount);
    ++run.meshCount;
}

void GfxDevice::EndDynamicBatching(TransformType transformType)
{
    GfxDeviceBatchState::Dynamic& run = m_BatchState.dynamicRun;
    if (run.vertexWrite == nullptr)
        return;
    DynamicVBO& chunk = GetDynamicVBO();
    // The chunk is handed back with the counts really used, which may be below those requested,
    // before it is drawn.
    chunk.ReleaseChunk(run.vertexCount, run.indexCount);
    // Each object's matrix was applied when it was added, so the draw must not transform the
    // vertices again.
    Matrix4x4f identity;
    identity.SetIdentity();
    SetWorldMatrixAndType(identity.GetPtr(), transformType);
    chunk.DrawChunk(run.channels);
    // Quads are stored as triangles by now, three indices each: two quads hold 12 indices and
    // count as 4 triangles.
    const int triangles = run.topology == kPrimitiveQuads ? static_cast<int>(run.indexCount / 3)
                                                          : GetPrimitiveCount(static_cast<int>(run.indexCount), run.topology);
    m_Stats.AddBatch(static_cast<int>(run.meshCount), triangles, static_cast<int>(run.vertexCount),
                     GetHostTicks() - run.startTime);
    // Null marks the run as closed, so a late add or a second end returns at once.
    run.vertexWrite = nullptr;
    run.indexWrite = nullptr;
}

// Feeds the same statistics without a run, with zero time; drawCalls takes the place where the
// runs pass their mesh count.
void GfxDevice::AddBatchingStats(int triangles, int vertices, int drawCalls)
{
    m_Stats.AddBatch(drawCalls, triangles, vertices, 0);
}
