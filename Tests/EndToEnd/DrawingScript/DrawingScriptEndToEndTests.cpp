#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// One headless run of the player on the bundle, shared by the tests: what it printed and its
// final screenshot (640 x 960).
class DrawingScriptEndToEnd : public PlayerScreenshot::RecordedRunSuite<DrawingScriptEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_DRAWING_SCRIPT_APP;

protected:
    // The screen point of a point at the distance from the camera under its 60 degree view:
    // 480 / (distance tan 30) pixels a unit from the centre, y down.
    static std::pair<int, int> ScreenOf(float x, float y, float distance = 10.0f)
    {
        const float pixelsPerUnit = 480.0f / (distance * 0.57735027f);
        return {static_cast<int>(320.0f + x * pixelsPerUnit), static_cast<int>(480.0f - y * pixelsPerUnit)};
    }
    static RGB At(float x, float y, float distance = 10.0f)
    {
        const auto [screenX, screenY] = ScreenOf(x, y, distance);
        return GUIPixelAt(s_Run->frame, screenX, screenY);
    }
};

const RGB kClear{51, 102, 153};
const RGB kSquareGreen{40, 220, 90};

// Left and Right share the white material; their blocks make one red and one blue.
TEST_F(DrawingScriptEndToEnd, TwoRenderersOfOneMaterialShowTheirBlocksColours)
{
    EXPECT_TRUE(Near(At(-2.0f, 3.0f), RGB{255, 0, 0}, 2)) << s_Run->output;
    EXPECT_TRUE(Near(At(2.0f, 3.0f), RGB{0, 0, 255}, 2));
    EXPECT_TRUE(Near(At(0.0f, 3.0f), kClear, 2));
}

// The queued yellow quad shows above the centre, drawn again each frame.
TEST_F(DrawingScriptEndToEnd, TheQueuedMeshShowsWhereItWasQueued)
{
    EXPECT_TRUE(Near(At(0.0f, 1.0f), RGB{255, 255, 0}, 2)) << s_Run->output;
    EXPECT_TRUE(Near(At(0.0f, 1.7f), kClear, 2));
}

// The green square went through the inverting material into the render texture Blitted shows;
// the sprite shows the square's own texels.
TEST_F(DrawingScriptEndToEnd, TheBlitInvertsTheSquareAndTheSpriteShowsIt)
{
    const RGB inverted{255 - kSquareGreen[0], 255 - kSquareGreen[1], 255 - kSquareGreen[2]};
    EXPECT_TRUE(Near(At(-2.0f, -1.0f), inverted, 3)) << s_Run->output;
    EXPECT_TRUE(Near(At(2.0f, -1.0f), kSquareGreen, 3));
    EXPECT_TRUE(Near(At(2.0f, -1.7f), kClear, 2));
}

// Far is drawn white by the main camera without fog, and fogged to magenta by the fog camera
// over the right half.
TEST_F(DrawingScriptEndToEnd, FogSwitchedOnForOneCameraChangesTheFarPixel)
{
    EXPECT_TRUE(Near(At(-10.0f, -20.0f, 50.0f), RGB{255, 255, 255}, 2)) << s_Run->output;
    EXPECT_TRUE(Near(At(10.0f, -20.0f, 50.0f), RGB{255, 0, 255}, 2));
}

// The band of GL lines the camera's script drew after rendering, 55 to 59 pixels from the top.
TEST_F(DrawingScriptEndToEnd, TheLinesDrawnAfterRenderingShowAcrossTheTop)
{
    for (const int x : {20, 320, 620})
        EXPECT_TRUE(Near(GUIPixelAt(s_Run->frame, x, 57), RGB{0, 255, 255}, 2)) << x << "\n" << s_Run->output;
    EXPECT_TRUE(Near(GUIPixelAt(s_Run->frame, 320, 50), kClear, 2));
    EXPECT_TRUE(Near(GUIPixelAt(s_Run->frame, 5, 57), kClear, 2));
}

TEST_F(DrawingScriptEndToEnd, TheLogShowsWhatTheScriptMade)
{
    for (const char* line : {"Blitted 8 x 8 through Invert", "Sprite (x:0.00, y:0.00, width:8.00, height:8.00) bounds (1.0, 1.0, 0.2) shown",
                             "Fog camera rendered with fog Linear, the main camera without",
                             "Lines drawn after the camera rendered"})
        EXPECT_NE(s_Run->output.find(line), std::string::npos) << line << "\n" << s_Run->output;
}
}
