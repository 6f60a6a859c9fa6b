#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::RGB;

// One headless run of the player on the bundle, shared by the tests.
class ClipSamplingEndToEnd : public PlayerScreenshot::RecordedRunSuite<ClipSamplingEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_CLIP_SAMPLING_APP;

protected:
    static testing::AssertionResult Shows(int x, int y, const RGB& expected) { return PlayerScreenshot::ShowsAt(s_Run->frame, x, y, expected); }
};

// 96 pixels a unit: the view is 10 units high over 960 pixels, centred on (320, 480).
const RGB kBackground = {51, 102, 153};
const RGB kMagenta = {255, 0, 255};

TEST_F(ClipSamplingEndToEnd, TheProbeLogsWhereTheClipPutTheCube)
{
    EXPECT_NE(s_Run->output.find("ClipProbe x = 1, scale y = 1"), std::string::npos) << s_Run->output;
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
