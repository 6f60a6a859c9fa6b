#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

constexpr int kFrames = 10;
const RGB kBackground = {51, 102, 153};
const RGB kParticle = {255, 0, 0};
const RGB kLine = {0, 255, 0};

class ParticleScriptEndToEnd : public PlayerScreenshot::RecordedRunSuite<ParticleScriptEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_PARTICLE_SCRIPT_APP;
    static constexpr int kRunFrames = kFrames;
};

TEST_F(ParticleScriptEndToEnd, TheScriptReadsBackTheTenParticlesItSet)
{
    EXPECT_NE(s_Run->output.find("Particles read back: 10"), std::string::npos) << s_Run->output;
}

// A view 11.5 units high over 960 rows: 83 pixels a unit at the system's depth, the origin at
// (320, 480); the particles 42 pixels wide.
TEST_F(ParticleScriptEndToEnd, TheParticlesShowAtTheirPixels)
{
    for (int i = 0; i < 10; ++i)
    {
        const int x = 320 + (i % 5 - 2) * 83;
        const int y = i < 5 ? 563 : 397;
        EXPECT_TRUE(Near(PixelAt(s_Run->frame, x, y), kParticle, 3)) << "particle " << i;
    }
    EXPECT_TRUE(Near(PixelAt(s_Run->frame, 320, 480), kBackground, 2));
    EXPECT_TRUE(Near(PixelAt(s_Run->frame, 279, 563), kBackground, 2));
}

// The line at y = -3 (249 pixels below the origin) from x = -3 to 3, 33 pixels wide; the clear
// colour beyond its ends and above and below it.
TEST_F(ParticleScriptEndToEnd, TheLineShowsAtItsPixels)
{
    for (const int x : {90, 200, 320, 440, 550})
        EXPECT_TRUE(Near(PixelAt(s_Run->frame, x, 231), kLine, 3)) << "x " << x;
    EXPECT_TRUE(Near(PixelAt(s_Run->frame, 40, 231), kBackground, 2));
    EXPECT_TRUE(Near(PixelAt(s_Run->frame, 600, 231), kBackground, 2));
    EXPECT_TRUE(Near(PixelAt(s_Run->frame, 320, 271), kBackground, 2));
    EXPECT_TRUE(Near(PixelAt(s_Run->frame, 320, 191), kBackground, 2));
    EXPECT_EQ(s_Run->output.find("LineRenderer."), std::string::npos) << s_Run->output;
}
}
