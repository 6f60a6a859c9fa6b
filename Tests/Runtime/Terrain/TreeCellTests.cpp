/*
 * Checks how TreeCell sorts trees into a binary tree of cells and how the billboard mesh of a cell
 * is filled and reordered. Tests append instances to the tree database, then build cells from it
 * or ask an existing root to take in the newest one. Leaves hold indices into the instance list,
 * so the order of appending decides every expected index. Mesh contents are compared with values
 * worked out from the placement, where a world position is the corner plus the normalized position
 * times the size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LogCapture.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Terrain/TreeCell.h"
#include "TerrainTestSupport.h"

namespace
{
// Trees of one prototype over a terrain of 100 x 10 x 100 world units at (10, 0, 20).
class TreeCellTest : public TerrainTest
{
protected:
    // A prototype whose prefab mesh has the bounds (sizes from them, no materials).
    TreeDatabase& Trees(const AABB& bounds = AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 1)))
    {
        // Each call makes a fresh asset, so a test that loops over cases starts each with an empty
        // instance list. The assets stay alive until the test ends.
        TerrainData& data = NewTerrainData();
        Tamso::GameObject& prefab = CreateGameObject("Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        Keep(prefab);
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh.Reset();
        // The bounds have to be set before the prototypes are, because the prototype's sizes are
        // taken from them.
        mesh.SetBounds(bounds);
        Keep(mesh);
        static_cast<MeshFilter*>(prefab.QueryComponentExactType(ClassID(MeshFilter)))->SetSharedMesh(&mesh);
        static_cast<MeshRenderer*>(prefab.QueryComponentExactType(ClassID(MeshRenderer)))->SetMaterialCount(0);
        TreeDatabase& trees = data.GetTreeDatabase();
        trees.SetTreePrototypes({TreePrototype{PPtr<Tamso::GameObject>(&prefab), 1.0f}});
        return trees;
    }

    // Appends to the database only. An existing cell learns of the tree through a TryInsert call,
    // which is given no index and takes the last instance, so insert one tree at a time.
    static void Add(TreeDatabase& trees, float x, float z, int count = 1, int index = 0)
    {
        TreeInstance tree;
        tree.position = Vector3f(x, 0.0f, z);
        tree.widthScale = 1.0f;
        tree.heightScale = 1.0f;
        tree.color = ColorRGBA32(255, 255, 255, 255);
        tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        // Names the prototype. With the single prototype of this fixture, 0 is valid and any
        // higher number is a missing one.
        tree.index = index;
        for (int i = 0; i < count; ++i)
            trees.GetInstances().push_back(tree);
    }

    // Not put on the list of kept objects. A mesh handed to a cell is left to that cell, while a
    // test that uses a mesh on its own calls Keep.
    Mesh& NewMesh()
    {
        Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
        mesh.Reset();
        return mesh;
    }

    static std::vector<uint16_t> Indices(const Mesh& mesh)
    {
        // Reads from the start of sub-mesh 0 but for the index count of the whole mesh, so it
        // suits meshes with one sub-mesh. The result is a copy and survives a later refill.
        const uint16_t* const first = mesh.GetSubMeshBuffer(0);
        return std::vector<uint16_t>(first, first + mesh.GetTotalIndexCount());
    }

    const TreePlacement placement = {Vector3f(10, 0, 20), Vector3f(100, 10, 100)};
};

// One tree more than the limit of 500 would normally split, but no plane can part trees at the
// same spot. Splitting on would never end, so the cell must stay a leaf.
TEST_F(TreeCellTest, TreesAtOneSpotStayOneLeafHoweverMany)
{
    TreeDatabase& trees = Trees();
    Add(trees, 0.5f, 0.5f, 501);
    const OwnedPtr<TreeCell, kMemTerrain> root = TreeCell::Build(trees, placement, 500);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->GetIndices().size(), 501u);
    // The trees' boxes around the base at (60, 0, 70): 1 x 4 x 1 half sizes around y 2.
    EXPECT_EQ(root->GetBounds().GetMin(), Vector3f(59, 0, 69));
    EXPECT_EQ(root->GetBounds().GetMax(), Vector3f(61, 4, 71));
}

TEST_F(TreeCellTest, TheSplitTakesXOnlyWhenItsExtentIsStrictlyGreater)
{
    // The extents of x and z are 0.6 and 0.6, then 0.61 and 0.6, then 0 and 0.6. Only the second
    // case has the greater x, so the tie falls to z.
    const struct
    {
        float x1, z1;
        Vector3f normal;
    } cases[] = {{0.8f, 0.8f, Vector3f(0, 0, 1)}, {0.81f, 0.8f, Vector3f(1, 0, 0)}, {0.2f, 0.8f, Vector3f(0, 0, 1)}};
    for (const auto& c : cases)
    {
        TreeDatabase& trees = Trees();
        Add(trees, 0.2f, 0.2f);
        Add(trees, c.x1, c.z1);
        // Three trees against a limit of 2 force one split. The far tree sits in the middle of the
        // list, so the {0, 2} below shows that the order is kept.
        Add(trees, 0.2f, 0.2f);
        const OwnedPtr<TreeCell, kMemTerrain> root = TreeCell::Build(trees, placement, 2);
        ASSERT_FALSE(root->IsLeaf()) << c.x1;
        EXPECT_EQ(root->GetSplitNormal(), c.normal) << c.x1;
        // The far tree is on the positive side; the others keep their order.
        EXPECT_EQ(root->GetChild(0)->GetIndices(), (TerrainVector<int>{1})) << c.x1;
        EXPECT_EQ(root->GetChild(1)->GetIndices(), (TerrainVector<int>{0, 2})) << c.x1;
        // After a split the indices live in the leaves alone.
        EXPECT_TRUE(root->GetIndices().empty());
    }
}

TEST_F(TreeCellTest, ALeafTakesTreesUpToTwiceItsSizeThenAsksForARebuild)
{
    TreeDatabase& trees = Trees();
    // All on one spot, so the 999 trees form a single leaf although the limit is 500.
    Add(trees, 0.5f, 0.5f, 999);
    const OwnedPtr<TreeCell, kMemTerrain> root = TreeCell::Build(trees, placement, 500);
    Add(trees, 0.25f, 0.5f);
    // The 1000th tree just fits, as twice the limit is 1000. Its index is 999, the last in the
    // database.
    EXPECT_TRUE(root->TryInsert(placement, 500));
    EXPECT_EQ(root->GetIndices().size(), 1000u);
    EXPECT_EQ(root->GetIndices().back(), 999);
    // The bounds grow with the new tree: its base is at x 10 + 25 = 35 and its half width is 1,
    // which gives 34.
    EXPECT_EQ(root->GetBounds().GetMin().x, 34.0f);
    Add(trees, 0.5f, 0.5f);
    // With 1001 trees the leaf would pass twice its limit, so the insert is refused and the caller
    // has to build the cells anew.
    EXPECT_FALSE(root->TryInsert(placement, 500));
}

// The two first trees differ in x only, so the plane faces along x and the z of the inserted tree
// plays no part in choosing the side.
TEST_F(TreeCellTest, AnInsertedTreeGoesToTheSideOfItsPlaneAndDropsThatLeafsMesh)
{
    TreeDatabase& trees = Trees();
    Add(trees, 0.2f, 0.5f);
    Add(trees, 0.8f, 0.5f);
    const OwnedPtr<TreeCell, kMemTerrain> root = TreeCell::Build(trees, placement, 1);
    ASSERT_FALSE(root->IsLeaf());
    TreeCell& positive = *root->GetChild(0);
    // Gives the leaf the state of one already drawn and sorted, so that each reset below is
    // visible.
    positive.billboardMesh = &NewMesh();
    positive.meshState = TreeCell::kMeshUsed;
    positive.sortOrder = 3;
    Add(trees, 0.9f, 0.1f);
    EXPECT_TRUE(root->TryInsert(placement, 1));
    // The leaf now holds 2 trees, which is exactly twice the limit of 1 and so still allowed.
    EXPECT_EQ(positive.GetIndices(), (TerrainVector<int>{1, 2}));
    EXPECT_EQ(positive.billboardMesh, nullptr);
    EXPECT_EQ(positive.meshState, TreeCell::kNoMesh);
    // No octant has the number -1, so the next sort cannot mistake a new mesh for one already in
    // order.
    EXPECT_EQ(positive.sortOrder, -1);
    // The root's own bounds grow too, not just those of the leaf that took the tree.
    EXPECT_EQ(root->GetBounds().GetMax().x, 10.0f + 90.0f + 1.0f);
}

TEST_F(TreeCellTest, BillboardsAreResortedOnlyWhenTheCameraChangesOctant)
{
    TreeDatabase& trees = Trees();
    Add(trees, 0.3f, 0.5f);
    Add(trees, 0.7f, 0.5f);
    Add(trees, 0.5f, 0.5f);
    OwnedPtr<TreeCell, kMemTerrain> root = TreeCell::Build(trees, placement, 500);
    const AABB& bounds = root->GetBounds();
    // The number is a column plus three times a row: the column is 0 below the bounds in x, 1
    // inside and 2 above, the row 0 above them in z, 1 inside and 2 below. For (60, 0, -100) that
    // is 1 + 3 * 2 = 7.
    EXPECT_EQ(TreeCell::CameraOctant(bounds, Vector3f(0, 0, 200)), 0);
    EXPECT_EQ(TreeCell::CameraOctant(bounds, Vector3f(200, 0, 200)), 2);
    EXPECT_EQ(TreeCell::CameraOctant(bounds, Vector3f(60, 0, 70)), 4);
    EXPECT_EQ(TreeCell::CameraOctant(bounds, Vector3f(60, 0, -100)), 7);

    const Rectf rects[1] = {Rectf(0, 0, 1, 1)};
    root->billboardMesh = &NewMesh();
    GenerateBillboardMesh(*root->billboardMesh, trees, rects, placement, root->GetIndices().data(), 3, false);
    // Inside in x and z: the cell's own order.
    root->SortBillboards(4);
    // Tree i owns vertices 4i to 4i + 3 and six indices, two triangles that share the edge between
    // its second and third vertex.
    EXPECT_EQ(Indices(*root->billboardMesh), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}));
    // Past max.x: the trees with the least x, farthest from the camera, go first.
    const Vector3f east(200, 0, 70);
    root->SortBillboards(TreeCell::CameraOctant(bounds, east));
    EXPECT_EQ(root->sortOrder, 5);
    // Positions 0, 6 and 12 are the first index of each quad. Their values 0, 8 and 4 divided by 4
    // name the trees 0, 2 and 1, at x 40, 60 and 80.
    EXPECT_EQ(Indices(*root->billboardMesh)[0], 0);
    EXPECT_EQ(Indices(*root->billboardMesh)[6], 8);
    EXPECT_EQ(Indices(*root->billboardMesh)[12], 4);
    // Farther east in the same octant: the mesh keeps its indices.
    root->billboardMesh->SetIndices(nullptr, 0, 0, kPrimitiveTriangles, kIndices16Bit);
    root->SortBillboards(TreeCell::CameraOctant(bounds, Vector3f(400, 0, 70)));
    EXPECT_EQ(root->billboardMesh->GetTotalIndexCount(), 0u);
    // West of min.x: the trees with the greatest x first.
    root->SortBillboards(TreeCell::CameraOctant(bounds, Vector3f(-100, 0, 70)));
    EXPECT_EQ(root->sortOrder, 3);
    EXPECT_EQ(Indices(*root->billboardMesh)[0], 4);
}

TEST_F(TreeCellTest, ABillboardQuadCarriesTheTreesBaseOffsetsAndTint)
{
    // 3.8 wide (1.9 x the largest |x|, 2), 2 tall, its top at 2: wider than tall.
    TreeDatabase& trees = Trees(AABB(Vector3f(0, 1, 0), Vector3f(2, 1, 1)));
    Add(trees, 0.5f, 0.25f);
    trees.GetInstances()[0].widthScale = 2.0f;
    trees.GetInstances()[0].heightScale = 0.5f;
    trees.GetInstances()[0].color = ColorRGBA32(255, 128, 0, 255);
    trees.GetInstances()[0].lightmapColor = ColorRGBA32(128, 255, 255, 255);
    // Refers to a prototype that does not exist. It comes first in the list below, so the test
    // also shows that skipping it leaves no gap before the valid tree.
    Add(trees, 0.5f, 0.5f, 1, 7);
    const Rectf rects[1] = {Rectf(0.25f, 0, 0.5f, 1)};
    Mesh& mesh = NewMesh();
    Keep(mesh);
    const int list[2] = {1, 0};
    // Has to exist before the mesh is generated, or the message would be missed.
    LogCapture log;
    GenerateBillboardMesh(mesh, trees, rects, placement, list, 2, true);
    EXPECT_EQ(log.Count("Prototype for tree missing."), 1);
    ASSERT_EQ(mesh.GetVertexCount(), 4u);
    EXPECT_EQ(mesh.GetAvailableChannels(), 29u);
    const float W = 1.9f * 2.0f;
    const float H = 2.0f;
    // The square takes the larger of width and height, here 3.8 against 2.
    const float S = W;
    StridedIterator<Vector3f> position = mesh.GetVertexBegin();
    StridedIterator<Vector2f> uv0 = mesh.GetUvBegin(0);
    StridedIterator<Vector2f> uv1 = mesh.GetUvBegin(1);
    // All four corners carry the same base point, at x 10 + 50 and z 20 + 25. What sets them apart
    // is in the two texture coordinate sets.
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(position[v], Vector3f(60, 0, 45)) << v;
    EXPECT_FLOAT_EQ(uv0[0].x, 0.25f);
    EXPECT_FLOAT_EQ(uv0[3].x, 0.75f);
    // The first set pairs the texture's u with half the scaled square, 3.8 * 2 / 2 = 3.8, negative
    // on one side and positive on the other.
    EXPECT_FLOAT_EQ(uv0[0].y, -S * 2.0f / 2.0f);
    EXPECT_FLOAT_EQ(uv0[3].y, S * 2.0f / 2.0f);
    EXPECT_FLOAT_EQ(uv1[0].x, -W * 2.0f / 2.0f);
    // A square of side S centred on the tree's vertical centre (top 2, height 2: centre 1).
    EXPECT_FLOAT_EQ(uv1[0].y, (2.0f - H - (S - H) / 2.0f) * 0.5f);
    // With S - H = 1.8 the square reaches 0.9 past the tree at both ends. Scaled by 0.5, the
    // corners are at -0.45 and 1.45, whose mean is the 0.5 checked next.
    EXPECT_FLOAT_EQ(uv1[3].y, (2.0f + (S - H) / 2.0f) * 0.5f);
    EXPECT_FLOAT_EQ(0.5f * (uv1[0].y + uv1[3].y), 1.0f * 0.5f);
    std::vector<ColorRGBA32> colors(4);
    mesh.GetColors32(colors.data());
    // The tint is the product of both colours per channel over 255: red is 255 * 128 / 255 = 128
    // and green is 128 * 255 / 255 = 128.
    EXPECT_EQ(colors[0], ColorRGBA32(128, 128, 0, 255));
    EXPECT_EQ(Indices(mesh), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    // The scaled tree is 1 tall and stands on y 0, so its centre and its half height are both 0.5.
    // The bounds reach W in z as well as in x, although the prefab mesh is only 1 deep to each
    // side.
    EXPECT_EQ(mesh.GetBounds().GetCenter(), Vector3f(60, (2.0f - 1.0f) * 0.5f, 45));
    EXPECT_NEAR(mesh.GetBounds().GetExtent().x, W, 1e-5f);
    EXPECT_NEAR(mesh.GetBounds().GetExtent().y, 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.GetBounds().GetExtent().z, W, 1e-5f);
}
}

namespace
{
// A mesh refilled with as many trees keeps its triangles; its sub-mesh follows the new bounds.
TEST_F(TreeCellTest, ARefilledLooseMeshKeepsItsTrianglesAndFollowsItsTrees)
{
    TreeDatabase& trees = Trees();
    Add(trees, 0.1f, 0.1f);
    Add(trees, 0.2f, 0.1f);
    Add(trees, 0.9f, 0.9f);
    const Rectf rects[1] = {Rectf(0, 0, 1, 1)};
    Mesh& mesh = NewMesh();
    Keep(mesh);
    const int near[2] = {0, 1};
    GenerateBillboardMesh(mesh, trees, rects, placement, near, 2, true);
    const std::vector<uint16_t> two = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
    EXPECT_EQ(Indices(mesh), two);
    // Same number of trees but different ones, listed in another order. The triangles still match,
    // since they follow the place in the list and not the tree's index.
    const int far[2] = {2, 1};
    GenerateBillboardMesh(mesh, trees, rects, placement, far, 2, true);
    EXPECT_EQ(Indices(mesh), two);
    EXPECT_EQ(mesh.GetSubMesh(0).vertexCount, 8u);
    EXPECT_EQ(mesh.GetSubMesh(0).localAABB.GetCenter(), mesh.GetBounds().GetCenter());
    // Trees 2 and 1 stand at z 110 and 30, so the centre moves to 70. After the first fill both
    // trees were at 30, and stale bounds would still say so.
    EXPECT_NEAR(mesh.GetBounds().GetCenter().z, 20.0f + 50.0f, 1e-4f);
    const int one[1] = {2};
    // A different count is the case in which the triangles have to change: one tree leaves six
    // indices.
    GenerateBillboardMesh(mesh, trees, rects, placement, one, 1, true);
    EXPECT_EQ(Indices(mesh), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
}
}
