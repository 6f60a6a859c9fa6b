#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerProcess.h"
#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

const RGB kClear{26, 51, 102};  // (0.1, 0.2, 0.4)

// A skin texture's colour drawn over the clear colour with its alpha.
RGB OverClear(int r, int g, int b, int alpha)
{
    return PlayerScreenshot::Over(RGB{r, g, b}, alpha, kClear);
}

// The area's box fills (20, 20, 600, 400) with the text field at its top and the scroll view of
// thirty lines below it with its vertical bar, the window fills its rectangle, and the clear
// colour shows around them.
TEST(IMGUILayoutEndToEnd, TheAreaAndTheWindowShowWhereTheyAreLaidOut)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed =
        PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_IMGUI_LAYOUT_APP, folder.Path(), output);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;

    const RGB box = OverClear(40, 40, 48, 204);
    EXPECT_TRUE(Near(GUIPixelAt(frame, 300, 410), box, 4)) << "the area's box below its content";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 20, 200), OverClear(90, 90, 100, 230), 4)) << "the area's edge";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 26, 30), RGB{20, 20, 24}, 4)) << "the text field at the area's top left";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 606, 100), RGB{150, 150, 160}, 4)) << "the scroll view's vertical bar";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 380, 690), OverClear(50, 55, 70, 242), 4)) << "the window";

    const int outside[][2] = {{10, 10}, {630, 200}, {300, 430}, {90, 600}, {410, 600}, {250, 710}};
    for (const auto& point : outside)
        EXPECT_TRUE(Near(GUIPixelAt(frame, point[0], point[1]), kClear, 2)) << point[0] << ", " << point[1];
}

// A tap on the field opens the keyboard with its text; the typing goes on after it, and Done
// changes the field, which the script reports once.
TEST(IMGUILayoutEndToEnd, TypingIntoTheFieldChangesItOnce)
{
    const TemporaryFolder folder;
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_IMGUI_LAYOUT_APP;
    def.home = folder / "home";
    def.frames = 60;
    def.input = folder.Write("type.input", "tamso-input 1\n0.2 touch begin 0 30 18\n0.3 touch end 0 30 18\n"
                                           "0.6 keyboard text hello maze\n0.9 keyboard done\n");
    const PlayerProcess::RunResult run = PlayerProcess::Run(def);
    ASSERT_EQ(run.status, 0) << run.output;
    int reports = 0;
    for (size_t at = run.output.find("the field reads"); at != std::string::npos; at = run.output.find("the field reads", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1) << run.output;
    EXPECT_NE(run.output.find("the field reads type herehello maze\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
}
}
