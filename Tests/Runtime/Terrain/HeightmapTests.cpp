/*
 * Checks the heightmap's sample storage, its queries and the levels of patches that keep errors
 * and bounds over it. Heights go in as normalized floats through SetHeights, are stored as
 * integers from 0 to 32766, and come back normalized from GetHeights or in world units from
 * GetHeight. Each level halves the patches a side until one is left. An immediate write updates
 * the errors at once, while a deferred one leaves them at infinity until ApplyDeferredErrors runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Scene/GameObject.h"
#include "TerrainTestSupport.h"

namespace
{
// Serves both as an out of range height to write and as the marker of a patch error still waiting
// to be computed.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class HeightmapTest : public TerrainTest
{
protected:
    // One normalized height written at a sample.
    static void Write(Heightmap& heightmap, int x, int y, float value, bool deferred = false)
    {
        // The address of the by-value parameter is good for the length of this call, and a 1 x 1
        // rectangle reads just that float.
        heightmap.SetHeights(x, y, 1, 1, &value, deferred);
    }

    // The patches, as indices, whose error is +infinity.
    static std::set<int> DeferredPatches(const Heightmap& heightmap)
    {
        std::set<int> patches;
        // Level 0 is the finest. With 65 samples GetLevels is 2, so the loops visit 16 + 4 + 1 =
        // 21 patches.
        for (int level = 0; level <= heightmap.GetLevels(); ++level)
        {
            const int count = 1 << (heightmap.GetLevels() - level);
            for (int py = 0; py < count; ++py)
                for (int px = 0; px < count; ++px)
                    if (heightmap.GetPatchError(px, py, level) == kInfinity)
                        patches.insert(heightmap.PatchIndex(px, py, level));
        }
        return patches;
    }
};

TEST_F(HeightmapTest, TheResolutionBecomesSixteenTimesAPowerOfTwoPlusOne)
{
    // The widths follow from dividing by 17 in integers, going up to a power of two of at least 2,
    // then taking 16 times that plus 1. 100 / 17 = 5 becomes 8 and gives 129; 51 / 17 = 3 becomes
    // 4 and gives 65, but 50 / 17 = 2 gives 33. Eight patches a side mean 3 levels and 64 + 16 + 4
    // + 1 = 85 patches.
    const struct
    {
        int resolution;
        int width;
        int levels;
        int patches;
    } cases[] = {{513, 513, 5, 1365}, {100, 129, 3, 85}, {50, 33, 1, 5}, {0, 33, 1, 5}, {-40, 33, 1, 5},
                 {34, 33, 1, 5},      {51, 65, 2, 21},  {68, 65, 2, 21}, {85, 129, 3, 85}, {512, 513, 5, 1365}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.resolution);
        TerrainData& terrainData = NewTerrainData(65);
        Heightmap& heightmap = terrainData.GetHeightmap();
        // A non-zero sample beforehand lets the last check show that resizing clears the heights,
        // even for 51 and 68, which leave the width at 65.
        Write(heightmap, 3, 3, 0.7f);
        EXPECT_TRUE(heightmap.SetResolution(c.resolution));
        EXPECT_EQ(heightmap.GetWidth(), c.width);
        EXPECT_EQ(heightmap.GetLength(), c.width);
        EXPECT_EQ(heightmap.GetLevels(), c.levels);
        EXPECT_EQ(heightmap.GetPatchCount(), c.patches);
        EXPECT_EQ(Heightmap::GetAdjustedSize(c.resolution), c.width);
        EXPECT_TRUE(heightmap.HasConsistentData());
        const std::vector<float> heights = ReadAllHeights(heightmap);
        EXPECT_EQ(std::count(heights.begin(), heights.end(), 0.0f), std::ptrdiff_t(heights.size()));
    }
    EXPECT_EQ(Heightmap::GetAdjustedSize(300), 513);
}

TEST_F(HeightmapTest, AResolutionPastTheLargestGridIsRefusedAndChangesNothing)
{
    TerrainData& terrainData = NewTerrainData(65);
    Heightmap& heightmap = terrainData.GetHeightmap();
    Write(heightmap, 4, 5, 0.25f);
    // With a user attached, a message sent by a refused call would be recorded.
    NewUser(terrainData);
    // 34832 / 17 = 2048: 32769 samples a side is the largest grid; 34833 would be 65537.
    EXPECT_EQ(Heightmap::GetAdjustedSize(34832), 32769);
    EXPECT_EQ(Heightmap::GetAdjustedSize(34833), 65537);
    // The largest int is the hard case: 2147483647 / 17 = 126322567 goes up to 2^27, and 16 times
    // that is 2^31, one past the int range. The limit has to be tested before that product is
    // formed in an int.
    for (const int resolution : {34833, 1 << 30, std::numeric_limits<int>::max()})
    {
        LogCapture log;
        TerrainChangeRecorder::s_Messages.clear();
        EXPECT_FALSE(heightmap.SetResolution(resolution));
        EXPECT_NE(log.Text().find("too large"), std::string::npos) << log.Text();
        EXPECT_EQ(heightmap.GetWidth(), 65);
        EXPECT_EQ(heightmap.GetRawHeight(4, 5), 8192);
        EXPECT_TRUE(TerrainChangeRecorder::s_Messages.empty());
    }
}

TEST_F(HeightmapTest, TheWorldSizeSetsTheScaleAndReadsBack)
{
    Heightmap& heightmap = NewTerrainData(513).GetHeightmap();
    EXPECT_EQ(heightmap.GetScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(heightmap.GetSize(), Vector3f(512, 1, 512));
    // 513 samples have 512 intervals, so the x and z scales are 1000 / 512 = 1.953125, while the y
    // scale is the height itself.
    heightmap.SetSize(Vector3f(1000, 600, 1000));
    EXPECT_EQ(heightmap.GetScale(), Vector3f(1000.0f / 512.0f, 600.0f, 1000.0f / 512.0f));
    EXPECT_EQ(heightmap.GetSize(), Vector3f(1000, 600, 1000));
    // The scale stays with a new resolution: the world size follows the samples.
    heightmap.SetResolution(33);
    // 32 intervals * 1.953125 = 62.5 units. Dividing by a power of two is exact here, so equality
    // holds.
    EXPECT_EQ(heightmap.GetSize(), Vector3f(32.0f * 1000.0f / 512.0f, 600, 32.0f * 1000.0f / 512.0f));
}

TEST_F(HeightmapTest, WrittenHeightsAreRoundedAndClampedToTheStoredRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The stored value is floor(written * 32766 + 0.5) within 0 to 32766: 0.5 gives 16383, and
    // 0.49 of a step gives floor(0.99) = 0. NaN compares false with everything, so it ends at 0
    // only if the clamp is written to catch it.
    const struct
    {
        float written;
        int stored;
    } cases[] = {{0.5f, 16383}, {1.0f, 32766}, {1.2f, 32766}, {-0.1f, 0}, {nan, 0}, {0.0f, 0},
                 {kInfinity, 32766}, {-kInfinity, 0}, {1.0f / 32766.0f, 1}, {0.49f / 32766.0f, 0}};
    Heightmap& heightmap = NewTerrainData(33).GetHeightmap();
    heightmap.SetSize(Vector3f(32, 10, 32));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.written);
        Write(heightmap, 7, 9, c.written);
        EXPECT_EQ(heightmap.GetRawHeight(7, 9), c.stored);
        float read = -1.0f;
        heightmap.GetHeights(7, 9, 1, 1, &read);
        EXPECT_EQ(read, float(c.stored) / 32766.0f);
    }
    Write(heightmap, 7, 9, 0.5f);
    float read = 0.0f;
    heightmap.GetHeights(7, 9, 1, 1, &read);
    EXPECT_EQ(read, 0.5f);
    // GetHeight applies the world height that GetHeights leaves out: 0.5 * 10 = 5.
    EXPECT_EQ(heightmap.GetHeight(7, 9), 0.5f * 10.0f);
}

TEST_F(HeightmapTest, ARectangleIsWrittenColumnByColumnAndReadRowByRow)
{
    Heightmap& heightmap = NewTerrainData(33).GetHeightmap();
    // Three wide, two high: values[i + j * 3] goes to (10 + i, 20 + j).
    const float values[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    heightmap.SetHeights(10, 20, 3, 2, values, false);
    // values[2] belongs to i = 2, j = 0: 0.3 * 32766 = 9829.8 is stored as 9830.
    EXPECT_EQ(heightmap.GetRawHeight(12, 20), int(std::floor(0.3f * 32766.0f + 0.5f)));
    EXPECT_EQ(heightmap.GetRawHeight(10, 21), int(std::floor(0.4f * 32766.0f + 0.5f)));
    // Storage runs along y first, with index y + x * width, here 21 + 10 * 33 = 351. The caller's
    // arrays run along x first.
    EXPECT_EQ(heightmap.GetRawHeights()[21 + 10 * 33], heightmap.GetRawHeight(10, 21));
    float read[6];
    heightmap.GetHeights(10, 20, 3, 2, read);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(read[i], values[i], 0.5f / 32766.0f);
    // The samples just past the rectangle in x and in y must stay untouched.
    EXPECT_EQ(heightmap.GetRawHeight(13, 20), 0);
    EXPECT_EQ(heightmap.GetRawHeight(10, 22), 0);
}

TEST_F(HeightmapTest, OnlyRectanglesInsideTheGridAreContained)
{
    const Heightmap& heightmap = NewTerrainData(33).GetHeightmap();
    // Empty rectangles count as inside even at the far edge, since 33 + 0 <= 33. In the last case
    // 1 + 0x7FFFFFFF does not fit an int, so the check has to do without that sum.
    const struct
    {
        int x, y, width, height;
        bool inside;
    } cases[] = {{0, 0, 33, 33, true},  {1, 0, 33, 1, false}, {0, 1, 1, 33, false}, {32, 32, 1, 1, true},
                 {-1, 0, 1, 1, false},  {0, -1, 1, 1, false}, {5, 5, -1, 1, false}, {5, 5, 1, -2, false},
                 {5, 5, 0, 0, true},    {33, 0, 0, 1, true},  {1, 0, 0x7FFFFFFF, 1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(heightmap.ContainsRectangle(c.x, c.y, c.width, c.height), c.inside)
            << c.x << ", " << c.y << ", " << c.width << " x " << c.height;
}

TEST_F(HeightmapTest, SampleQueriesClampToTheBorder)
{
    Heightmap& heightmap = NewTerrainData(33).GetHeightmap();
    heightmap.SetSize(Vector3f(64, 20, 64));
    Write(heightmap, 0, 32, 0.75f);
    Write(heightmap, 32, 0, 0.25f);
    // Each coordinate is clamped by itself: (-5, 10000) becomes (0, 32) and gives 0.75 * 20 = 15.
    // Rounding to a stored step costs up to 0.5 / 32766 * 20 = 0.0003, which the tolerance covers.
    const struct
    {
        int x, y;
        float height;
    } cases[] = {{-5, 10000, 15.0f}, {0, 33, 15.0f}, {40, -3, 5.0f}, {32, 0, 5.0f}, {16, 16, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(heightmap.GetHeight(c.x, c.y), c.height, 1e-3f) << c.x << ", " << c.y;
}

TEST_F(HeightmapTest, InterpolationFollowsTheTriangleOfTheCell)
{
    Heightmap& heightmap = NewTerrainData(33).GetHeightmap();
    heightmap.SetSize(Vector3f(32, 1, 32));
    // The cell (4, 6)-(5, 7): h00 0, h10 0.4, h01 0.2, h11 1 (normalized heights).
    Write(heightmap, 5, 6, 0.4f);
    Write(heightmap, 4, 7, 0.2f);
    Write(heightmap, 5, 7, 1.0f);
    Write(heightmap, 16, 16, 0.6f);
    Write(heightmap, 0, 32, 0.9f);
    // Expected values are built from stored heights rather than the literals, so storage rounding
    // does not count as an error.
    const auto h = [&](int x, int y) { return heightmap.GetHeight(x, y); };
    // The two triangle cases come to 0.75 * 0.4 + 0.25 * 0.6 = 0.45 and 0.75 * 0.2 + 0.25 * 0.8 =
    // 0.35. Bilinear blending would give 0.425 and 0.325, so they tell the two methods apart.
    const struct
    {
        float u, v;
        float expected;
    } cases[] = {
        {0.5f, 0.5f, h(16, 16)},
        {-1.0f, 2.0f, h(0, 32)},
        {1.0f, 1.0f, h(32, 32)},
        // tx 0.75 > ty 0.25: the triangle through (5, 6).
        {4.75f / 32.0f, 6.25f / 32.0f, h(4, 6) + 0.75f * (h(5, 6) - h(4, 6)) + 0.25f * (h(5, 7) - h(5, 6))},
        // tx 0.25 <= ty 0.75: the triangle through (4, 7).
        {4.25f / 32.0f, 6.75f / 32.0f, h(4, 6) + 0.75f * (h(4, 7) - h(4, 6)) + 0.25f * (h(5, 7) - h(4, 7))},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(heightmap.GetInterpolatedHeight(c.u, c.v), c.expected, 1e-5f) << c.u << ", " << c.v;
    // NaN is taken as 0 and 1e30 clamps to 1, which leads to sample (0, 32).
    EXPECT_EQ(heightmap.GetInterpolatedHeight(std::numeric_limits<float>::quiet_NaN(), 1e30f), h(0, 32));
}

TEST_F(HeightmapTest, AFlatMapHasNoSteepnessUpNormalsAndNoPatchErrors)
{
    Heightmap& heightmap = NewTerrainData(65).GetHeightmap();
    heightmap.SetSize(Vector3f(100, 30, 100));
    const float values[4] = {0.3f, 0.3f, 0.3f, 0.3f};
    // Covers the map with 33 * 33 small writes, cut to one sample at index 64. The errors pass
    // through uneven states on the way and must still settle at zero.
    for (int x = 0; x < 65; x += 2)
        for (int y = 0; y < 65; y += 2)
            heightmap.SetHeights(x, y, x < 64 ? 2 : 1, y < 64 ? 2 : 1, values, false);
    for (const float u : {0.0f, 0.3f, 0.77f, 1.0f})
    {
        EXPECT_EQ(heightmap.GetSteepness(u, 1.0f - u), 0.0f);
        EXPECT_EQ(heightmap.GetInterpolatedNormal(u, u), Vector3f(0, 1, 0));
    }
    EXPECT_EQ(heightmap.GetNormal(0, 64), Vector3f(0, 1, 0));
    // Checks the diagonal patches of each level. Interpolating 0.3 in floats can leave a rounding
    // residue, hence the tolerance; the all-zero map below has nothing to round.
    for (int level = 0; level <= 2; ++level)
        for (int p = 0; p < (1 << (2 - level)); ++p)
            EXPECT_NEAR(heightmap.GetPatchError(p, p, level), 0.0f, 1e-5f);
    // All zero: exactly none.
    const Heightmap& zero = NewTerrainData(65).GetHeightmap();
    for (int level = 0; level <= 2; ++level)
        EXPECT_EQ(zero.GetPatchError(0, 0, level), 0.0f);
    EXPECT_EQ(zero.GetSteepness(0.4f, 0.6f), 0.0f);
}

TEST_F(HeightmapTest, TheNormalLeansAwayFromTheSlope)
{
    Heightmap& heightmap = NewTerrainData(33).GetHeightmap();
    // A height of 32766 makes one stored step one world unit, so the ramp value i / 32766 is i
    // units high.
    heightmap.SetSize(Vector3f(32, 32766, 32));
    // A ramp rising one world unit per sample along x.
    std::vector<float> ramp(33 * 33);
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 33; ++i)
            ramp[size_t(i + j * 33)] = float(i) / 32766.0f;
    heightmap.SetHeights(0, 0, 33, 33, ramp.data(), false);
    // Sobel: dX = 8 units, so the normal is normalize(-8, 8, 0).
    const Vector3f normal = heightmap.GetNormal(10, 10);
    // The heights on either side differ by 2, and the weights 1, 2, 1 give (1 + 2 + 1) * 2 = 8.
    // Sample (10, 10) lies away from the border, so no neighbour is clamped.
    EXPECT_NEAR(normal.x, -std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(normal.y, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-6f);
    EXPECT_NEAR(heightmap.GetSteepness(0.5f, 0.5f), 45.0f, 1e-3f);
}

TEST_F(HeightmapTest, APatchErrorIsTheLargestMissOfItsCoarseSamples)
{
    Heightmap& heightmap = NewTerrainData(33).GetHeightmap();
    heightmap.SetSize(Vector3f(32, 10, 32));
    // (1, 1) is no sample of the level-1 patch, whose samples lie 2 apart.
    Write(heightmap, 1, 1, 1.0f);
    // Level 0 uses every sample and misses nothing. Level 1 sees only zeros around (1, 1) and
    // misses the full 1.0 * 10 world units.
    EXPECT_EQ(heightmap.GetPatchError(0, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(heightmap.GetPatchError(0, 0, 1), 10.0f);
    // The ranges hold the patch's own samples only.
    const AABB fine = heightmap.GetPatchBounds(0, 0, 0);
    EXPECT_EQ(fine.GetCenter(), Vector3f(8, 5, 8));
    EXPECT_EQ(fine.GetExtent(), Vector3f(8, 5, 8));
    const AABB coarse = heightmap.GetPatchBounds(0, 0, 1);
    // The coarse box leaves the spike out, so it does not enclose the finer surface; the patch
    // error accounts for the difference.
    EXPECT_EQ(coarse.GetCenter(), Vector3f(16, 0, 16));
    EXPECT_EQ(coarse.GetExtent(), Vector3f(16, 0, 16));
    // Flat again: no error.
    Write(heightmap, 1, 1, 0.0f);
    EXPECT_EQ(heightmap.GetPatchError(0, 0, 1), 0.0f);
    // The range shrinks again after the spike is gone, so it is recomputed and not merely widened.
    EXPECT_EQ(heightmap.GetPatchBounds(0, 0, 0).GetExtent().y, 0.0f);
}

TEST_F(HeightmapTest, DeferredErrorsWaitAtInfinityUntilTheyAreApplied)
{
    Heightmap& heightmap = NewTerrainData(65).GetHeightmap();
    heightmap.SetSize(Vector3f(64, 10, 64));
    // The write touches one sample around itself, x 39 to 41 and y 2 to 4, which meets a single
    // patch on each level.
    Write(heightmap, 40, 3, 1.0f, true);
    // Level 0: the patch from x0 = 32 (x0 = 48 begins past 41); level 1 from 32; the root.
    const std::set<int> expected = {heightmap.PatchIndex(2, 0, 0), heightmap.PatchIndex(1, 0, 1),
                                    heightmap.PatchIndex(0, 0, 2)};
    EXPECT_EQ(DeferredPatches(heightmap), expected);
    // The ranges are up to date already.
    EXPECT_FLOAT_EQ(heightmap.GetPatchBounds(2, 0, 0).GetMax().y, 10.0f);
    dynamic_array<int> applied(kMemTempAlloc);
    heightmap.ApplyDeferredErrors(applied);
    EXPECT_EQ(std::set<int>(applied.begin(), applied.end()), expected);
    // The set above would hide duplicates; equal sizes show that each patch is reported once.
    EXPECT_EQ(applied.size(), expected.size());
    EXPECT_TRUE(DeferredPatches(heightmap).empty());
    EXPECT_FLOAT_EQ(heightmap.GetPatchError(0, 0, 2), 10.0f);
    // Nothing waits any more, and the list that held three patches comes back empty, so the call
    // replaces its contents.
    heightmap.ApplyDeferredErrors(applied);
    EXPECT_TRUE(applied.empty());
}

TEST_F(HeightmapTest, TheTouchedPatchesReachOneSampleBeyondTheirSpan)
{
    // Neighbouring patches share their border sample: column 0 holds samples 0 to 16 and column 1
    // holds 16 to 32. A write at 17 touches 16 to 18 and so both columns; at 18 it touches 17 to
    // 19, only column 1; at 15 it touches 14 to 16, both again.
    const struct
    {
        int x;
        std::vector<int> columns;  // level-0 patch columns touched in row 0
    } cases[] = {{16, {0, 1}}, {17, {0, 1}}, {18, {1}}, {15, {0, 1}}, {14, {0}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        Heightmap& heightmap = NewTerrainData(33).GetHeightmap();
        Write(heightmap, c.x, 5, 0.5f, true);
        // The root patch spans the whole grid, so it is expected in each case. y = 5 reaches 4 to
        // 6 and stays in row 0.
        std::set<int> expected = {heightmap.PatchIndex(0, 0, 1)};
        for (const int column : c.columns)
            expected.insert(heightmap.PatchIndex(column, 0, 0));
        EXPECT_EQ(DeferredPatches(heightmap), expected);
    }
}

TEST_F(HeightmapTest, PatchesAreNumberedFinestLevelFirstRowByRow)
{
    const Heightmap& heightmap = NewTerrainData(129).GetHeightmap();
    // With 3 levels above the finest, the counts are 64, 16, 4 and 1, so the levels start at 0,
    // 64, 80 and 84. Patch (3, 3) of level 1 is 64 + 3 + 3 * 4 = 79.
    ASSERT_EQ(heightmap.GetLevels(), 3);
    EXPECT_EQ(heightmap.PatchIndex(0, 0, 0), 0);
    EXPECT_EQ(heightmap.PatchIndex(7, 0, 0), 7);
    EXPECT_EQ(heightmap.PatchIndex(0, 1, 0), 8);
    EXPECT_EQ(heightmap.PatchIndex(0, 0, 1), 64);
    EXPECT_EQ(heightmap.PatchIndex(3, 3, 1), 79);
    EXPECT_EQ(heightmap.PatchIndex(0, 0, 2), 80);
    EXPECT_EQ(heightmap.PatchIndex(0, 0, 3), 84);
    EXPECT_EQ(heightmap.GetPatchCount(), 85);
}

TEST_F(HeightmapTest, HeightChangesReachTheUsers)
{
    TerrainData& terrainData = NewTerrainData(33);
    Heightmap& heightmap = terrainData.GetHeightmap();
    const int user = NewUser(terrainData).GetInstanceID();
    Write(heightmap, 1, 1, 0.5f);
    // The height is the same as before, yet a message is still expected: it reports the write, not
    // a changed value. A deferred write sends 4 where an immediate one sends 1.
    Write(heightmap, 1, 1, 0.5f, true);
    heightmap.SetSize(Vector3f(10, 10, 10));
    heightmap.SetResolution(65);
    const std::vector<TerrainMessage> expected = {{user, 1, -1}, {user, 4, -1}, {user, 1, -1}, {user, 1, -1}};
    EXPECT_EQ(TerrainChangeRecorder::s_Messages, expected);
}
}
