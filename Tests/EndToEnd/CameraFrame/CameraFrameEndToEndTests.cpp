#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
struct Colour
{
    int r, g, b;
};

// One headless run of the player on the bundle, shared by the tests: its output and the final
// screenshot (640 x 960, A, R, G, B bytes; the decoded image holds the bottom row first).
class CameraFrameEndToEnd : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Home = new TemporaryFolder();
        const std::string output = s_Home->Path() + std::string("/out");
        PlayerProcess::RunDef def;
        def.player = TAMSO_PLAYER;
        def.app = TAMSO_CAMERA_FRAME_APP;
        def.home = s_Home->Path();
        def.output = output;
        const PlayerProcess::RunResult run = PlayerProcess::Run(def);
        s_Status = run.status;
        s_Output = run.output;
        s_Decoded = PlayerScreenshot::DecodePNGFile(output + "/final.png", s_Frame);
    }
    static void TearDownTestSuite()
    {
        delete s_Home;
        s_Home = nullptr;
    }

    void SetUp() override
    {
        ASSERT_EQ(s_Status, 0) << s_Output;
        ASSERT_TRUE(s_Decoded) << s_Output;
        ASSERT_EQ(s_Frame.GetWidth(), 640);
        ASSERT_EQ(s_Frame.GetHeight(), 960);
    }

    // The screenshot's colour at (x, y), y counted from the top, is within 3 of the expected one.
    static testing::AssertionResult Shows(int x, int y, const Colour& expected)
    {
        const uint8_t* const pixel = s_Frame.GetRowPtr(s_Frame.GetHeight() - 1 - y) + x * 4;
        const int r = pixel[1], g = pixel[2], b = pixel[3];
        if (std::abs(r - expected.r) <= 3 && std::abs(g - expected.g) <= 3 && std::abs(b - expected.b) <= 3)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << r << ", " << g << ", " << b
                                           << "), not (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
    }

    static TemporaryFolder* s_Home;
    static std::string s_Output;
    static int s_Status;
    static bool s_Decoded;
    static ImageBuffer s_Frame;
};

TemporaryFolder* CameraFrameEndToEnd::s_Home = nullptr;
std::string CameraFrameEndToEnd::s_Output;
int CameraFrameEndToEnd::s_Status = -1;
bool CameraFrameEndToEnd::s_Decoded = false;
ImageBuffer CameraFrameEndToEnd::s_Frame;

// The quads' centres in the picture: x -1.7 and y 3, 0, -3 of an orthographic view 10 units high.
constexpr int kQuadX = 157;
constexpr int kTopY = 192;
constexpr int kMiddleY = 480;
constexpr int kBottomY = 768;

TEST_F(CameraFrameEndToEnd, TheFirstCamerasBackgroundFillsWhatNothingCovers)
{
    for (const auto& [x, y] : {std::pair{0, 0}, {300, 480}, {0, 959}, {157, 330}, {319, 700}})
        EXPECT_TRUE(Shows(x, y, {51, 102, 153}));
}

TEST_F(CameraFrameEndToEnd, AnOpaqueQuadShowsItsUnlitColour)
{
    EXPECT_TRUE(Shows(kQuadX, kTopY, {255, 0, 0}));
}

TEST_F(CameraFrameEndToEnd, AQuadWithABrokenShaderShowsTheErrorColour)
{
    EXPECT_TRUE(Shows(kQuadX, kMiddleY, {255, 0, 255}));
    EXPECT_NE(s_Output.find("Unsupported: Broken/Sideways"), std::string::npos) << s_Output;
}

TEST_F(CameraFrameEndToEnd, AHalfTransparentQuadBlendsOverTheOpaqueOneBehindIt)
{
    EXPECT_TRUE(Shows(kQuadX, kBottomY, {128, 0, 128}));
}

TEST_F(CameraFrameEndToEnd, ASecondCameraOfViewportHalfToOneClearsOnlyTheRightHalf)
{
    for (const auto& [x, y] : {std::pair{321, 0}, {480, 480}, {639, 959}})
        EXPECT_TRUE(Shows(x, y, {204, 26, 26}));
    EXPECT_TRUE(Shows(318, 480, {51, 102, 153}));
}

// The cameras render by depth, not in the order the level lists them: the full-screen camera of
// depth -1, listed after the others, clears first, so its green shows nowhere.
TEST_F(CameraFrameEndToEnd, ACameraListedLastWithTheLowestDepthIsDrawnFirst)
{
    for (const auto& [x, y] : {std::pair{0, 0}, {300, 480}, {480, 480}, {639, 959}})
    {
        const uint8_t* const pixel = s_Frame.GetRowPtr(s_Frame.GetHeight() - 1 - y) + x * 4;
        EXPECT_LT(pixel[2], 200) << x << ", " << y;
    }
    EXPECT_TRUE(Shows(300, 480, {51, 102, 153}));
    EXPECT_TRUE(Shows(480, 480, {204, 26, 26}));
}
}
