#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EndToEnd/PlayerProcess.h"
#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

// Where a tile shows: tile (x, y) of the map at (200, 400) covers the 16 x 16 pixels from
// (192 + 16 x, 392 + 16 y).
int CellLeft(int x)
{
    return 192 + 16 * x;
}

int CellBottom(int y)
{
    return 392 + 16 * y;
}

// The texel of a tile's picture at a pixel of its cell: "Split" white in its left half and blue
// in its right, "Bands" green in its lower half and yellow in its upper.
RGB TexelOf(bool split, int column, int row)
{
    const RGB white{255, 255, 255}, blue{0, 0, 255}, green{0, 255, 0}, yellow{255, 255, 0};
    if (split)
        return column < 8 ? white : blue;
    return row < 8 ? green : yellow;
}

// The x and y of the last "sphere at x, y" line; false when there is none.
bool LastSpherePlace(const std::string& printed, float& x, float& y)
{
    const size_t line = printed.rfind("sphere at ");
    return line != std::string::npos && std::sscanf(printed.c_str() + line, "sphere at %f, %f", &x, &y) == 2;
}

// The saved map loads with the tiles, layer settings and colour block the data builder wrote into
// its fields and its data asset, and is built on wake: every tile shows its picture's texels at
// its cell, the painted corner tints its tile towards red (the white half part way, the blue half
// to black next to the corner, untouched at the far corner), and the sphere comes to rest on the
// baked colliders, one radius above the lower row's tops.
TEST(TileMapEndToEnd, ASavedMapShowsItsTilesAndTintAndCarriesASphereOnItsColliders)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_TILE_MAP_APP, folder.Path(), output, 120);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;

    EXPECT_NE(printed.find("tile map layers Ground 1 Top 2"), std::string::npos) << printed;
    EXPECT_NE(printed.find("tile map rows 0,1,0,1 1,-1,-1,-1 -1,-1,-1,-1 -1,-1,-1,0"), std::string::npos) << printed;
    EXPECT_NE(printed.find("tile map chunks 2 and 1, colliders 3"), std::string::npos) << printed;
    EXPECT_NE(printed.find("tile map corner 1.00 0.00 0.00"), std::string::npos) << printed;

    // The untinted tiles, texel for texel: row 0 of the ground layer and its tile at (0, 1).
    const struct
    {
        int x;
        int y;
        bool split;
    } tiles[] = {{0, 0, true}, {1, 0, false}, {2, 0, true}, {3, 0, false}, {0, 1, false}};
    for (const auto& tile : tiles)
    {
        for (int row = 0; row < 16; ++row)
        {
            for (int column = 0; column < 16; ++column)
            {
                const RGB shown = PixelAt(frame, CellLeft(tile.x) + column, CellBottom(tile.y) + row);
                EXPECT_TRUE(Near(shown, TexelOf(tile.split, column, row), 2))
                    << "tile (" << tile.x << ", " << tile.y << ") texel " << column << ", " << row;
            }
        }
    }
    const RGB background{64, 64, 64};
    EXPECT_TRUE(Near(PixelAt(frame, CellLeft(1) + 8, CellBottom(1) + 8), background, 2)) << "the pit";
    EXPECT_TRUE(Near(PixelAt(frame, CellLeft(2) + 8, CellBottom(1) + 8), background, 2)) << "the pit";
    EXPECT_TRUE(Near(PixelAt(frame, CellLeft(4), CellBottom(0)), background, 2)) << "right of the map";

    // The top layer's tile at (3, 1): the red corner's weight grows towards the top right.
    const RGB farCorner = PixelAt(frame, CellLeft(3) + 1, CellBottom(1) + 1);
    const RGB whiteNearTop = PixelAt(frame, CellLeft(3) + 7, CellBottom(1) + 15);
    const RGB blueAtCorner = PixelAt(frame, CellLeft(3) + 15, CellBottom(1) + 15);
    const RGB blueLow = PixelAt(frame, CellLeft(3) + 15, CellBottom(1) + 1);
    EXPECT_TRUE(farCorner[0] == 255 && farCorner[1] > 0xd8 && farCorner[2] > 0xd8) << "the far corner nearly white";
    EXPECT_TRUE(whiteNearTop[0] == 255 && whiteNearTop[1] > 0x60 && whiteNearTop[1] < 0xb0 && whiteNearTop[2] < 0xb0)
        << "the white half tinted part way";
    EXPECT_LT(blueAtCorner[2], 0x30) << "the blue half next to the red corner";
    EXPECT_GT(blueLow[2], 0xd0) << "the blue half away from it";
    EXPECT_EQ(blueLow[0] + blueLow[1] + blueAtCorner[0] + blueAtCorner[1], 0) << "no red or green where the picture has none";

    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(LastSpherePlace(printed, x, y)) << printed;
    EXPECT_NEAR(x, 216.0f, 0.1f) << printed;
    EXPECT_NEAR(y, 412.0f, 0.2f) << printed;
    EXPECT_EQ(printed.find("Exception:"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("rebuilt on wake"), std::string::npos) << printed;
}
}
