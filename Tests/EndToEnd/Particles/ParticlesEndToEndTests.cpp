#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

// Two seconds of frames on the player's clock.
constexpr int kFrames = 120;
const RGB kBackground = {51, 102, 153};
const RGB kParticle = {255, 255, 255};
const RGB kSpark = {255, 0, 0};

// One headless run of the player on the bundle, shared by the tests.
class ParticlesEndToEnd : public PlayerScreenshot::RecordedRunSuite<ParticlesEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_PARTICLES_APP;
    static constexpr int kRunFrames = kFrames;

protected:
    // Pixels of the particles' colour in the box of the picture, rows counted from the bottom.
    static int PixelsOf(const RGB& colour, int left, int bottom, int right, int top)
    {
        int count = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x)
                count += Near(PixelAt(s_Run->frame, x, y), colour, 3) ? 1 : 0;
        return count;
    }
    static int ParticlePixels(int left, int bottom, int right, int top) { return PixelsOf(kParticle, left, bottom, right, top); }
    static int BackgroundPixels(int left, int bottom, int right, int top)
    {
        int count = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x)
                count += Near(PixelAt(s_Run->frame, x, y), kBackground, 2) ? 1 : 0;
        return count;
    }
};

// A view 11.5 units high over 960 rows: 83 pixels a unit at the emitters' depth. The fountain
// stands at (154, 397), the idle system at (486, 397), the burster at (486, 188) and the floor's
// plane on row 105.
TEST_F(ParticlesEndToEnd, TheFountainShowsParticlesAboveItsEmitterAndNoneBelow)
{
    EXPECT_GT(ParticlePixels(40, 400, 270, 700), 500) << s_Run->output;
    EXPECT_EQ(0, ParticlePixels(0, 0, 320, 360));
    EXPECT_EQ(0, ParticlePixels(0, 760, 640, 960));
}

TEST_F(ParticlesEndToEnd, ASystemWithItsEmissionOffLeavesItsAreaAtTheClearColour)
{
    const int width = 570 - 400, height = 700 - 300;
    EXPECT_EQ(width * height, BackgroundPixels(400, 300, 570, 700));
}

TEST_F(ParticlesEndToEnd, DyingParticlesBurstIntoSparksAndNoneFallsThroughTheFloor)
{
    EXPECT_GT(PixelsOf(kSpark, 320, 105, 640, 300), 50) << s_Run->output;
    EXPECT_GT(ParticlePixels(320, 105, 640, 300), 200);
    // Rows below 80 lie more than half a particle under the plane.
    EXPECT_EQ(0, ParticlePixels(320, 0, 640, 80));
    EXPECT_EQ(0, PixelsOf(kSpark, 320, 0, 640, 80));
}
}
