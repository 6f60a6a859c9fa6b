#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// One headless run of the player on the bundle for twelve frames, shared by the tests: what it
// printed and its final screenshot (640 x 960).
class LinesAndTrailsEndToEnd : public PlayerScreenshot::RecordedRunSuite<LinesAndTrailsEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_LINES_AND_TRAILS_APP;
    static constexpr int kRunFrames = 12;

protected:
    // The screen point of a point of the plane z = 0 seen by the camera ten units away under a
    // 60 degree view: 480 / (10 tan 30) pixels a unit from the centre, y down.
    static std::pair<int, int> ScreenOf(float x, float y)
    {
        const float pixelsPerUnit = 480.0f / 5.7735027f;
        return {static_cast<int>(320.0f + x * pixelsPerUnit), static_cast<int>(480.0f - y * pixelsPerUnit)};
    }
    static RGB PixelAt(float x, float y)
    {
        const auto [px, py] = ScreenOf(x, y);
        return GUIPixelAt(s_Run->frame, px, py);
    }
    static std::string Describe(const RGB& pixel)
    {
        return std::to_string(pixel[0]) + " " + std::to_string(pixel[1]) + " " + std::to_string(pixel[2]);
    }
};

const RGB kClear{51, 102, 153};  // (0.2, 0.4, 0.6)

// Near its left end the line is red, near its right end blue; above and below it the clear colour.
TEST_F(LinesAndTrailsEndToEnd, TheLineRunsFromRedToBlue)
{
    const RGB left = PixelAt(-2.9f, 3.0f);
    EXPECT_TRUE(left[0] > 230 && left[2] < 25) << Describe(left) << "\n" << s_Run->output;
    const RGB right = PixelAt(2.9f, 3.0f);
    EXPECT_TRUE(right[2] > 230 && right[0] < 25) << Describe(right);
    EXPECT_TRUE(Near(PixelAt(0.0f, 3.6f), kClear, 2));
    EXPECT_TRUE(Near(PixelAt(-3.3f, 3.0f), kClear, 2));
}

// The trail's white band lies along the path the object took, and not ahead of where it stopped.
TEST_F(LinesAndTrailsEndToEnd, TheTrailLiesBehindTheObject)
{
    for (const float x : {-2.5f, -1.0f, 0.5f, 1.8f})
        EXPECT_TRUE(Near(PixelAt(x, -1.5f), RGB{255, 255, 255}, 4)) << x << ": " << Describe(PixelAt(x, -1.5f));
    EXPECT_TRUE(Near(PixelAt(2.5f, -1.5f), kClear, 2)) << Describe(PixelAt(2.5f, -1.5f));
    EXPECT_TRUE(Near(PixelAt(0.0f, -2.0f), kClear, 2));
}

// The sign's text shows between the line and the trail; the batched cubes show green.
TEST_F(LinesAndTrailsEndToEnd, TheTextAndTheBatchedCubesShow)
{
    const auto [left, top] = ScreenOf(-2.0f, 1.2f);
    const auto [right, bottom] = ScreenOf(2.0f, -0.2f);
    int textPixels = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            textPixels += Near(GUIPixelAt(s_Run->frame, x, y), kClear, 2) ? 0 : 1;
    EXPECT_GT(textPixels, 200);
    for (const float x : {-2.0f, 0.0f, 2.0f})
        EXPECT_TRUE(Near(PixelAt(x, -4.0f), RGB{0, 255, 0}, 2)) << x << ": " << Describe(PixelAt(x, -4.0f));
    EXPECT_TRUE(Near(PixelAt(-1.0f, -4.0f), kClear, 2));
}

TEST_F(LinesAndTrailsEndToEnd, EveryCubeIsPartOfTheStaticBatch)
{
    size_t count = 0;
    for (size_t at = s_Run->output.find("Part of a static batch: True"); at != std::string::npos;
         at = s_Run->output.find("Part of a static batch: True", at + 1))
        ++count;
    EXPECT_EQ(count, 3u) << s_Run->output;
    EXPECT_EQ(s_Run->output.find("LineRenderer."), std::string::npos) << s_Run->output;
}
}
