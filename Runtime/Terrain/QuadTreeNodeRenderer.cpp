/*
 * Draws terrain patches as intermediate renderers and brings their buffers up to date on demand.
 * Create builds a renderer in a pool block and adds it to a camera's or the scene's list, SetPatch
 * ties it to a quadtree node, and Render refreshes the node's buffer before drawing. The lasting
 * state (buffer, dirty flags, counts, edge mask) sits in the node rather than in the renderer, so
 * several renderers of one node profit from the same update. Destroy ends a renderer and gives its
 * block back to the pool.
 */
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"

#include <cstddef>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kNodeRendererBubbleSize = 64 * 1024;

OwnedPtr<MemoryPool, kMemPoolAlloc> s_NodeRendererPool;

// Runs from the init callback and again on each pool access, so the null check matters: without it
// a second call would replace the pool that holds live renderers. The block size fits exactly
// because the class is final and can have no larger subclass.
void CreateNodeRendererPool()
{
    if (s_NodeRendererPool == nullptr)
        s_NodeRendererPool = TAMSO_NEW_OWNED(MemoryPool, kMemPoolAlloc)(true, "QuadTreeNodeRenderer",
                                                                         int(sizeof(QuadTreeNodeRenderer)),
                                                                         kNodeRendererBubbleSize, kMemPoolAlloc);
}

// Renderers must have gone through Destroy before this runs, since their blocks belong to the
// pool.
void DestroyNodeRendererPool()
{
    s_NodeRendererPool.reset();
}

const RegisterInitCleanupCallbacks s_NodeRendererPoolCallbacks(&CreateNodeRendererPool, &DestroyNodeRendererPool, 0);

// Describes the vertices as one interleaved stream, with the position at byte 0, the normal at 12
// and the texture coordinates at 24 of each 32-byte vertex. The result only points at the array,
// so it must be used while the array is alive.
VertexBufferData PatchVertexLayout(const PatchVertex* vertices)
{
    VertexBufferData data;
    const auto channel = [&](int index, size_t offset) {
        ChannelInfo& info = data.channels[index];
        info.stream = 0;
        info.offset = uint8_t(offset);
        info.format = uint8_t(GetDefaultChannelFormat(index));
        info.dimension = uint8_t(GetDefaultChannelDimension(index));
    };
    channel(kShaderChannelVertex, offsetof(PatchVertex, position));
    channel(kShaderChannelNormal, offsetof(PatchVertex, normal));
    channel(kShaderChannelTexCoord0, offsetof(PatchVertex, uv));
    channel(kShaderChannelTexCoord1, offsetof(PatchVertex, uv));
    // Has to name the same channels that were described above; a channel added there needs its bit
    // here.
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                  (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    data.streams[0].offset = 0;
    data.streams[0].stride = sizeof(PatchVertex);
    data.buffer = reinterpret_cast<const uint8_t*>(vertices);
    data.bufferSize = int(sizeof(PatchVertex) * kPatchVertexCount);
    data.vertexCount = kPatchVertexCount;
    return data;
}
}

// Also works before the init callback has run, because it creates the pool when there is none.
MemoryPool& GetQuadTreeNodeRendererPool()
{
    CreateNodeRendererPool();
    return *s_NodeRendererPool;
}

QuadTreeNodeRenderer::QuadTreeNodeRenderer(const Matrix4x4f& matrix, const AABB& localBounds,
                                           PPtr<Tamso::Material> material, int layer, bool castShadows,
                                           bool receiveShadows)
    : MeshIntermediateRenderer(matrix, nullptr, localBounds, material, layer, castShadows, receiveShadows, 0)
{
}

// The renderer is constructed in place in a pool block, so it must end through Destroy and not
// through delete. The caller still has to call SetPatch; until then Render returns without
// drawing.
QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(const Matrix4x4f& matrix, const AABB& localBounds,
                                                   Tamso::Material* material, int layer, bool castShadows,
                                                   bool receiveShadows, Camera* camera)
{
    void* const block = GetQuadTreeNodeRendererPool().Allocate();
    QuadTreeNodeRenderer* const renderer = new (block) QuadTreeNodeRenderer(
        matrix, localBounds, PPtr<Tamso::Material>(material), layer, castShadows, receiveShadows);
    if (camera != nullptr)
        camera->GetIntermediateRenderers().Add(renderer);
    else
        GetRendererScene().GetIntermediateRenderers().Add(renderer);
    return renderer;
}

// Keeps plain pointers, so both objects must outlive the draw. The node is not const because
// Render writes its buffer, flags and counts.
void QuadTreeNodeRenderer::SetPatch(TerrainRenderer* terrainRenderer, QuadTreeNode* node)
{
    m_TerrainRenderer = terrainRenderer;
    m_Node = node;
}

void QuadTreeNodeRenderer::Render(int, const VertexChannelBindings& channels)
{
    if (m_TerrainRenderer == nullptr || m_Node == nullptr)
        return;
    QuadTreeNode& node = *m_Node;
    // The buffer stays in the node, so other renderers of the patch and later draws reuse it.
    if (node.vertexBuffer == nullptr)
        node.vertexBuffer = m_TerrainRenderer->AcquireVertexBuffer();
    VBO& buffer = *node.vertexBuffer;
    // Vertices and indices have separate flags, so a change of the edge mask alone can refresh the
    // strip without computing heights and normals again.
    if ((node.flags & QuadTreeNode::kVerticesDirty) != 0)
    {
        BuildPatchVertices(buffer, node, *m_TerrainRenderer);
        node.flags &= uint8_t(~QuadTreeNode::kVerticesDirty);
    }
    if ((node.flags & QuadTreeNode::kIndicesDirty) != 0)
    {
        UpdatePatchIndices(buffer, node);
        node.flags &= uint8_t(~QuadTreeNode::kIndicesDirty);
    }
    if (GetCustomProperties() != nullptr)
        ApplyCustomProperties(GetGfxDevice());
    // The count is read from the node because another renderer of the patch may have been the one
    // to update the indices. It is 0 for an edge mask whose strip was refused.
    buffer.DrawVBO(channels, {.indexCount = uint32_t(node.indexCount),
                              .topology = kPrimitiveTriangleStrip,
                              .vertexCount = kPatchVertexCount});
}

void QuadTreeNodeRenderer::Destroy()
{
    // The destructor has to run before the block goes back; after Deallocate no member may be
    // touched, since the pool can hand the memory out again.
    this->~QuadTreeNodeRenderer();
    GetQuadTreeNodeRendererPool().Deallocate(this);
}

void BuildPatchVertices(VBO& buffer, QuadTreeNode& node, const TerrainRenderer& renderer)
{
    // Without terrain data the buffer, the bounds and the vertex count stay as they were.
    TerrainData* const data = renderer.GetTerrainData();
    if (data == nullptr)
        return;
    const Heightmap& heightmap = data->GetHeightmap();
    // 9248 bytes: too many for the stack.
    dynamic_array<PatchVertex> vertices(kMemTempAlloc);
    // Needs no initial values, since FillPatchVertices writes all 289 entries.
    vertices.resize_uninitialized(kPatchVertexCount);
    FillPatchVertices(heightmap, node.x, node.y, node.level, &renderer, vertices.data());
    // The layout points into the temporary array, which is gone when this function returns.
    buffer.UpdateVertexData(PatchVertexLayout(vertices.data()));
    node.localBounds = heightmap.GetPatchBounds(node.x, node.y, node.level);
    node.vertexCount = kPatchVertexCount;
}

void UpdatePatchIndices(VBO& buffer, QuadTreeNode& node)
{
    // This is the cached strip itself, shared by the nodes with the same edge mask, so it must not
    // be changed or freed here.
    const PatchIndexStrip strip = GetPatchIndexBuffer(node.edgeMask);
    IndexBufferData indices;
    indices.indices = strip.indices;
    indices.count = strip.count;
    indices.topologyMask = 1u << kPrimitiveTriangleStrip;
    buffer.UpdateIndexData(indices);
    node.indexCount = strip.count;
}
