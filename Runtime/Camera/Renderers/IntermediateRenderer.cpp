/*
 * Makes, draws and frees drawables that live for one frame. CreateMeshIntermediateRenderer takes a
 * block from a shared pool and builds the renderer in it; the list's Add then takes ownership and
 * records a node and a world AABB for culling. Clear drops the mesh link and calls the virtual
 * Destroy, which gives the memory back the way it was obtained. If the mesh is deleted first, its
 * user list leads to ReleaseMesh, and the renderer stays listed but draws nothing.
 */
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
constexpr int kLayerCount = 32;
constexpr int kPoolBubbleSize = 64 * 1024;

// Every pooled kind fits one block.
constexpr int kPoolBlockSize = static_cast<int>(sizeof(MeshIntermediateRenderer));
static_assert(kPoolBlockSize >= MemoryPool::kMinBlockSize);

MemoryPool* s_MeshRendererPool = nullptr;

void CreateMeshRendererPool()
{
    // Both the registered callback and every create request come here, so an existing pool must be
    // kept: live renderers sit in its blocks.
    if (s_MeshRendererPool == nullptr)
        s_MeshRendererPool = TAMSO_NEW(MemoryPool, kMemPoolAlloc)(true, "MeshIntermediateRenderer", kPoolBlockSize,
                                                                   kPoolBubbleSize, kMemPoolAlloc);
}

void DestroyMeshRendererPool()
{
    TAMSO_DELETE(s_MeshRendererPool, kMemPoolAlloc);
    // The null pointer lets CreateMeshRendererPool build a new pool if it is called again.
    s_MeshRendererPool = nullptr;
}

const RegisterInitCleanupCallbacks s_PoolCallbacks(&CreateMeshRendererPool, &DestroyMeshRendererPool, 0);
}

// The unsigned comparison covers both ends of the layer range: -1 turns into 4294967295, fails the
// test against 32 and is stored as 0. GetLayerMask relies on this for its shift.
IntermediateRenderer::IntermediateRenderer(const Matrix4x4f& matrix, const AABB& localBounds,
                                           PPtr<Tamso::Material> material, int layer, bool castShadows,
                                           bool receiveShadows)
    : BaseRenderer(kRendererIntermediate), m_UserNode(this), m_Material(material),
      m_Layer(static_cast<unsigned>(layer) < static_cast<unsigned>(kLayerCount) ? layer : 0)
{
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    m_TransformInfo.worldMatrix = matrix;
    m_TransformInfo.transformType = TransformTypeOfMatrix(matrix, m_TransformInfo.invScale);
    m_TransformInfo.localAABB = localBounds;
    TransformAABB(localBounds, matrix, m_TransformInfo.worldAABB);
    RendererBecameVisible();
    // Everything was computed above and UpdateTransformInfo is empty, so the flags that start out
    // dirty are cleared here.
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

IntermediateRenderer::~IntermediateRenderer()
{
    RendererBecameInvisible();
    m_UserNode.RemoveFromList();
}

void IntermediateRenderer::Destroy()
{
    IntermediateRenderer* self = this;
    TAMSO_DELETE(self, kMemRenderer);
}

MeshIntermediateRenderer::MeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                                   PPtr<Tamso::Material> material, int layer, bool castShadows,
                                                   bool receiveShadows, int subMeshIndex)
    : IntermediateRenderer(matrix, localBounds, material, layer, castShadows, receiveShadows), m_Mesh(mesh),
      m_SubMeshIndex(subMeshIndex)
{
    if (mesh == nullptr)
        return;
    // Membership in this list is how the renderer learns that the mesh is deleted; without it
    // m_Mesh would dangle.
    mesh->GetIntermediateUsers().PushBack(m_UserNode);
    // With two submeshes, index 1 is kept while 2 and -1 become 0.
    if (subMeshIndex < 0 || static_cast<uint32_t>(subMeshIndex) >= mesh->GetSubMeshCount())
        m_SubMeshIndex = 0;
}

// The subset index passed in is ignored; the submesh chosen at creation is drawn.
void MeshIntermediateRenderer::Render(int, const VertexChannelBindings& channels)
{
    if (m_Mesh == nullptr)
        return;
    if (GetCustomProperties() != nullptr)
        ApplyCustomProperties(GetGfxDevice());
    DrawMeshSubmesh(channels, *m_Mesh, m_SubMeshIndex);
}

void MeshIntermediateRenderer::ReleaseMesh()
{
    m_UserNode.RemoveFromList();
    m_Mesh = nullptr;
}

// The object was built with placement new in a pool block, so the destructor runs by hand before
// the block goes back. The inherited Destroy would hand the memory to the wrong allocator.
void MeshIntermediateRenderer::Destroy()
{
    this->~MeshIntermediateRenderer();
    s_MeshRendererPool->Deallocate(this);
}

MeshIntermediateRenderer* CreateMeshIntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialInstanceID,
                                                         int layer, bool castShadows, bool receiveShadows,
                                                         int subMeshIndex)
{
    CreateMeshRendererPool();
    const AABB bounds = mesh != nullptr ? mesh->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    void* const block = s_MeshRendererPool->Allocate();
    MeshIntermediateRenderer* const renderer =
        new (block) MeshIntermediateRenderer(matrix, mesh, bounds, PPtr<Tamso::Material>(materialInstanceID), layer,
                                             castShadows, receiveShadows, subMeshIndex);
    return renderer;
}

IntermediateRenderers::IntermediateRenderers() : m_SceneNodes(kMemRenderer), m_BoundingBoxes(kMemRenderer)
{
}

IntermediateRenderers::~IntermediateRenderers()
{
    Clear();
}

// Both arrays grow together, so index i means the same renderer in each. Layer and bounds are
// copied now; a later SetLayer does not reach the node.
void IntermediateRenderers::Add(IntermediateRenderer* renderer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = static_cast<uint32_t>(renderer->GetLayer());
    m_SceneNodes.push_back(node);
    AABB bounds;
    renderer->GetWorldAABB(bounds);
    m_BoundingBoxes.push_back(bounds);
}

void IntermediateRenderers::Clear(size_t startIndex)
{
    // Clear(3) on five entries frees entries 3 and 4 and keeps 0 to 2.
    for (size_t i = startIndex; i < m_SceneNodes.size(); ++i)
    {
        IntermediateRenderer* const renderer = static_cast<IntermediateRenderer*>(m_SceneNodes[i].renderer);
        renderer->ReleaseMesh();
        renderer->Destroy();
    }
    // Shrinks only: a start index past the end would otherwise grow both arrays with uninitialized
    // entries.
    if (startIndex < m_SceneNodes.size())
    {
        m_SceneNodes.resize_uninitialized(startIndex);
        m_BoundingBoxes.resize_uninitialized(startIndex);
    }
}
