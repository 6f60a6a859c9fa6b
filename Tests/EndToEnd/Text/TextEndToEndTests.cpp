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

// The pixels of one kind in the image, and the box around them.
struct Region
{
    int count = 0;
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;   // exclusive
    int bottom = -1;  // exclusive

    void Add(int x, int y)
    {
        ++count;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    float CentreX() const { return (left + right) * 0.5f; }
    float CentreY() const { return (top + bottom) * 0.5f; }
};

// A camera with a GUI layer over its clear colour: the green screen texture is a 64 x 64 square
// at the viewport's centre, the screen text is centred at 0.9 of the height, the text mesh three
// units below the centre of the view is centred under the square, and every other pixel is the
// clear colour.
TEST(TextEndToEnd, TheScreenTextureScreenTextAndTextMeshShowWhereTheyBelong)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_TEXT_APP, folder.Path(), output);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;
    const int width = frame.GetWidth();
    const int height = frame.GetHeight();
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 960);

    const RGB background{26, 51, 102};  // (0.1, 0.2, 0.4)
    const RGB green{40, 220, 90};
    Region square, screenText, meshText;
    int strays = 0;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const RGB pixel = PixelAt(frame, x, y);
            if (Near(pixel, background, 2))
                continue;
            if (Near(pixel, green, 3))
                square.Add(x, y);
            else if (y > height * 2 / 3)
                screenText.Add(x, y);
            else if (y < height / 3)
                meshText.Add(x, y);
            else
                ++strays;
        }
    }
    EXPECT_EQ(strays, 0);

    // The square: 64 x 64 pixels around the centre (rows count up from the bottom).
    EXPECT_EQ(square.count, 64 * 64);
    EXPECT_EQ(square.left, width / 2 - 32);
    EXPECT_EQ(square.right, width / 2 + 32);
    EXPECT_EQ(square.top, height / 2 - 32);
    EXPECT_EQ(square.bottom, height / 2 + 32);

    // The screen text, centred on (0.5, 0.9) of the viewport.
    EXPECT_GT(screenText.count, 200);
    EXPECT_NEAR(screenText.CentreX(), width * 0.5f, 8.0f);
    EXPECT_NEAR(screenText.CentreY(), height * 0.9f, 8.0f);
    EXPECT_LT(screenText.bottom - screenText.top, 64);

    // The text mesh, centred on its position three units below the camera's axis: 10 units away
    // under a 60 degree view, 3 / (10 tan 30) of half the height below the centre.
    EXPECT_GT(meshText.count, 200);
    EXPECT_NEAR(meshText.CentreX(), width * 0.5f, 8.0f);
    EXPECT_NEAR(meshText.CentreY(), height * 0.5f * (1.0f - 3.0f / (10.0f * 0.57735027f)), 12.0f);

    for (const char* fault : {"Couldn't load default font", "Unsupported", "could not be loaded", "is null"})
        EXPECT_EQ(printed.find(fault), std::string::npos) << printed;
}

// A rebuild of the font's texture made inside another one, while the refresh lays a text mesh out
// again, calls the font's managed callback once, when the outermost call ends; the texture grew
// for both texts, whose glyphs are all in it.
TEST(TextEndToEnd, ARebuildInsideARebuildCallsTheFontsCallbackOnce)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_TEXT_APP, folder.Path(), output);
    EXPECT_NE(printed.find("font rebuilds: callbacks 1, texture grown True, glyphs present True\n"), std::string::npos)
        << printed;
}
}
