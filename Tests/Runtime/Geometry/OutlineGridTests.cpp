/*
 * Builds corner grids from small images and compares them, drawn as text, with expected pictures.
 * A grid has one more column and row than its image, since its cells stand for pixel corners. The
 * tests cover the alpha threshold, growth by the extrude distance, access outside the grid and
 * refused input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutlineTestImages.h"
#include "Runtime/Geometry/OutlineGrid.h"
#include "Tests/LogCapture.h"

namespace
{
// The grid as text rows, '#' for a set cell.
std::vector<std::string> GridRows(const OutlineGrid& grid)
{
    std::vector<std::string> rows;
    for (int y = 0; y < grid.GetHeight(); ++y)
    {
        std::string row;
        for (int x = 0; x < grid.GetWidth(); ++x)
            row += grid.Test(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}
}

TEST(OutlineGrid, SolidPixelsSetTheirFourCorners)
{
    const OutlineTestImage image({
        "#...",
        "..#.",
        "....",
    });
    OutlineGrid grid;
    BuildOutlineGrid(grid, image.pixels.data(), image.width, image.height, 0, 0);
    EXPECT_EQ((std::vector<std::string>{
                  "##...",
                  "####.",
                  "..##.",
                  ".....",
              }),
              GridRows(grid));
    // Starting at -1 shows that the 0, 0 checked below was written by the call.
    int x = -1, y = -1;
    ASSERT_TRUE(grid.FindFirstSet(x, y));
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
}

TEST(OutlineGrid, PixelsAreSolidAboveTheToleranceTakenAsUnsigned)
{
    const std::vector<ColorRGBA32> pixels = {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 100),
                                             ColorRGBA32(0, 0, 0, 101), ColorRGBA32(0, 0, 0, 255)};
    struct Case
    {
        int32_t tolerance;
        int extrude;
        std::string row;
    };
    // A pixel is solid when its alpha exceeds the tolerance: at 100, alpha 100 is out and 101 is
    // in, so pixels 2 and 3 set corners 2 to 4. As unsigned, -1 becomes a huge tolerance that no
    // alpha exceeds. The row then fills only once extrude reaches width plus height, 4 + 1 = 5.
    const Case cases[] = {
        {0, 0, ".####"}, {100, 0, "..###"}, {254, 0, "...##"}, {255, 0, "....."},
        {300, 0, "....."}, {-1, 0, "....."}, {-1, 4, "....."}, {-1, 5, "#####"},
    };
    for (const Case& c : cases)
    {
        OutlineGrid grid;
        BuildOutlineGrid(grid, pixels.data(), 4, 1, c.tolerance, c.extrude);
        EXPECT_EQ((std::vector<std::string>{c.row, c.row}), GridRows(grid)) << c.tolerance << " " << c.extrude;
    }
}

TEST(OutlineGrid, ExtrudeGrowsSolidPixelsByCityBlockDistance)
{
    const OutlineTestImage image({
        ".....",
        ".....",
        "..#..",
        ".....",
        ".....",
    });
    OutlineGrid grid;
    // Pixel (2, 2) reaches only (2, 0) in the top row, two steps away, which sets corners 2 and 3
    // there.
    BuildOutlineGrid(grid, image.pixels.data(), image.width, image.height, 0, 2);
    EXPECT_EQ((std::vector<std::string>{
                  "..##..",
                  ".####.",
                  "######",
                  "######",
                  ".####.",
                  "..##..",
              }),
              GridRows(grid));
}

TEST(OutlineGrid, ImageWithoutSolidPixelsOnlyFillsWithExtrudeOfItsFullSize)
{
    const OutlineTestImage image({"###", "###"});
    OutlineGrid grid;
    int x, y;
    // No alpha exceeds 255, so nothing is solid; extrude 4 is one short of 3 + 2.
    BuildOutlineGrid(grid, image.pixels.data(), 3, 2, 255, 4);
    EXPECT_FALSE(grid.FindFirstSet(x, y));
    BuildOutlineGrid(grid, image.pixels.data(), 3, 2, 255, 5);
    EXPECT_EQ((std::vector<std::string>{"####", "####", "####"}), GridRows(grid));
}

TEST(OutlineGrid, CellsOutsideTheGridReadClearAndIgnoreChanges)
{
    OutlineGrid grid;
    grid.Resize(3, 2);
    grid.Set(-1, 0);
    grid.Set(3, 0);
    grid.Flip(0, 2);
    grid.Set(2, 1);
    EXPECT_FALSE(grid.Test(-1, 0));
    EXPECT_FALSE(grid.Test(3, 1));
    EXPECT_EQ((std::vector<std::string>{"...", "..#"}), GridRows(grid));
    // Clearing the one valid cell must leave the grid empty, so a stray bit from the calls outside
    // it would show up here.
    grid.Flip(2, 1);
    int x, y;
    EXPECT_FALSE(grid.FindFirstSet(x, y));
}

TEST(OutlineGrid, RefusesImpossibleImages)
{
    OutlineGrid grid;
    LogCapture capture;
    BuildOutlineGrid(grid, nullptr, 4, 4, 0, 0);
    BuildOutlineGrid(grid, nullptr, -1, 4, 0, 0);
    EXPECT_EQ(2, capture.Count("Sprite outline: refused"));
    EXPECT_EQ(0, grid.GetWidth());
}
