#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerProcess.h"
#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

// The pixels near the colour in the rectangle, rows counted from the bottom.
int CountNear(const ImageBuffer& frame, const RGB& colour, int left, int bottom, int right, int top)
{
    int count = 0;
    for (int y = bottom; y < top; ++y)
    {
        for (int x = left; x < right; ++x)
            count += Near(PixelAt(frame, x, y), colour, 2) ? 1 : 0;
    }
    return count;
}

// The recorded taps press the second window's button, wait while the progress bar fills and press
// the run-time atlas demo's "Whole texture" button: the first window has shrunk away, the second
// shows its green square, the bar is full (the scrollbar it then follows is at its end), and the
// generated texture's four quadrants show at the screen's centre; the log says so in that order,
// the bar empty when the window shows and full two seconds (and a frame of 1/30 s) later. The
// click shaker takes the first touch as the mouse: the button's collider leaves its mover home,
// the demo's button outside every collider sends it away.
TEST(SpriteKitDemosEndToEnd, RecordedTapsShowTheSecondWindowFillTheBarAndBuildARunTimeSprite)
{
    const TemporaryFolder folder;
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_SPRITE_KIT_DEMOS_APP;
    def.home = folder.Path();
    def.frames = 240;
    def.input = TAMSO_SPRITE_KIT_DEMOS_INPUT;
    def.output = folder.Path() + "/output";
    const PlayerProcess::RunResult run = PlayerProcess::Run(def);
    ASSERT_EQ(run.status, 0) << run.output;
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(def.output + "/final.png", frame)) << run.output;
    ASSERT_EQ(frame.GetWidth(), 640);
    ASSERT_EQ(frame.GetHeight(), 960);

    const RGB red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255}, background{64, 64, 64};
    // The first window's square, 128..224 x 672..768, is empty.
    EXPECT_EQ(CountNear(frame, background, 128, 672, 224, 768), 96 * 96) << "the first window hidden";
    EXPECT_EQ(CountNear(frame, green, 416, 672, 512, 768), 96 * 96) << "the second window shown";
    EXPECT_EQ(CountNear(frame, green, 128, 288, 512, 384), 384 * 96) << "the full bar";
    const struct
    {
        const char* what;
        int x;
        int y;
        RGB colour;
    } pixels[] = {
        {"the texture's lower-left quadrant", 280, 440, red},
        {"its lower-right one", 360, 440, green},
        {"its upper-left one", 280, 520, blue},
        {"its upper-right one", 360, 520, white},
        {"left of the run-time sprite", 270, 480, background},
        {"right of it", 369, 480, background},
        {"the shaker's mover gone from home", 176, 144, background},
        {"and shown 2 units right, its white half", 340, 144, white},
        {"its blue half", 396, 144, blue},
    };
    for (const auto& p : pixels)
        EXPECT_TRUE(Near(PixelAt(frame, p.x, p.y), p.colour, 2)) << p.what;

    const size_t shown = run.output.find("demo second window shown, bar 0.00, shaker at home");
    const size_t full = run.output.find("demo bar full after 2.1 s");
    const size_t built = run.output.find("demo runtime sprite built, entries 1, shaker away");
    ASSERT_NE(shown, std::string::npos) << run.output;
    ASSERT_NE(full, std::string::npos) << run.output;
    ASSERT_NE(built, std::string::npos) << run.output;
    EXPECT_LT(shown, full);
    EXPECT_LT(full, built);
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
}
}
