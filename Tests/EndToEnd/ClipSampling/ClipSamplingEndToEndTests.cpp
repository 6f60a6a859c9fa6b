#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::RGB;

// One headless run of the player on the bundle, shared by the tests: its output and the final
// screenshot (640 x 960).
class ClipSamplingEndToEnd : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Home = new TemporaryFolder();
        const std::string output = s_Home->Path() + std::string("/out");
        s_Output = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_CLIP_SAMPLING_APP, s_Home->Path(), output);
        s_Decoded = PlayerScreenshot::DecodePNGFile(output + "/final.png", s_Frame);
    }
    static void TearDownTestSuite()
    {
        delete s_Home;
        s_Home = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Decoded) << s_Output;
        ASSERT_EQ(s_Frame.GetWidth(), 640);
        ASSERT_EQ(s_Frame.GetHeight(), 960);
    }

    // The colour at (x, y), y counted from the top, within 3 of the expected one.
    static testing::AssertionResult Shows(int x, int y, const RGB& expected)
    {
        const RGB shown = PlayerScreenshot::GUIPixelAt(s_Frame, x, y);
        if (PlayerScreenshot::Near(shown, expected, 3))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << shown[0] << ", " << shown[1] << ", " << shown[2]
                                           << ")";
    }

    static TemporaryFolder* s_Home;
    static std::string s_Output;
    static bool s_Decoded;
    static ImageBuffer s_Frame;
};

TemporaryFolder* ClipSamplingEndToEnd::s_Home = nullptr;
std::string ClipSamplingEndToEnd::s_Output;
bool ClipSamplingEndToEnd::s_Decoded = false;
ImageBuffer ClipSamplingEndToEnd::s_Frame;

// 96 pixels a unit: the view is 10 units high over 960 pixels, centred on (320, 480).
const RGB kBackground = {51, 102, 153};
const RGB kMagenta = {255, 0, 255};

TEST_F(ClipSamplingEndToEnd, TheProbeLogsWhereTheClipPutTheCube)
{
    EXPECT_NE(s_Output.find("ClipProbe x = 1, scale y = 1"), std::string::npos) << s_Output;
}

TEST_F(ClipSamplingEndToEnd, TheCubeShowsAtXOneInTheColourWhoseGreenTheClipTookAway)
{
    EXPECT_TRUE(Shows(416, 480, kMagenta));
    EXPECT_TRUE(Shows(376, 440, kMagenta));
    EXPECT_TRUE(Shows(456, 520, kMagenta));
    // Where the cube stood before and past its edges: the background.
    EXPECT_TRUE(Shows(320, 480, kBackground));
    EXPECT_TRUE(Shows(416, 400, kBackground));
    EXPECT_TRUE(Shows(416, 560, kBackground));
}
}
