#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

// The box around the pixels of one colour, and their count.
struct Region
{
    int count = 0;
    int left = 1 << 30;
    int bottom = 1 << 30;
    int right = -1;  // exclusive
    int top = -1;    // exclusive

    void Add(int x, int y)
    {
        ++count;
        left = std::min(left, x);
        bottom = std::min(bottom, y);
        right = std::max(right, x + 1);
        top = std::max(top, y + 1);
    }
};

// Where a colour must fill exactly one rectangle of the screenshot, rows counted from the bottom.
struct ExpectedRegion
{
    const char* what;
    RGB colour;
    int left;
    int bottom;
    int right;
    int top;
};

// A kit camera pixel-exact on the screen: each sprite shows at its pixel rectangle, eight pixels
// a texel, with its texels (the red tint turns the arrow's white half red and its blue half
// black; the mirrored arrow shows its blue half on the left), the anchored sprite 40 pixels in
// from the bottom right corner; nothing else but the clear colour.
TEST(SpriteKitEndToEnd, SpritesShowAtTheirPixelRectanglesWithTheirTexels)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_SPRITE_KIT_APP, folder.Path(), output, 4);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;
    ASSERT_EQ(frame.GetWidth(), 640);
    ASSERT_EQ(frame.GetHeight(), 960);

    const ExpectedRegion expected[] = {
        {"the red half of the tinted arrow", RGB{255, 0, 0}, 68, 68, 100, 132},
        {"the black half of the tinted arrow", RGB{0, 0, 0}, 100, 68, 132, 132},
        {"the blue half of the mirrored arrow, on its left", RGB{0, 0, 255}, 268, 68, 300, 132},
        {"the white half of the mirrored arrow", RGB{255, 255, 255}, 300, 68, 332, 132},
        {"the anchored green sprite", RGB{0, 255, 0}, 568, 8, 632, 72},
    };
    const RGB background{64, 64, 64};
    Region regions[std::size(expected)];
    int strays = 0;
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        for (int x = 0; x < frame.GetWidth(); ++x)
        {
            const RGB pixel = PixelAt(frame, x, y);
            if (Near(pixel, background, 2))
                continue;
            bool known = false;
            for (size_t i = 0; i < std::size(expected) && !known; ++i)
            {
                if (Near(pixel, expected[i].colour, 2))
                {
                    regions[i].Add(x, y);
                    known = true;
                }
            }
            strays += known ? 0 : 1;
        }
    }
    EXPECT_EQ(strays, 0);
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const ExpectedRegion& want = expected[i];
        const Region& got = regions[i];
        EXPECT_EQ(got.count, (want.right - want.left) * (want.top - want.bottom)) << want.what;
        EXPECT_EQ(got.left, want.left) << want.what;
        EXPECT_EQ(got.right, want.right) << want.what;
        EXPECT_EQ(got.bottom, want.bottom) << want.what;
        EXPECT_EQ(got.top, want.top) << want.what;
    }
    EXPECT_NE(printed.find("ray hit Red Arrow"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Exception:"), std::string::npos) << printed;
}
}
