/*
 * Tests the packing of pictures onto one atlas page and the copying of a picture onto it.
 * PackAtlasPage takes the sizes, a gap and the largest side allowed, and its page is checked for
 * its size, for unchanged picture sizes in input order, and for distances through
 * ExpectPlacedApart. A page with a zero side stands for pictures that do not fit.
 * CopyPictureWithBorder is checked texel by texel on a page filled beforehand with a known value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tools/DataBuilder/AtlasPacking.h"

namespace
{
bool Overlap(const AtlasPackedRect& a, const AtlasPackedRect& b, int gap)
{
    // The comparisons are strict, so rectangles exactly the gap apart do not overlap. With a gap
    // of 2, one at x 2 of width 8 and one at x 12 give 12 < 2 + 8 + 2, which is false.
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap && b.y < a.y + a.height + gap;
}

// Every rectangle lies inside the page with the gap to its edge and to every other rectangle.
void ExpectPlacedApart(const AtlasPackedPage& page, int gap)
{
    for (size_t i = 0; i < page.rects.size(); ++i)
    {
        const AtlasPackedRect& rect = page.rects[i];
        EXPECT_GE(rect.x, gap) << i;
        EXPECT_GE(rect.y, gap) << i;
        EXPECT_LE(rect.x + rect.width + gap, page.width) << i;
        EXPECT_LE(rect.y + rect.height + gap, page.height) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(rect, page.rects[j], gap)) << i << " and " << j;
    }
}
}

TEST(AtlasPacking, PicturesGoOnTheSmallestPageThatHoldsThemApart)
{
    // The gap counts at both edges: 12 needs 2 + 12 + 2 = 16 and fits a side of 16, while 13 needs
    // 17 and takes 32. The four narrow pictures stack in one column: heights of 100 and five gaps
    // of 2 make 110, so the page is 128 high.
    const struct
    {
        std::vector<AtlasPackedRect> rects;
        int width;
        int height;
    } cases[] = {
        {{{8, 8}}, 16, 16},
        {{{12, 12}}, 16, 16},
        {{{13, 12}}, 32, 16},
        {{{12, 13}}, 16, 32},
        {{{8, 8}, {8, 8}}, 32, 16},
        {{{128, 64}, {256, 128}, {128, 128}, {128, 64}, {320, 480}}, 1024, 512},
        {{{10, 30}, {10, 20}, {10, 10}, {10, 40}}, 16, 128},
    };
    for (const auto& c : cases)
    {
        const AtlasPackedPage page = PackAtlasPage(c.rects, 2, 4096);
        EXPECT_EQ(page.width, c.width) << c.rects.size();
        EXPECT_EQ(page.height, c.height) << c.rects.size();
        // This has to stop the test on a mismatch, because the loop below indexes both lists by
        // the same i.
        ASSERT_EQ(page.rects.size(), c.rects.size());
        for (size_t i = 0; i < c.rects.size(); ++i)
        {
            EXPECT_EQ(page.rects[i].width, c.rects[i].width);
            EXPECT_EQ(page.rects[i].height, c.rects[i].height);
        }
        ExpectPlacedApart(page, 2);
    }
}

TEST(AtlasPacking, PicturesBeyondTheLargestPageGiveNoPage)
{
    // 60 and two gaps fill the limit of 64 exactly; 61 would need 65. Of the 30 x 30 pictures not
    // even two fit side by side, as 2 + 30 + 2 + 30 + 2 is 66.
    EXPECT_EQ(PackAtlasPage({{60, 8}}, 2, 64).width, 64);
    EXPECT_EQ(PackAtlasPage({{61, 8}}, 2, 64).width, 0);
    EXPECT_EQ(PackAtlasPage({{30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}}, 2, 64).height, 0);
}

// A 2 x 2 picture at (2, 2) of a 6 x 6 page: its texels, and each edge texel once more beside it,
// the corners included; the page past that border stays as it was.
TEST(AtlasPacking, APictureGoesOnThePageWithABorderOfItsEdgeTexels)
{
    ImageBuffer picture(2, 2, kTexFormatARGB32);
    const uint8_t values[2][2] = {{10, 20}, {30, 40}};  // [row][column]
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            uint8_t* const texel = picture.GetRowPtr(y) + x * 4;
            texel[0] = 255;
            texel[1] = texel[2] = texel[3] = values[y][x];
        }
    ImageBuffer page(6, 6, kTexFormatARGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            page.GetRowPtr(y)[x * 4 + 1] = 99;
    CopyPictureWithBorder(page, picture, 2, 2);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
        {
            const bool inBorder = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            // Columns 1 and 2 both show picture column 0, and 3 and 4 show column 1; rows work
            // alike. The corner at (1, 4) therefore expects values[1][0], which is 30.
            const int column = x <= 2 ? 0 : 1;
            const int row = y <= 2 ? 0 : 1;
            EXPECT_EQ(page.GetRowPtr(y)[x * 4 + 1], inBorder ? values[row][column] : 99) << x << "," << y;
        }
}
