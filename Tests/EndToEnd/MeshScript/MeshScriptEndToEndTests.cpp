#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// One headless run of the player on the bundle, shared by the tests: what it printed and its
// final screenshot (640 x 960).
class MeshScriptEndToEnd : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Home = new TemporaryFolder();
        const std::string output = s_Home->Path() + "/output";
        s_Printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_MESH_SCRIPT_APP, s_Home->Path(), output);
        s_Decoded = PlayerScreenshot::DecodePNGFile(output + "/final.png", s_Frame);
    }
    static void TearDownTestSuite()
    {
        delete s_Home;
        s_Home = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Decoded) << s_Printed;
        ASSERT_EQ(s_Frame.GetWidth(), 640);
        ASSERT_EQ(s_Frame.GetHeight(), 960);
    }

    // The screen point of a point of the plane z = 0 seen by the camera ten units away under a
    // 60 degree view: 480 / (10 tan 30) pixels a unit from the centre, y down.
    static std::pair<int, int> ScreenOf(float x, float y)
    {
        const float pixelsPerUnit = 480.0f / 5.7735027f;
        return {static_cast<int>(320.0f + x * pixelsPerUnit), static_cast<int>(480.0f - y * pixelsPerUnit)};
    }

    static TemporaryFolder* s_Home;
    static std::string s_Printed;
    static ImageBuffer s_Frame;
    static bool s_Decoded;
};

TemporaryFolder* MeshScriptEndToEnd::s_Home = nullptr;
std::string MeshScriptEndToEnd::s_Printed;
ImageBuffer MeshScriptEndToEnd::s_Frame;
bool MeshScriptEndToEnd::s_Decoded = false;

const RGB kClear{51, 102, 153};  // (0.2, 0.4, 0.6)

// The 2 x 2 quad above the centre is the property block's red over the white material; the
// picture's corners are the clear colour.
TEST_F(MeshScriptEndToEnd, TheTintedQuadShowsThePropertyBlocksRedOnTheClearColour)
{
    const auto [x, y] = ScreenOf(0.0f, 3.5f);
    EXPECT_TRUE(Near(GUIPixelAt(s_Frame, x, y), RGB{255, 0, 0}, 2)) << s_Printed;
    const auto [left, top] = ScreenOf(-1.0f, 4.5f);
    EXPECT_TRUE(Near(GUIPixelAt(s_Frame, left + 4, top + 4), RGB{255, 0, 0}, 2));
    EXPECT_TRUE(Near(GUIPixelAt(s_Frame, left - 4, top - 4), kClear, 2));
    for (const auto& [cornerX, cornerY] : {std::pair{2, 2}, std::pair{637, 2}, std::pair{2, 957}, std::pair{637, 957}})
        EXPECT_TRUE(Near(GUIPixelAt(s_Frame, cornerX, cornerY), kClear, 2)) << cornerX << ", " << cornerY;
}

// Each corner of the centred 3 x 3 quad shows its vertex colour, from both submeshes.
TEST_F(MeshScriptEndToEnd, TheColouredQuadShowsItsCornerColoursInBothSubmeshes)
{
    struct Corner
    {
        float x, y;
        RGB colour;
        int inwardX, inwardY;
    };
    const Corner corners[] = {{-1.5f, -1.5f, RGB{255, 0, 0}, 1, -1},
                              {1.5f, -1.5f, RGB{0, 255, 0}, -1, -1},
                              {1.5f, 1.5f, RGB{0, 0, 255}, -1, 1},
                              {-1.5f, 1.5f, RGB{255, 255, 255}, 1, 1}};
    for (const Corner& corner : corners)
    {
        const auto [x, y] = ScreenOf(corner.x, corner.y);
        const RGB pixel = GUIPixelAt(s_Frame, x + 6 * corner.inwardX, y + 6 * corner.inwardY);
        EXPECT_TRUE(Near(pixel, corner.colour, 24)) << corner.x << ", " << corner.y << ": " << pixel[0] << " " << pixel[1] << " "
                                                    << pixel[2];
        EXPECT_TRUE(Near(GUIPixelAt(s_Frame, x - 6 * corner.inwardX, y - 6 * corner.inwardY), kClear, 2));
    }
}

// The sign's text shows below the quads; the picture fills its pixel inset at the bottom left.
TEST_F(MeshScriptEndToEnd, TheTextAndThePictureShowWhereTheScriptPutThem)
{
    int textPixels = 0;
    for (int y = 760; y < 870; ++y)
        for (int x = 160; x < 480; ++x)
            textPixels += Near(GUIPixelAt(s_Frame, x, y), kClear, 2) ? 0 : 1;
    EXPECT_GT(textPixels, 200);

    const RGB green{40, 220, 90};
    int pictureInside = 0;
    for (int y = 960 - 84; y < 960 - 20; ++y)
        for (int x = 20; x < 84; ++x)
            pictureInside += Near(GUIPixelAt(s_Frame, x, y), green, 3) ? 1 : 0;
    EXPECT_EQ(pictureInside, 64 * 64);
    EXPECT_TRUE(Near(GUIPixelAt(s_Frame, 19, 960 - 50), kClear, 2));
    EXPECT_TRUE(Near(GUIPixelAt(s_Frame, 84, 960 - 50), kClear, 2));
}

// The player's screen of 640 x 960 has the scale 2 of the phone it stands for: 320 dots an inch.
TEST_F(MeshScriptEndToEnd, TheLogShowsWhatTheScriptBuiltAndTheScreensValues)
{
    for (const char* line : {"Quad built: 4 vertices, bounds (2.0, 2.0, 0.0), material White",
                             "Coloured quad: 2 submeshes, 4 colours",
                             "Screen: 640 x 960, 60 Hz, dpi 320, orientation Portrait, 0 modes"})
        EXPECT_NE(s_Printed.find(line), std::string::npos) << line << "\n" << s_Printed;
    for (const char* fault : {"Not allowed", "Failed setting", "is null", "could not be loaded"})
        EXPECT_EQ(s_Printed.find(fault), std::string::npos) << s_Printed;
}
}
