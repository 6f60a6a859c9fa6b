/*
 * Chooses, stitches and submits terrain patches in three walks of one quadtree, whose node states
 * carry each walk's result to the next. SelectLOD marks nodes drawn, split or unused,
 * EnforceNeighbourRestriction splits nodes too coarse for their neighbours, and RenderPatches
 * compares state with prevState to recycle vertex buffers and create renderers. The last two read
 * neighbouring terrains' states and the second also changes them, so each step has to finish on
 * all linked terrains before the next starts.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <cmath>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_Nodes(kMemTerrain), m_Position(position), m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex),
      m_FreeVertexBuffers(kMemTerrain)
{
    TerrainData* const data = m_TerrainData;
    m_Scale = data != nullptr ? data->GetHeightmap().GetScale() : Vector3f(1.0f, 1.0f, 1.0f);
    m_Levels = data != nullptr ? data->GetHeightmap().GetLevels() : 0;
    m_SplatMaterials = TAMSO_NEW_OWNED(SplatMaterials, kMemTerrain)(m_TerrainData);
    BuildNodes();
}

TerrainRenderer::~TerrainRenderer()
{
    m_SplatMaterials.reset();
    m_FreeVertexBuffers.clear();
    m_VertexBuffers.clear();
}

TerrainData* TerrainRenderer::GetTerrainData() const
{
    return m_TerrainData;
}

// Sets only this renderer's side of each link; the neighbour needs its own call. The pointers are
// borrowed and FindNodeAndRenderer follows them, so they must be replaced before a neighbour is
// destroyed.
void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom)
{
    m_Neighbors[kPatchSideLeft] = left;
    m_Neighbors[kPatchSideTop] = top;
    m_Neighbors[kPatchSideRight] = right;
    m_Neighbors[kPatchSideBottom] = bottom;
}

AABB TerrainRenderer::WorldBoundsOf(const AABB& local) const
{
    return AABB(local.GetCenter() + m_Position, local.GetExtent());
}

void TerrainRenderer::BuildNodes()
{
    TerrainData* const data = m_TerrainData;
    if (data == nullptr)
    {
        m_Nodes.clear();
        return;
    }
    const Heightmap& heightmap = data->GetHeightmap();
    m_Nodes.resize_initialized(size_t(heightmap.GetPatchCount()), QuadTreeNode());
    // Level 0 is the finest: with m_Levels 3 the grids are 8x8, 4x4, 2x2 and 1x1, 85 nodes in all.
    // PatchIndex has to place the single top patch last, because Root() takes the last node.
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int size = 1 << (m_Levels - level);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                QuadTreeNode& node = m_Nodes[size_t(heightmap.PatchIndex(x, y, level))];
                node.x = x;
                node.y = y;
                node.level = level;
                node.maxError = heightmap.GetPatchError(x, y, level);
                node.worldBounds = WorldBoundsOf(heightmap.GetPatchBounds(x, y, level));
            }
    }
}

// With 3 levels, level 1 is 1 << 2 = 4 patches wide, so x = -1 becomes x = 3 in the left
// neighbour. That coordinate comes from the grid being left; the next pass tests it against the
// neighbour's own levels. A position off a corner takes two crossings, x first, and one two steps
// outside is refused.
QuadTreeNode* TerrainRenderer::FindNodeAndRenderer(int x, int y, int level, TerrainRenderer*& owner)
{
    owner = nullptr;
    if (level < 0)
        return nullptr;
    TerrainRenderer* current = this;
    // Each border is crossed at most once: from there the position lies inside or is refused.
    for (int crossings = 0; crossings <= kPatchSideCount; ++crossings)
    {
        const int levels = current->m_Levels;
        if (levels < level || current->m_Nodes.empty())
            return nullptr;
        const int size = 1 << (levels - level);
        if (x >= 0 && x < size && y >= 0 && y < size)
        {
            TerrainData* const data = current->m_TerrainData;
            if (data == nullptr)
                return nullptr;
            owner = current;
            return &current->m_Nodes[size_t(data->GetHeightmap().PatchIndex(x, y, level))];
        }
        if (x == -1 && current->m_Neighbors[kPatchSideLeft] != nullptr)
        {
            current = current->m_Neighbors[kPatchSideLeft];
            x = size - 1;
        }
        else if (x == size && current->m_Neighbors[kPatchSideRight] != nullptr)
        {
            current = current->m_Neighbors[kPatchSideRight];
            x = 0;
        }
        else if (y == size && current->m_Neighbors[kPatchSideTop] != nullptr)
        {
            current = current->m_Neighbors[kPatchSideTop];
            y = 0;
        }
        else if (y == -1 && current->m_Neighbors[kPatchSideBottom] != nullptr)
        {
            current = current->m_Neighbors[kPatchSideBottom];
            y = size - 1;
        }
        else
            return nullptr;
    }
    return nullptr;
}

QuadTreeNode* TerrainRenderer::FindNode(int x, int y, int level)
{
    TerrainRenderer* owner = nullptr;
    return FindNodeAndRenderer(x, y, level, owner);
}

// Bit 0 of child picks the x half and bit 1 the y half: child 2 of patch (3, 1) on level 2 is (6,
// 3) on level 1. A level 0 node asks for level -1 and gets null.
QuadTreeNode* TerrainRenderer::GetChild(const QuadTreeNode& node, int child)
{
    return FindNode(2 * node.x + (child & 1), 2 * node.y + (child >> 1), node.level - 1);
}

QuadTreeNode* TerrainRenderer::GetParent(const QuadTreeNode& node)
{
    if (node.level >= m_Levels)
        return nullptr;
    return FindNode(node.x / 2, node.y / 2, node.level + 1);
}

QuadTreeNode* TerrainRenderer::GetNeighbourNodeAndRenderer(const QuadTreeNode& node, PatchSide side,
                                                           TerrainRenderer*& owner)
{
    static constexpr int kDx[kPatchSideCount] = {-1, 1, 0, 0};
    static constexpr int kDy[kPatchSideCount] = {0, 0, 1, -1};
    return FindNodeAndRenderer(node.x + kDx[side], node.y + kDy[side], node.level, owner);
}

void TerrainRenderer::SelectLOD(const Camera& camera, int maxLOD, float pixelError, float basemapDistance)
{
    m_MaxLOD = maxLOD < 0 ? 0 : maxLOD > m_Levels ? m_Levels : maxLOD;
    m_CameraPosition = camera.GetPosition();
    const double nearPlane = camera.GetNear();
    const double halfAngle = double(camera.GetFov()) * 0.5 / 360.0 * 2.0 * 3.14159265358979323846;
    // The near plane cancels out, leaving 1 / tan(half the field of view). The scale below turns a
    // patch error into the distance where it covers pixelError pixels: a 90 degree view, 1000
    // pixels and pixelError 5 give 1 / 0.01 = 100, so an error of 0.5 is accepted beyond 50 units.
    const double ratio = nearPlane / std::fabs(nearPlane * std::tan(halfAngle));
    const float pixelHeight = camera.GetPixelRect().height;
    m_LODDistanceScale = float(ratio) / (2.0f * pixelError / pixelHeight);
    m_SqrBasemapDistance = basemapDistance * basemapDistance;
    if (!m_Nodes.empty())
        SelectNode(Root());
}

void TerrainRenderer::SetNear(QuadTreeNode& node) const
{
    const float sqrDistance = SqrDistancePointAABB(m_CameraPosition, node.worldBounds);
    if (sqrDistance < m_SqrBasemapDistance)
        node.flags |= QuadTreeNode::kNear;
    else
        node.flags &= uint8_t(~QuadTreeNode::kNear);
}

void TerrainRenderer::SelectNode(QuadTreeNode& node)
{
    const float sqrDistance = SqrDistancePointAABB(m_CameraPosition, node.worldBounds);
    const float error = node.maxError * m_LODDistanceScale;
    // Levels fall on the way down and m_MaxLOD lies within 0..m_Levels, so the descent ends there
    // at the latest. A deferred error of infinity never passes the distance test, so such a node
    // splits until that level.
    if (sqrDistance > error * error || node.level == m_MaxLOD)
    {
        node.state = QuadTreeNode::kDrawn;
        SetNear(node);
        SetSubtreeState(node, QuadTreeNode::kUnused);
        return;
    }
    node.state = QuadTreeNode::kSplit;
    for (int i = 0; i < 4; ++i)
        if (QuadTreeNode* child = GetChild(node, i))
            SelectNode(*child);
}

// Stops at a child that already has the state. For kUnused this relies on everything below an
// unused node being unused too, so code that marks a node unused must clear its subtree as well.
void TerrainRenderer::SetSubtreeState(QuadTreeNode& node, QuadTreeNode::State state)
{
    if (node.level == 0)
        return;
    for (int i = 0; i < 4; ++i)
    {
        QuadTreeNode* const child = GetChild(node, i);
        if (child != nullptr && child->state != state)
        {
            child->state = state;
            SetSubtreeState(*child, state);
        }
    }
}

void TerrainRenderer::EnforceNeighbourRestriction()
{
    if (!m_Nodes.empty())
        RestrictNode(Root());
}

void TerrainRenderer::RestrictNode(QuadTreeNode& node)
{
    if (node.state == QuadTreeNode::kUnused)
        return;
    if (node.state == QuadTreeNode::kSplit)
    {
        for (int i = 0; i < 4; ++i)
            if (QuadTreeNode* child = GetChild(node, i))
                RestrictNode(*child);
        return;
    }
    // An unused neighbour is covered by a coarser patch, which is allowed while its parent is
    // drawn. For patch (4, 0) on level 0 beside a drawn (0, 0) on level 2, neighbour (3, 0) has
    // the unused parent (1, 0), and SplitParent gets that one drawn. Finer neighbours are left
    // alone, since the check is made from the finer side.
    for (int side = 0; side < kPatchSideCount; ++side)
    {
        TerrainRenderer* owner = nullptr;
        QuadTreeNode* const neighbour = GetNeighbourNodeAndRenderer(node, PatchSide(side), owner);
        if (neighbour == nullptr || neighbour->state != QuadTreeNode::kUnused || neighbour->level >= owner->m_Levels)
            continue;
        QuadTreeNode* const parent = owner->FindNode(neighbour->x / 2, neighbour->y / 2, neighbour->level + 1);
        if (parent != nullptr && parent->state == QuadTreeNode::kUnused)
            owner->SplitParent(*parent);
    }
}

// Gets node drawn by replacing its parent with all four children. An unused parent is first made
// drawn the same way, so splitting works down from the nearest drawn ancestor.
void TerrainRenderer::SplitParent(QuadTreeNode& node)
{
    QuadTreeNode* const parent = GetParent(node);
    if (parent == nullptr)
        return;
    if (parent->state == QuadTreeNode::kUnused)
        SplitParent(*parent);
    if (parent->state != QuadTreeNode::kDrawn)
        return;
    QuadTreeNode* children[4];
    for (int i = 0; i < 4; ++i)
    {
        children[i] = GetChild(*parent, i);
        children[i]->state = QuadTreeNode::kDrawn;
        SetNear(*children[i]);
        SetSubtreeState(*children[i], QuadTreeNode::kUnused);
    }
    // The new patches may be too fine for their own neighbours, and the walk from the root may
    // already have passed this area, so they are checked here.
    for (QuadTreeNode* child : children)
        RestrictNode(*child);
    parent->state = QuadTreeNode::kSplit;
}

// A bit is clear only where the neighbour is unused, meaning a coarser patch lies across that
// edge; a border without a neighbour sets it. If only side 0 is coarser, the mask is 2 + 4 + 8 =
// 14. One level of difference looks the same as two, so the restriction has to run first.
int TerrainRenderer::ComputeEdgeMask(const QuadTreeNode& node)
{
    int mask = 0;
    for (int side = 0; side < kPatchSideCount; ++side)
    {
        TerrainRenderer* owner = nullptr;
        const QuadTreeNode* const neighbour = GetNeighbourNodeAndRenderer(node, PatchSide(side), owner);
        if (neighbour == nullptr || neighbour->state != QuadTreeNode::kUnused)
            mask |= 1 << side;
    }
    return mask;
}

void TerrainRenderer::RenderPatches(Camera& camera, int layer, bool castShadows, Tamso::Material* materialTemplate)
{
    m_Camera = &camera;
    m_Layer = layer;
    m_CastShadows = castShadows;
    m_SplatMaterialArray = m_SplatMaterials->GetMaterials(materialTemplate, m_SplatMaterialCount);
    m_BaseMapMaterial = m_SplatMaterials->GetSplatBaseMaterial(materialTemplate);
    if (!m_Nodes.empty())
        UpdateNode(Root());
}

// state is this frame's choice and prevState what the last walk left, so the pair says which
// buffers to release or rebuild. prevState is therefore written last, after the branches have read
// it.
void TerrainRenderer::UpdateNode(QuadTreeNode& node)
{
    switch (node.state)
    {
    case QuadTreeNode::kDrawn:
    {
        const int mask = ComputeEdgeMask(node);
        if (node.prevState != QuadTreeNode::kDrawn)
        {
            RebuildNode(node);
            node.edgeMask = mask;
        }
        else if (node.maxError == std::numeric_limits<float>::infinity())
        {
            // With a deferred error the vertices are marked on every walk; a node with a finite
            // error that stays drawn gets at most new indices.
            node.flags |= QuadTreeNode::kVerticesDirty;
            if (mask != node.edgeMask)
            {
                node.flags |= QuadTreeNode::kVerticesDirty | QuadTreeNode::kIndicesDirty;
                node.edgeMask = mask;
            }
        }
        else if (mask != node.edgeMask)
        {
            node.flags |= QuadTreeNode::kIndicesDirty;
            node.edgeMask = mask;
        }
        RenderNode(node);
        if (node.prevState == QuadTreeNode::kSplit)
            for (int i = 0; i < 4; ++i)
                if (QuadTreeNode* child = GetChild(node, i))
                    ReleaseSubtree(*child);
        break;
    }
    case QuadTreeNode::kSplit:
        if (node.prevState == QuadTreeNode::kDrawn)
            ReleaseVertexBuffer(node);
        for (int i = 0; i < 4; ++i)
            if (QuadTreeNode* child = GetChild(node, i))
                UpdateNode(*child);
        break;
    default:
        if (node.prevState == QuadTreeNode::kDrawn)
            ReleaseVertexBuffer(node);
        else if (node.prevState == QuadTreeNode::kSplit)
            for (int i = 0; i < 4; ++i)
                if (QuadTreeNode* child = GetChild(node, i))
                    ReleaseSubtree(*child);
        break;
    }
    node.prevState = node.state;
}

void TerrainRenderer::ReleaseSubtree(QuadTreeNode& node)
{
    // Goes by prevState, because selection has already overwritten state. Resetting it makes the
    // node count as newly drawn next time, so it is rebuilt.
    if (node.prevState == QuadTreeNode::kSplit)
    {
        for (int i = 0; i < 4; ++i)
            if (QuadTreeNode* child = GetChild(node, i))
                ReleaseSubtree(*child);
    }
    else if (node.prevState == QuadTreeNode::kDrawn)
        ReleaseVertexBuffer(node);
    node.prevState = QuadTreeNode::kUnused;
}

void TerrainRenderer::RebuildNode(QuadTreeNode& node)
{
    // Release comes before the flags are set, since it clears both dirty bits when the node holds
    // a buffer.
    ReleaseVertexBuffer(node);
    if (TerrainData* const data = m_TerrainData)
        node.localBounds = data->GetHeightmap().GetPatchBounds(node.x, node.y, node.level);
    node.flags |= QuadTreeNode::kVerticesDirty | QuadTreeNode::kIndicesDirty;
}

void TerrainRenderer::ReleaseVertexBuffer(QuadTreeNode& node)
{
    if (node.vertexBuffer == nullptr)
        return;
    m_FreeVertexBuffers.push_back(node.vertexBuffer);
    node.vertexBuffer = nullptr;
    node.flags &= uint8_t(~(QuadTreeNode::kVerticesDirty | QuadTreeNode::kIndicesDirty));
}

VBO* TerrainRenderer::AcquireVertexBuffer()
{
    if (m_FreeVertexBuffers.empty())
        return m_VertexBuffers.emplace_back(GetGfxDevice().CreateVBO()).get();
    VBO* const buffer = m_FreeVertexBuffers.back();
    m_FreeVertexBuffers.pop_back();
    return buffer;
}

void TerrainRenderer::RenderNode(QuadTreeNode& node)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    const auto emit = [&](Tamso::Material* material) {
        QuadTreeNodeRenderer* const renderer = QuadTreeNodeRenderer::Create(
            matrix, node.localBounds, material, m_Layer, m_CastShadows, true, m_Camera);
        renderer->SetPatch(this, &node);
        renderer->SetLightmapIndexInt(m_LightmapIndex);
    };
    // Three splat materials make three renderers for the same near node, and a count of 0 makes
    // none; a far node gets exactly one.
    if (node.IsNear())
    {
        for (int i = 0; i < m_SplatMaterialCount; ++i)
            emit(m_SplatMaterialArray[i]);
    }
    else
        emit(m_BaseMapMaterial);
}

void TerrainRenderer::ResetNodeStates()
{
    for (QuadTreeNode& node : m_Nodes)
    {
        ReleaseVertexBuffer(node);
        node.state = QuadTreeNode::kUnused;
        node.prevState = QuadTreeNode::kUnused;
    }
}

void TerrainRenderer::ReloadAll()
{
    // States go first: BuildNodes sets neither state, prevState nor the buffer pointer, and a
    // buffer still held by a node dropped on resizing would miss the pool.
    ResetNodeStates();
    m_SplatMaterials->Cleanup();
    if (TerrainData* const data = m_TerrainData)
    {
        m_Scale = data->GetHeightmap().GetScale();
        m_Levels = data->GetHeightmap().GetLevels();
    }
    m_SplatMaterials.reset();
    m_SplatMaterials = TAMSO_NEW_OWNED(SplatMaterials, kMemTerrain)(m_TerrainData);
    BuildNodes();
}

// A true result tells the caller to stop, as BuildNodes has just read the errors and bounds of all
// nodes.
bool TerrainRenderer::RebuildIfStale(const Heightmap& heightmap)
{
    if (heightmap.GetLevels() == m_Levels && size_t(heightmap.GetPatchCount()) == m_Nodes.size())
        return false;
    ReloadAll();
    return true;
}

void TerrainRenderer::ReloadPrecomputedError()
{
    TerrainData* const data = m_TerrainData;
    if (data == nullptr || RebuildIfStale(data->GetHeightmap()))
        return;
    for (QuadTreeNode& node : m_Nodes)
        node.maxError = data->GetHeightmap().GetPatchError(node.x, node.y, node.level);
}

void TerrainRenderer::ReloadBounds()
{
    TerrainData* const data = m_TerrainData;
    if (data == nullptr || RebuildIfStale(data->GetHeightmap()))
        return;
    for (QuadTreeNode& node : m_Nodes)
        node.worldBounds = WorldBoundsOf(data->GetHeightmap().GetPatchBounds(node.x, node.y, node.level));
}

void TerrainRenderer::UnloadVertexBuffers()
{
    for (QuadTreeNode& node : m_Nodes)
    {
        ReleaseVertexBuffer(node);
        // A node that stays drawn keeps its prevState, so UpdateNode will not rebuild it; these
        // flags, set after the release that clears them, mark its contents for refilling.
        node.flags |= QuadTreeNode::kVerticesDirty | QuadTreeNode::kIndicesDirty;
    }
    // Every buffer is free now.
    m_FreeVertexBuffers.clear();
    m_VertexBuffers.clear();
}
