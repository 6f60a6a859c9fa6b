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
const RGB kSpark = {255, 0, 0};

class LegacyParticlesEndToEnd : public PlayerScreenshot::RecordedRunSuite<LegacyParticlesEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_LEGACY_PARTICLES_APP;
    static constexpr int kRunFrames = kFrames;
};

// A view 11.5 units high over 960 rows: 83 pixels a unit at the emitter's depth, the origin at
// (320, 480), the sparks 42 pixels wide.
TEST_F(LegacyParticlesEndToEnd, TheScriptedSparksShowWhereTheScriptPutThem)
{
    EXPECT_NE(s_Run->output.find("Sparks: 5"), std::string::npos) << s_Run->output;
    for (int i = 0; i < 5; ++i)
    {
        const int x = 320 + (i - 2) * 83;
        EXPECT_TRUE(Near(PixelAt(s_Run->frame, x, 480), kSpark, 3)) << "spark " << i;
        EXPECT_TRUE(Near(PixelAt(s_Run->frame, x, 520), kBackground, 2)) << "above spark " << i;
    }
    for (const int x : {279, 362})
        EXPECT_TRUE(Near(PixelAt(s_Run->frame, x, 480), kBackground, 2)) << "between at " << x;
}

// The frame a burst emitter's game object went in, as its script said; -1 when it did not go.
int FrameGone(const std::string& output, const std::string& name)
{
    const std::string notice = "Gone: " + name + " in frame ";
    const size_t at = output.find(notice);
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + notice.size()));
}

// The two one-shot emitters spend their particles in the same frame: each autodestruct animator
// destroys its game object in that frame's emitter updates, which run in the order the emitters
// became active, B before A.
TEST_F(LegacyParticlesEndToEnd, EmittersUpdateInTheOrderTheyBecameActiveAndSpentOnesDestroyTheirGameObjects)
{
    const std::string& output = s_Run->output;
    const int frameB = FrameGone(output, "Burst B");
    const int frameA = FrameGone(output, "Burst A");
    ASSERT_GT(frameB, 0) << output;
    ASSERT_GT(frameA, 0) << output;
    EXPECT_EQ(frameB, frameA);
    EXPECT_LT(frameB, kFrames);
    EXPECT_LT(output.find("Gone: Burst B"), output.find("Gone: Burst A"));
}
}
