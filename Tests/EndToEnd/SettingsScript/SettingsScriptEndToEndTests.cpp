#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// Two headless runs of the player on the bundle with one home folder, so that the second starts
// with the preferences the first stored: what each printed and the first run's screenshot.
class SettingsScriptEndToEnd : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Home = new TemporaryFolder();
        const std::string output = s_Home->Path() + "/output";
        s_First = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_SETTINGS_SCRIPT_APP, s_Home->Path(), output);
        s_Decoded = PlayerScreenshot::DecodePNGFile(output + "/final.png", s_Frame);
        s_Second = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_SETTINGS_SCRIPT_APP, s_Home->Path(), output);
    }
    static void TearDownTestSuite()
    {
        delete s_Home;
        s_Home = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Decoded) << s_First;
        ASSERT_EQ(s_Frame.GetWidth(), 640);
        ASSERT_EQ(s_Frame.GetHeight(), 960);
    }

    static TemporaryFolder* s_Home;
    static std::string s_First;
    static std::string s_Second;
    static ImageBuffer s_Frame;
    static bool s_Decoded;
};

TemporaryFolder* SettingsScriptEndToEnd::s_Home = nullptr;
std::string SettingsScriptEndToEnd::s_First;
std::string SettingsScriptEndToEnd::s_Second;
ImageBuffer SettingsScriptEndToEnd::s_Frame;
bool SettingsScriptEndToEnd::s_Decoded = false;

const RGB kClear{51, 102, 153};

// The group's forced second level is the green quad; the red one of the first level is not drawn.
TEST_F(SettingsScriptEndToEnd, TheForcedLevelShowsTheGreenQuad)
{
    EXPECT_TRUE(Near(GUIPixelAt(s_Frame, 320, 480), RGB{0, 255, 0}, 2)) << s_First;
    EXPECT_TRUE(Near(GUIPixelAt(s_Frame, 20, 480), kClear, 2));
}

// The screen text near the top shows in the yellow the script gave it.
TEST_F(SettingsScriptEndToEnd, TheScreenTextShowsItsColour)
{
    int yellow = 0;
    for (int y = 40; y < 160; ++y)
        for (int x = 160; x < 480; ++x)
            yellow += Near(GUIPixelAt(s_Frame, x, y), RGB{255, 255, 0}, 40) ? 1 : 0;
    EXPECT_GT(yellow, 100) << s_First;
}

// The first run raised the level from the project's current one; the second started at it.
TEST_F(SettingsScriptEndToEnd, TheRaisedQualityLevelIsInForceAfterARestart)
{
    EXPECT_NE(s_First.find("Quality at start 3 of 6"), std::string::npos) << s_First;
    EXPECT_NE(s_First.find("Quality now 4, Beautiful"), std::string::npos) << s_First;
    EXPECT_NE(s_Second.find("Quality at start 4 of 6"), std::string::npos) << s_Second;
    EXPECT_NE(s_First.find("Fog True in RGBA(1.000, 0.500, 0.000, 1.000)"), std::string::npos) << s_First;
    EXPECT_NE(s_First.find("LOD group of 2 levels"), std::string::npos) << s_First;
}
}
