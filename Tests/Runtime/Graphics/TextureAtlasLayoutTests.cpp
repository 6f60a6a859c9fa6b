/*
 * Checks what LayoutTextureAtlas decides for a set of sources: the atlas size, the order of
 * insertion, the place and packed size of each source, and the compression mode. The sources go in
 * as an array with a count, a maximum side and a padding, and the results are read back from an
 * AtlasLayout. The last two tests leave that call aside and insert rectangles straight into an
 * AtlasNode tree, to pin down how it splits its space.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Graphics/Texture/TextureAtlasLayout.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// The defaults describe an uncompressed source without mipmaps, so tests about size need to name
// only the two sides.
AtlasSource Source(int width, int height, int format = kTexFormatRGBA32, bool mipMaps = false)
{
    return {width, height, format, mipMaps};
}

TEST(TextureAtlasLayout, FourEqualSquaresFillTwoByTwo)
{
    // Four squares of 64 cover 4 * 4096 = 16384 pixels, which is exactly 128 * 128, so the atlas
    // has no room to spare.
    const std::vector<AtlasSource> sources(4, Source(64, 64));
    AtlasLayout layout;
    ASSERT_TRUE(LayoutTextureAtlas(sources.data(), 4, 2048, 0, layout));
    EXPECT_EQ(128, layout.width);
    EXPECT_EQ(128, layout.height);
    std::set<std::pair<float, float>> corners;
    for (const AtlasPlacement& placement : layout.placements)
    {
        const Rectf rect = AtlasPlacementRect(placement, layout.width, layout.height);
        EXPECT_FLOAT_EQ(0.5f, rect.width);
        EXPECT_FLOAT_EQ(0.5f, rect.height);
        corners.insert({rect.x, rect.y});
    }
    // A set ignores which source got which corner, but two placements on the same corner would
    // collapse into one entry and fail the comparison.
    EXPECT_EQ((std::set<std::pair<float, float>>{{0, 0}, {0.5f, 0}, {0, 0.5f}, {0.5f, 0.5f}}), corners);
}

TEST(TextureAtlasLayout, SizeStartsFromTheAreaEstimate)
{
    const AtlasSource source = Source(100, 50);
    AtlasLayout layout;
    ASSERT_TRUE(LayoutTextureAtlas(&source, 1, 2048, 0, layout));
    // 128 and 64 are the smallest powers of two that hold 100 and 50; the two sides may differ.
    EXPECT_EQ(128, layout.width);
    EXPECT_EQ(64, layout.height);
    const Rectf rect = AtlasPlacementRect(layout.placements[0], layout.width, layout.height);
    EXPECT_FLOAT_EQ(0.0f, rect.x);
    EXPECT_FLOAT_EQ(0.0f, rect.y);
    EXPECT_FLOAT_EQ(100.0f / 128.0f, rect.width);
    EXPECT_FLOAT_EQ(50.0f / 64.0f, rect.height);
}

TEST(TextureAtlasLayout, LargerSourcesAreInsertedFirst)
{
    const AtlasSource sources[] = {Source(8, 8), Source(32, 32), Source(16, 16)};
    AtlasLayout layout;
    ASSERT_TRUE(LayoutTextureAtlas(sources, 3, 2048, 0, layout));
    // The order holds source indices by falling size: 32 is index 1, 16 is index 2, 8 is index 0.
    // The placements stay indexed by source, so placements[1] is the one at the origin.
    EXPECT_EQ((std::vector<int>{1, 2, 0}), std::vector<int>(layout.order.begin(), layout.order.end()));
    EXPECT_EQ(0.0f, layout.placements[1].nodeX);
    EXPECT_EQ(0.0f, layout.placements[1].nodeY);
}

TEST(TextureAtlasLayout, SourcesAboveTheMaximumAreHalvedAndUncompressed)
{
    // A maximum of 4 counts as 8.
    const AtlasSource source = Source(16, 16, kTexFormatDXT1);
    AtlasLayout layout;
    ASSERT_TRUE(LayoutTextureAtlas(&source, 1, 4, 0, layout));
    EXPECT_EQ(8, layout.placements[0].packedWidth);
    EXPECT_EQ(8, layout.placements[0].packedHeight);
    EXPECT_EQ(8, layout.width);
    // The only source is DXT1, yet halving it from 16 to 8 rules out keeping its compressed form.
    EXPECT_EQ(kAtlasUncompressed, layout.mode);
}

TEST(TextureAtlasLayout, ModeFollowsTheSourceFormats)
{
    struct Case
    {
        std::vector<AtlasSource> sources;
        int mode;
        bool anyMipMaps;
    };
    // DXT1 mixed with DXT5 gives DXT5, and one plain source makes the whole atlas uncompressed.
    // Two DXT5 sources stay compressed only if both have mipmaps or neither has, while a single
    // source with mipmaps is enough to set anyMipMaps.
    const Case cases[] = {
        {{Source(8, 8, kTexFormatDXT1), Source(8, 8, kTexFormatDXT1)}, kAtlasDXT1, false},
        {{Source(8, 8, kTexFormatDXT1), Source(8, 8, kTexFormatDXT5)}, kAtlasDXT5, false},
        {{Source(8, 8, kTexFormatDXT1), Source(8, 8, kTexFormatDXT5), Source(8, 8)}, kAtlasUncompressed, false},
        {{Source(8, 8, kTexFormatDXT5, true), Source(8, 8, kTexFormatDXT5, true)}, kAtlasDXT5, true},
        {{Source(8, 8, kTexFormatDXT5, true), Source(8, 8, kTexFormatDXT5, false)}, kAtlasUncompressed, true},
    };
    for (const Case& c : cases)
    {
        AtlasLayout layout;
        ASSERT_TRUE(LayoutTextureAtlas(c.sources.data(), static_cast<int>(c.sources.size()), 64, 0, layout));
        EXPECT_EQ(c.mode, layout.mode) << c.sources.size();
        EXPECT_EQ(c.anyMipMaps, layout.anyMipMaps) << c.sources.size();
    }
}

TEST(TextureAtlasLayout, NonPowerOfTwoMaximumStillShrinksToFit)
{
    // Doubling from 64 would step over 100 forever; the sides stop at the maximum and the
    // sources shrink until they fit.
    const std::vector<AtlasSource> sources(3, Source(90, 90));
    AtlasLayout layout;
    ASSERT_TRUE(LayoutTextureAtlas(sources.data(), 3, 100, 0, layout));
    EXPECT_EQ(100, layout.width);
    EXPECT_EQ(100, layout.height);
    for (const AtlasPlacement& placement : layout.placements)
    {
        EXPECT_LE(placement.nodeX + placement.packedWidth, 100.0f);
        EXPECT_LE(placement.nodeY + placement.packedHeight, 100.0f);
        // Three squares of 90 need 24300 pixels and the atlas has 10000, so a layout that succeeds
        // must have shrunk them.
        EXPECT_LT(placement.packedWidth, 90);
    }
}

TEST(TextureAtlasLayout, FailsAfterAHundredShrinkSteps)
{
    // Sources of 4 x 4 never shrink; a padding wider than the atlas never lets them in.
    const AtlasSource source = Source(4, 4);
    AtlasLayout layout;
    EXPECT_FALSE(LayoutTextureAtlas(&source, 1, 8, 10, layout));
}

TEST(AtlasNode, BlockAlignedSplitsStartOnWholeBlocks)
{
    AtlasNode root(0, 0, 16, 8);
    const AtlasNode* first = root.Insert(5, 8, 0, true);
    ASSERT_NE(nullptr, first);
    // The node keeps the requested width of 5, but the split beside it is rounded up to 8, the
    // next multiple of 4. The second rectangle then fills 8 to 16 exactly.
    EXPECT_EQ(0.0f, first->x);
    EXPECT_EQ(5.0f, first->width);
    const AtlasNode* second = root.Insert(8, 8, 0, true);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(8.0f, second->x);
    // Columns 5 to 7 belong to the first node's last block, so even a single pixel finds no place.
    EXPECT_EQ(nullptr, root.Insert(1, 1, 0, true));
}

TEST(AtlasNode, PaddingSeparatesNeighbours)
{
    AtlasNode root(0, 0, 32, 16);
    const AtlasNode* first = root.Insert(10, 10, 2, false);
    const AtlasNode* second = root.Insert(10, 10, 2, false);
    // The first node is read after the second insertion, so nodes have to stay at their address
    // while the tree grows.
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0.0f, first->x);
    // 10 for the first rectangle plus 2 of padding gives 12. The strip left under the first is too
    // low for another 10, so the neighbour goes to the right.
    EXPECT_EQ(12.0f, second->x);
    EXPECT_EQ(0.0f, second->y);
}
}
