#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/TerrainSerialize.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Mesh;

// Where a terrain's trees stand, for the tree renderer: the terrain's world position and size.
struct TreePlacement
{
    Vector3f terrainPosition;
    Vector3f terrainSize;
};

// A cell of the tree renderer's cell tree: a leaf lists instances of the database, an inner cell
// splits its trees in two by a plane along x or z. Whole groups are rejected by distance and
// frustum, and a distant leaf is drawn as one billboard mesh that it keeps.
class TreeCell
{
public:
    // The states of a leaf's billboard mesh.
    enum MeshState
    {
        kMeshNotUsed = -1,  // made, not (yet) used this frame
        kNoMesh = 0,
        kMeshUsed = 1
    };

    explicit TreeCell(const TreeDatabase& database) : m_Database(database) {}
    // Destroys the billboard mesh and the children.
    ~TreeCell();
    TreeCell(const TreeCell&) = delete;
    TreeCell& operator=(const TreeCell&) = delete;

    // A root of every instance of the database, split into leaves of at most maxPerLeaf trees.
    static OwnedPtr<TreeCell, kMemTerrain> Build(const TreeDatabase& database, const TreePlacement& placement,
                                                 int maxPerLeaf);
    // Puts the database's newest instance into the leaf its position falls in; false when that
    // leaf already holds 2 x maxPerLeaf trees (the caller builds the cells again).
    bool TryInsert(const TreePlacement& placement, int maxPerLeaf);

    bool IsLeaf() const { return m_Children[0] == nullptr; }
    TreeCell* GetChild(int side) const { return m_Children[side].get(); }
    const TerrainVector<int>& GetIndices() const { return m_Indices; }
    const AABB& GetBounds() const { return m_Bounds; }
    const Vector3f& GetSplitNormal() const { return m_SplitNormal; }
    float GetSplitDistance() const { return m_SplitDistance; }

    // The camera's octant around the cell's bounds: columns 0..2 along x, rows 0, 3, 6 along z.
    static int CameraOctant(const AABB& bounds, const Vector3f& cameraPosition);
    // Writes the billboard mesh's indices with the trees farthest from a camera in the octant
    // first, unless the mesh was last sorted for it; octant 4 keeps the cell's order.
    void SortBillboards(int octant);

    // Destroys the leaf's billboard mesh, if any.
    void DestroyBillboardMesh();

    Mesh* billboardMesh = nullptr;
    int sortOrder = -1;
    int newSortOrder = -1;
    MeshState meshState = kNoMesh;

private:
    void Split(const TreePlacement& placement, int maxPerLeaf);
    // The box of the trees' world boxes, starting at the first tree's base.
    void ComputeBounds(const TreePlacement& placement);

    const TreeDatabase& m_Database;
    TerrainVector<int> m_Indices;
    AABB m_Bounds = AABB(Vector3f::zero, Vector3f::zero);
    Vector3f m_SplitNormal = Vector3f(1.0f, 0.0f, 0.0f);
    float m_SplitDistance = 0.0f;
    OwnedPtr<TreeCell, kMemTerrain> m_Children[2];
};

// The base of a tree in the world: its normalized position over the terrain.
Vector3f TreeBasePosition(const TreeInstance& tree, const TreePlacement& placement);
// The tree's world box: its prototype's bounds scaled about the base; a zero box at the base
// without a prototype.
AABB TreeWorldBox(const TreeInstance& tree, const TreeDatabase::Prototype* prototype, const TreePlacement& placement);

// The billboard quads of the trees (four vertices each: position, colour, uv0 and uv1) and their
// bounds, with the imposter rectangle of each prototype; trees without a prototype record are
// logged and skipped. With indices, the quads' triangles follow the list's order.
void GenerateBillboardMesh(Mesh& mesh, const TreeDatabase& database, const Rectf* imposterRects,
                           const TreePlacement& placement, const int* trees, size_t treeCount, bool withIndices);
