/*
 * Sorts a terrain's trees into a binary tree of cells and turns groups of them into billboard
 * meshes. Build lists every instance in a root and Split divides it recursively; TryInsert later
 * walks the same planes to add one tree. Cells hold indices into the database's instance array,
 * not copies, so the database must outlive them and a change in the array's order makes them
 * stale. GenerateBillboardMesh writes the quads' vertices, and SortBillboards rewrites just the
 * indices when the camera moves to another octant. Both skip trees without a prototype record,
 * which keeps their quad numbers in step.
 */
#include "Runtime/Terrain/TreeCell.h"

#include <algorithm>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Compared with the half-size of the box around the trees' bases; below it in both x and z the
// trees count as standing on one spot and are not split.
constexpr float kTreeSpotExtent = 1e-6f;
// The octant the camera is inside the cell in x and z: no order is better than another.
constexpr int kTreeInsideOctant = 4;
// 16-bit indices; the sub-mesh spans every vertex and takes the mesh's bounds.
constexpr int kBillboardIndexOptions = kIndices16Bit | kIndicesDontScan;

// The sort direction of each octant: the trees farthest from the camera have the least key.
const Vector2f kTreeOctantDirections[9] = {Vector2f(-1, 1), Vector2f(0, 1),  Vector2f(1, 1),
                                           Vector2f(-1, 0), Vector2f(0, 0),  Vector2f(1, 0),
                                           Vector2f(-1, -1), Vector2f(0, -1), Vector2f(1, -1)};


// Encapsulating two opposite corners is enough, because both boxes are axis-aligned.
void GrowByBox(AABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

// Positive on the side the normal points to, zero on the plane. Split and TryInsert both send
// positive results to child 0 and the rest, zero included, to child 1.
float PlaneSide(const Vector3f& normal, const Vector3f& point, float distance)
{
    return normal.x * point.x + normal.y * point.y + normal.z * point.z + distance;
}

// Only trees with a prototype record get a quad.
bool HasTreePrototype(const TreeDatabase& database, const TreeInstance& tree)
{
    return database.FindPrototype(tree.index) != nullptr;
}

// The two triangles share the edge k+1, k+2. Group 2 starts at vertex 8 and gives 8, 9, 10 and 10,
// 9, 11. Indices are 16 bits wide, so 4 * group + 3 must not exceed 65535, which allows 16384
// quads in a mesh.
void WriteQuadIndices(uint16_t* indices, int group)
{
    const uint16_t k = uint16_t(4 * group);
    const uint16_t quad[6] = {k, uint16_t(k + 1), uint16_t(k + 2), uint16_t(k + 2), uint16_t(k + 1), uint16_t(k + 3)};
    std::copy(quad, quad + 6, indices);
}

// Whether the mesh's only sub-mesh already holds the quads' triangles in quad order, as a mesh
// refilled every frame with as many trees does.
bool HoldsQuadIndices(const Mesh& mesh, size_t quads)
{
    // The count is compared first, so the loop below reads no further than the sub-mesh's own
    // indices.
    if (mesh.GetSubMeshCount() != 1 || mesh.GetSubMesh(0).indexCount != quads * 6 ||
        mesh.GetSubMesh(0).topology != kPrimitiveTriangles)
        return false;
    const uint16_t* const indices = mesh.GetSubMeshBuffer(0);
    if (indices == nullptr)
        return quads == 0;
    for (size_t i = 0; i < quads; ++i)
    {
        const uint16_t* const quad = indices + i * 6;
        const uint16_t k = uint16_t(4 * i);
        if (quad[0] != k || quad[1] != k + 1 || quad[2] != k + 2 || quad[3] != k + 2 || quad[4] != k + 1 || quad[5] != k + 3)
            return false;
    }
    return true;
}
}

Vector3f TreeBasePosition(const TreeInstance& tree, const TreePlacement& placement)
{
    const Vector3f& s = placement.terrainSize;
    return Vector3f(tree.position.x * s.x, tree.position.y * s.y, tree.position.z * s.z) + placement.terrainPosition;
}

// The width scale applies to x and z, the height scale to y, and the centre's offset is scaled
// along with the extent. With centre (0, 4, 0), extent (2, 4, 2), width scale 0.5 and height scale
// 2, the box is centred 8 above the base with extent (1, 8, 1).
AABB TreeWorldBox(const TreeInstance& tree, const TreeDatabase::Prototype* prototype, const TreePlacement& placement)
{
    const Vector3f base = TreeBasePosition(tree, placement);
    if (prototype == nullptr)
        return AABB(base, Vector3f::zero);
    const Vector3f& c = prototype->bounds.GetCenter();
    const Vector3f& e = prototype->bounds.GetExtent();
    const float ws = tree.widthScale;
    const float hs = tree.heightScale;
    return AABB(base + Vector3f(ws * c.x, hs * c.y, ws * c.z), Vector3f(ws * e.x, hs * e.y, ws * e.z));
}

TreeCell::~TreeCell()
{
    DestroyBillboardMesh();
}

// Leaves meshState and sortOrder as they are; a caller that keeps the cell, as TryInsert does,
// resets them itself.
void TreeCell::DestroyBillboardMesh()
{
    if (billboardMesh != nullptr)
        DestroyAndDeleteObjectWhenAllowed(billboardMesh);
    billboardMesh = nullptr;
}

OwnedPtr<TreeCell, kMemTerrain> TreeCell::Build(const TreeDatabase& database, const TreePlacement& placement,
                                                int maxPerLeaf)
{
    OwnedPtr<TreeCell, kMemTerrain> root = TAMSO_NEW_OWNED(TreeCell, kMemTerrain)(database);
    const int count = int(database.GetInstances().size());
    root->m_Indices.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        root->m_Indices[size_t(i)] = i;
    // With an empty database the root stays an empty leaf with a zero box, which TryInsert handles
    // when the first tree arrives.
    root->Split(placement, maxPerLeaf);
    return root;
}

void TreeCell::ComputeBounds(const TreePlacement& placement)
{
    const TerrainVector<TreeInstance>& instances = m_Database.GetInstances();
    if (m_Indices.empty())
        return;
    // Starts from a tree's base rather than the initial zero box, which would pull the world
    // origin into the bounds.
    m_Bounds = AABB(TreeBasePosition(instances[size_t(m_Indices[0])], placement), Vector3f::zero);
    for (const int index : m_Indices)
    {
        const TreeInstance& tree = instances[size_t(index)];
        GrowByBox(m_Bounds, TreeWorldBox(tree, m_Database.FindPrototype(tree.index), placement));
    }
}

void TreeCell::Split(const TreePlacement& placement, int maxPerLeaf)
{
    // Done before any return, so inner cells and leaves alike have bounds that cover their trees.
    ComputeBounds(placement);
    if (int(m_Indices.size()) <= maxPerLeaf)
        return;
    const TerrainVector<TreeInstance>& instances = m_Database.GetInstances();
    // The plane is chosen from the bases alone, not from the trees' boxes. A tree belongs to one
    // child, yet its box may reach across the plane, so the children's bounds can overlap.
    AABB positions(TreeBasePosition(instances[size_t(m_Indices[0])], placement), Vector3f::zero);
    for (const int index : m_Indices)
        positions.Encapsulate(TreeBasePosition(instances[size_t(index)], placement));
    const Vector3f& extent = positions.GetExtent();
    if (extent.x < kTreeSpotExtent && extent.z < kTreeSpotExtent)
        return;
    // Cuts across the longer of the two sides, z on a tie. For bases spanning x from 0 to 10 the
    // distance is -5: a tree at x = 7 gives 2 and goes to child 0, one at x = 5 gives 0 and goes
    // to child 1.
    m_SplitNormal = extent.x > extent.z ? Vector3f(1.0f, 0.0f, 0.0f) : Vector3f(0.0f, 0.0f, 1.0f);
    const Vector3f& center = positions.GetCenter();
    m_SplitDistance = -(m_SplitNormal.x * center.x + m_SplitNormal.z * center.z);
    TerrainVector<int> sides[2];
    for (const int index : m_Indices)
    {
        const bool positive = PlaneSide(m_SplitNormal, TreeBasePosition(instances[size_t(index)], placement), m_SplitDistance) > 0.0f;
        sides[positive ? 0 : 1].push_back(index);
    }
    // Rounding can leave every base on one side of the plane. Recursing would then repeat the same
    // split without end, so the cell stays a leaf even with more than maxPerLeaf trees.
    if (sides[0].empty() || sides[1].empty())
        return;
    // From here on this is an inner cell: its indices live in the children, and their memory is
    // released before the recursion goes deeper.
    m_Indices.clear();
    m_Indices.shrink_to_fit();
    // Both children are made together, and neither is empty; IsLeaf depends on this when it tests
    // the first one alone.
    for (int side = 0; side < 2; ++side)
    {
        m_Children[side] = TAMSO_NEW_OWNED(TreeCell, kMemTerrain)(m_Database);
        m_Children[side]->m_Indices = std::move(sides[side]);
        m_Children[side]->Split(placement, maxPerLeaf);
    }
}

// The tree must already be the last element of the instance array. Bounds grow on the way down,
// before it is known whether the leaf has room, so after a false result the cells are to be
// rebuilt and not used as they are.
bool TreeCell::TryInsert(const TreePlacement& placement, int maxPerLeaf)
{
    const TerrainVector<TreeInstance>& instances = m_Database.GetInstances();
    const int newest = int(instances.size()) - 1;
    const TreeInstance& tree = instances[size_t(newest)];
    const AABB box = TreeWorldBox(tree, m_Database.FindPrototype(tree.index), placement);
    GrowByBox(m_Bounds, box);
    if (!IsLeaf())
    {
        const bool positive = PlaneSide(m_SplitNormal, TreeBasePosition(tree, placement), m_SplitDistance) > 0.0f;
        return m_Children[positive ? 0 : 1]->TryInsert(placement, maxPerLeaf);
    }
    // The mesh lacks the new tree, so it is dropped, and -1 matches no octant, which makes the
    // next SortBillboards write indices again.
    sortOrder = -1;
    if (billboardMesh != nullptr)
    {
        DestroyBillboardMesh();
        meshState = kNoMesh;
    }
    // A leaf may grow to twice the size Build aims for before a rebuild is asked for. With
    // maxPerLeaf 50 it takes trees up to 100 and refuses the next.
    if (int(m_Indices.size()) >= 2 * maxPerLeaf)
        return false;
    const bool wasEmpty = m_Indices.empty();
    m_Indices.push_back(newest);
    // An empty leaf still has the zero box at the world origin, already grown above; computing
    // afresh removes the origin from it.
    if (wasEmpty)
        ComputeBounds(placement);
    else
        GrowByBox(m_Bounds, box);
    return true;
}

// The camera's height plays no part. A camera exactly on the max side counts as inside, one on the
// min side as outside. For bounds 0..10 in x and z, a camera at x = 12, z = 5 gives column 2 and
// row 3, octant 5.
int TreeCell::CameraOctant(const AABB& bounds, const Vector3f& cameraPosition)
{
    const Vector3f min = bounds.GetMin();
    const Vector3f max = bounds.GetMax();
    const int column = cameraPosition.x > max.x ? 2 : cameraPosition.x > min.x ? 1 : 0;
    const int row = cameraPosition.z > max.z ? 0 : cameraPosition.z > min.z ? 3 : 6;
    return column + row;
}

void TreeCell::SortBillboards(int octant)
{
    // Recorded even when there is no mesh to sort, while sortOrder changes only when indices are
    // written.
    newSortOrder = octant;
    if (billboardMesh == nullptr || newSortOrder == sortOrder)
        return;
    sortOrder = newSortOrder;
    const TerrainVector<TreeInstance>& instances = m_Database.GetInstances();
    // The quads in the mesh's order: the leaf's trees that have a prototype record.
    TerrainVector<std::pair<int, float>> keyed;
    // The first member is the quad's number in the mesh, not the instance index. Skipped trees
    // have no vertices, so counting them would shift every later quad onto the wrong tree.
    for (const int index : m_Indices)
    {
        const TreeInstance& tree = instances[size_t(index)];
        if (HasTreePrototype(m_Database, tree))
            keyed.emplace_back(int(keyed.size()), 0.0f);
    }
    if (octant != kTreeInsideOctant)
    {
        const Vector2f direction = kTreeOctantDirections[octant];
        size_t quad = 0;
        for (const int index : m_Indices)
        {
            const TreeInstance& tree = instances[size_t(index)];
            // Keys grow towards the camera. In octant 5 the direction is (1, 0): trees at
            // normalized x 0.2 and 0.8 get those keys, and the one at 0.2, farther from a camera
            // on the +x side, is drawn first.
            if (HasTreePrototype(m_Database, tree))
                keyed[quad++].second = direction.x * tree.position.x + direction.y * tree.position.z;
        }
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    }
    dynamic_array<uint16_t> indices(keyed.size() * 6, kMemTempAlloc);
    for (size_t i = 0; i < keyed.size(); ++i)
        WriteQuadIndices(indices.data() + i * 6, keyed[i].first);
    billboardMesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kBillboardIndexOptions);
}

// The trees must be passed in the order of the leaf's own list if SortBillboards is to write the
// indices later, since it numbers the quads by that list.
void GenerateBillboardMesh(Mesh& mesh, const TreeDatabase& database, const Rectf* imposterRects,
                           const TreePlacement& placement, const int* trees, size_t treeCount, bool withIndices)
{
    const TerrainVector<TreeInstance>& instances = database.GetInstances();
    // Counted beforehand because the vertex buffer is sized once and must match the quads written
    // below.
    size_t quads = 0;
    for (size_t i = 0; i < treeCount; ++i)
        quads += HasTreePrototype(database, instances[size_t(trees[i])]) ? 1 : 0;
    constexpr uint32_t kBillboardChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                            (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    mesh.ResizeVertices(uint32_t(quads * 4), kBillboardChannels);
    StridedIterator<Vector3f> position = mesh.GetVertexBegin();
    StridedIterator<ColorRGBA32> color = mesh.GetColorBegin();
    StridedIterator<Vector2f> uv0 = mesh.GetUvBegin(0);
    StridedIterator<Vector2f> uv1 = mesh.GetUvBegin(1);
    // Grown as min and max, set as centre and extent once.
    MinMaxAABB bounds(Vector3f::zero, Vector3f::zero);
    size_t quad = 0;
    for (size_t i = 0; i < treeCount; ++i)
    {
        const TreeInstance& tree = instances[size_t(trees[i])];
        const TreeDatabase::Prototype* const prototype = database.FindPrototype(tree.index);
        if (prototype == nullptr)
        {
            // Skipping here also keeps tree.index from reaching the imposter rectangles, which
            // need one entry for each prototype.
            ErrorString("Prototype for tree missing.");
            continue;
        }
        const Vector3f base = TreeBasePosition(tree, placement);
        const ColorRGBA32 tint = ColorToBytes(ColorFromBytes(tree.color) * ColorFromBytes(tree.lightmapColor));
        const Rectf& rect = imposterRects[tree.index];
        const float H = prototype->treeHeight;
        const float T = prototype->treeTop;
        const float W = prototype->treeWidth;
        const float S = std::max(H, W);
        const float ws = tree.widthScale;
        const float hs = tree.heightScale;
        const float left = rect.x;
        const float right = rect.x + rect.width;
        // The quad is S high, so a tree wider than tall gets equal margins above and below. With H
        // = 4, T = 4, W = 6 and scale 1, S is 6 and the quad runs from -1 to 5 relative to the
        // base.
        const float bottom = (T - H - (S - H) / 2.0f) * hs;
        const float top = (T + (S - H) / 2.0f) * hs;
        // Bottom-left, bottom-right, top-left, top-right.
        const Vector2f corners0[4] = {Vector2f(left, -S * ws / 2.0f), Vector2f(right, -S * ws / 2.0f),
                                      Vector2f(left, S * ws / 2.0f), Vector2f(right, S * ws / 2.0f)};
        const Vector2f corners1[4] = {Vector2f(-W * ws / 2.0f, bottom), Vector2f(W * ws / 2.0f, bottom),
                                      Vector2f(-W * ws / 2.0f, top), Vector2f(W * ws / 2.0f, top)};
        for (int v = 0; v < 4; ++v)
        {
            const int at = int(quad * 4) + v;
            // The four vertices share the base position; what tells the corners apart is carried
            // in uv0 and uv1.
            position[at] = base;
            color[at] = tint;
            uv0[at] = corners0[v];
            uv1[at] = corners1[v];
        }
        const Vector3f center(base.x, base.y + (T - H / 2.0f) * hs, base.z);
        const Vector3f extent(W * ws / 2.0f, H * hs / 2.0f, W * ws / 2.0f);
        // The first quad replaces the zero box so that the world origin does not stay in the
        // bounds. A mesh without quads keeps the zero box.
        if (quad == 0)
            bounds = MinMaxAABB(center - extent, center + extent);
        bounds.Encapsulate(center - extent);
        bounds.Encapsulate(center + extent);
        ++quad;
    }
    AABB box;
    box.FromMinMaxAABB(bounds);
    mesh.SetBounds(box);
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), false);
    // The caller then has to supply the indices itself, as SortBillboards does in its own order.
    if (!withIndices)
        return;
    if (HoldsQuadIndices(mesh, quads))
    {
        // The same triangles: only the sub-mesh's range and bounds follow the new vertices.
        mesh.SetIndices(nullptr, uint32_t(quads * 6), 0, kPrimitiveTriangles, kBillboardIndexOptions | kIndicesOnlySizeRange);
        return;
    }
    dynamic_array<uint16_t> indices(quads * 6, kMemTempAlloc);
    for (size_t i = 0; i < quads; ++i)
        WriteQuadIndices(indices.data() + i * 6, int(i));
    mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kBillboardIndexOptions);
}
