/*
 * Drives the level-of-detail choice of TerrainRenderer with cameras over generated rough
 * heightmaps and checks the states it leaves in the quad tree nodes. SelectLOD rewrites those
 * states for one camera, maximum LOD and pixel error; the helpers then count drawn nodes or look
 * one up by patch and level. For linked terrains, both selections run before
 * EnforceNeighbourRestriction, which works on the selected states. The lookups by patch are tested
 * apart from any selection, as they depend on the grid and the links alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "TerrainTestSupport.h"

namespace
{
// Heights of a rough surface: every patch level has a non-zero error.
void MakeRough(Heightmap& heightmap, float amplitude = 1.0f)
{
    const int width = heightmap.GetWidth();
    std::vector<float> heights(size_t(width) * size_t(width));
    // At amplitude 1 the normalized heights stay within 0 to 1; at 0.2 they stay within 0.4 to
    // 0.6, so the same grid gets smaller errors.
    for (int z = 0; z < width; ++z)
        for (int x = 0; x < width; ++x)
            heights[size_t(x + z * width)] =
                0.5f + 0.5f * amplitude * std::sin(float(x) * 1.7f) * std::cos(float(z) * 2.3f);
    heightmap.SetHeights(0, 0, width, width, heights.data(), false);
}

// A negative level counts the drawn nodes of the whole tree; otherwise only those of that level
// are counted.
int CountDrawn(const TerrainRenderer& renderer, int level = -1)
{
    int count = 0;
    for (const QuadTreeNode& node : renderer.GetNodes())
        count += node.state == QuadTreeNode::kDrawn && (level < 0 || node.level == level);
    return count;
}

const QuadTreeNode& NodeAt(const TerrainRenderer& renderer, const Heightmap& heightmap, int x, int y, int level)
{
    return renderer.GetNodes()[size_t(heightmap.PatchIndex(x, y, level))];
}

// For every drawn patch and side: the area across is drawn at the same level, split finer, or
// drawn exactly one level coarser (or lies outside every terrain).
void ExpectNeighboursAtMostOneLevelApart(TerrainRenderer& renderer)
{
    // The sides in order are x - 1, x + 1, y + 1 and y - 1, in patches of the node's own level.
    static constexpr int kDx[4] = {-1, 1, 0, 0};
    static constexpr int kDy[4] = {0, 0, 1, -1};
    for (const QuadTreeNode& node : renderer.GetNodes())
    {
        if (node.state != QuadTreeNode::kDrawn)
            continue;
        for (int side = 0; side < 4; ++side)
        {
            // Receives the terrain that holds the node across. The parent has to be looked up
            // there, because the coordinates of a node count from its own terrain's corner.
            TerrainRenderer* owner = nullptr;
            const QuadTreeNode* const across =
                renderer.FindNodeAndRenderer(node.x + kDx[side], node.y + kDy[side], node.level, owner);
            // No node means the outer border. A used node is either drawn at this level or split
            // into finer ones, and a finer neighbour is checked from its own side when its terrain
            // is passed in.
            if (across == nullptr || across->state != QuadTreeNode::kUnused)
                continue;
            // An unused node is covered by something coarser, which may only be its direct parent:
            // patch (5, 2) of level 0 must lie under a drawn patch (2, 1) of level 1.
            const QuadTreeNode* const parent = owner->FindNode(across->x / 2, across->y / 2, across->level + 1);
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->state, QuadTreeNode::kDrawn)
                << "patch " << node.x << "," << node.y << " level " << node.level << " side " << side;
        }
    }
}

class TerrainLOD : public TerrainRenderTest
{
protected:
    // With 129 samples over 512 units, neighbouring samples are 4 units apart; with 257 they are 2
    // apart.
    TerrainData& RoughTerrain(int resolution = 129)
    {
        TerrainData& data = NewTerrainData(resolution);
        data.GetHeightmap().SetSize(Vector3f(512.0f, 40.0f, 512.0f));
        MakeRough(data.GetHeightmap());
        return data;
    }
};

// One camera hovers over the middle and the other is far outside, so distance cannot be what picks
// the root. One drawn node that is also the last in the list leaves room for no other patch.
TEST_F(TerrainLOD, AMaximumLODOfTheLevelCountDrawsTheRootWhereverTheCameraIs)
{
    TerrainData& data = RoughTerrain();
    TerrainRenderer renderer(PPtr<TerrainData>(&data), Vector3f(0.0f, 0.0f, 0.0f), -1);
    const int levels = data.GetHeightmap().GetLevels();
    for (const Vector3f& position : {Vector3f(256.0f, 20.0f, 256.0f), Vector3f(-4000.0f, 500.0f, 0.0f)})
    {
        Camera& camera = NewCamera(position);
        renderer.SelectLOD(camera, levels, 5.0f, 1000.0f);
        EXPECT_EQ(CountDrawn(renderer), 1);
        EXPECT_EQ(renderer.GetNodes().back().state, QuadTreeNode::kDrawn);
        // Beyond the levels is clamped.
        renderer.SelectLOD(camera, levels + 3, 5.0f, 1000.0f);
        EXPECT_EQ(CountDrawn(renderer), 1);
    }
}

TEST_F(TerrainLOD, ACameraInsideAPatchSplitsItDownToTheMaximumLOD)
{
    TerrainData& data = RoughTerrain();
    const Heightmap& heightmap = data.GetHeightmap();
    TerrainRenderer renderer(PPtr<TerrainData>(&data), Vector3f(0.0f, 0.0f, 0.0f), -1);
    // Sample (24, 24) lies in patch (1, 1) of level 0.
    Camera& camera = NewCamera(Vector3f(24.0f * 4.0f, heightmap.GetHeight(24, 24), 24.0f * 4.0f));
    for (const int maxLOD : {0, 1})
    {
        // The huge pixel error would accept the coarsest patch from any distance, so only the
        // camera's place inside a patch can force the splits.
        renderer.SelectLOD(camera, maxLOD, 1000000.0f, 1000.0f);
        // Shifting the level 0 patch (1, 1) right by the level gives its ancestor: (1, 1) for LOD
        // 0 and (0, 0) for LOD 1.
        EXPECT_EQ(NodeAt(renderer, heightmap, 1 >> maxLOD, 1 >> maxLOD, maxLOD).state, QuadTreeNode::kDrawn) << maxLOD;
        EXPECT_EQ(CountDrawn(renderer, maxLOD) > 0, true);
    }
}

TEST_F(TerrainLOD, MorePixelErrorDrawsCoarserPatchesAndATallerViewFinerOnes)
{
    TerrainData& data = RoughTerrain(257);
    TerrainRenderer renderer(PPtr<TerrainData>(&data), Vector3f(0.0f, 0.0f, 0.0f), -1);
    // Standing outside the terrain and turned to look along +x over it, the camera is inside no
    // patch, so the pixel error decides the splits.
    Camera& camera = NewCamera(Vector3f(-100.0f, 60.0f, 256.0f), Vector3f(0.0f, 90.0f, 0.0f));
    // Half of the 64 pixel target leaves a view 32 pixels tall.
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 0.5f));
    renderer.SelectLOD(camera, 0, 5.0f, 1000.0f);
    const int fine = CountDrawn(renderer);
    renderer.SelectLOD(camera, 0, 20.0f, 1000.0f);
    const int coarse = CountDrawn(renderer);
    EXPECT_LT(coarse, fine);
    // The same error over twice the pixel height.
    renderer.SelectLOD(camera, 0, 10.0f, 1000.0f);
    const int halfHeight = CountDrawn(renderer);
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    renderer.SelectLOD(camera, 0, 10.0f, 1000.0f);
    EXPECT_GT(CountDrawn(renderer), halfHeight);
}

TEST_F(TerrainLOD, TheRestrictionKeepsDrawnNeighboursWithinOneLevelAcrossTerrains)
{
    TerrainData& left = RoughTerrain(257);
    TerrainData& right = RoughTerrain(257);
    // The flatter right terrain tends to settle for coarser patches than the left, which gives the
    // restriction a difference to even out at the edge.
    MakeRough(right.GetHeightmap(), 0.2f);
    TerrainRenderer leftRenderer(PPtr<TerrainData>(&left), Vector3f(0.0f, 0.0f, 0.0f), -1);
    TerrainRenderer rightRenderer(PPtr<TerrainData>(&right), Vector3f(512.0f, 0.0f, 0.0f), -1);
    leftRenderer.SetNeighbors(nullptr, nullptr, &rightRenderer, nullptr);
    rightRenderer.SetNeighbors(&leftRenderer, nullptr, nullptr, nullptr);
    // Close to the shared edge, low over the left terrain.
    Camera& camera = NewCamera(Vector3f(500.0f, 25.0f, 10.0f));
    // Both trees need their states for this camera before either is restricted, since each
    // restriction looks across the border into the other tree.
    leftRenderer.SelectLOD(camera, 0, 1.0f, 1000.0f);
    rightRenderer.SelectLOD(camera, 0, 1.0f, 1000.0f);
    leftRenderer.EnforceNeighbourRestriction();
    rightRenderer.EnforceNeighbourRestriction();
    ExpectNeighboursAtMostOneLevelApart(leftRenderer);
    ExpectNeighboursAtMostOneLevelApart(rightRenderer);
    // Guards against an empty pass: if both terrains drew only coarse patches, the neighbour check
    // would hold without proving much.
    EXPECT_GT(CountDrawn(leftRenderer, 0), 0);
}

TEST_F(TerrainLOD, NeighbourLookupsCrossOneBorderOnlyIntoALinkedTerrain)
{
    TerrainData& data = RoughTerrain(65);
    TerrainRenderer a(PPtr<TerrainData>(&data), Vector3f(0.0f, 0.0f, 0.0f), -1);
    TerrainRenderer b(PPtr<TerrainData>(&data), Vector3f(256.0f, 0.0f, 0.0f), -1);
    // 65 samples make 4 x 4 patches of level 0, then 2 x 2, then the root at level 2. Column 4,
    // level -1 and level 3 are thus each just out of range.
    EXPECT_EQ(a.FindNode(4, 0, 0), nullptr);
    EXPECT_EQ(a.FindNode(0, 0, -1), nullptr);
    EXPECT_EQ(a.FindNode(0, 0, 3), nullptr);
    a.SetNeighbors(nullptr, nullptr, &b, nullptr);
    TerrainRenderer* owner = nullptr;
    // Column 4 is one past the last column, so it wraps to column 0 of the linked terrain and
    // keeps its row.
    const QuadTreeNode* const across = a.FindNodeAndRenderer(4, 1, 0, owner);
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(owner, &b);
    EXPECT_EQ(across->x, 0);
    EXPECT_EQ(across->y, 1);
    // Two columns past the edge finds nothing, although the linked terrain has a column 1: a
    // lookup steps over by one patch at most.
    EXPECT_EQ(a.FindNode(5, 1, 0), nullptr);
}
}
