#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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

// The box, the button and the slider's trough show the built-in skin's textures inside their
// rectangles; outside them the camera's clear colour shows.
TEST(IMGUIEndToEnd, TheControlsShowTheSkinsTexturesInTheirRectangles)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_IMGUI_APP, folder.Path(), output);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;

    // Inside the nine-sliced edges, each control shows its texture's fill.
    EXPECT_TRUE(Near(GUIPixelAt(frame, 60, 35), OverClear(40, 40, 48, 204), 4)) << "box";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 30, 85), RGB{70, 110, 160}, 4)) << "button";
    // The slider style's fixed height of 12 draws the top of its rectangle; the thumb sits at
    // the middle of its range.
    EXPECT_TRUE(Near(GUIPixelAt(frame, 150, 115), RGB{30, 30, 36}, 4)) << "slider trough";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 110, 115), RGB{200, 200, 205}, 4)) << "slider thumb";
    // Each rectangle's edge is the texture's edge colour.
    EXPECT_TRUE(Near(GUIPixelAt(frame, 10, 35), OverClear(90, 90, 100, 230), 4)) << "box edge";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 60, 70), RGB{30, 50, 80}, 4)) << "button edge";

    const int outside[][2] = {{5, 5}, {115, 35}, {60, 65}, {60, 105}, {215, 115}, {300, 400}, {630, 950}};
    for (const auto& point : outside)
        EXPECT_TRUE(Near(GUIPixelAt(frame, point[0], point[1]), kClear, 2)) << point[0] << ", " << point[1];
}

// The button's 16 x 16 texture fitted into (300, 20, 200, 100) fills the centred square
// (350, 20, 100, 100), its colour times the GUI colour (1, 0.5, 1); the bars beside it stay clear.
TEST(IMGUIEndToEnd, ADrawnTextureFitsItsRectangleTintedByTheGUIColour)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_IMGUI_APP, folder.Path(), output);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;

    EXPECT_TRUE(Near(GUIPixelAt(frame, 400, 70), RGB{70, 55, 160}, 4)) << "the tinted fill";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 352, 70), RGB{30, 25, 80}, 4)) << "the tinted edge";
    const int bars[][2] = {{310, 70}, {345, 70}, {455, 70}, {490, 70}, {400, 125}};
    for (const auto& point : bars)
        EXPECT_TRUE(Near(GUIPixelAt(frame, point[0], point[1]), kClear, 2)) << point[0] << ", " << point[1];
}

// A custom style found by its name in another letter case fills its box with its own colour;
// the pass left through the GUI's exit signal leaves nothing in the log, and a missing style
// asked for at start, before any GUI event, is warned about and drawn with the error style.
TEST(IMGUIEndToEnd, ACustomStyleFoundByNameDrawsItsFillAndTheExitSignalLogsNothing)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_IMGUI_APP, folder.Path(), output);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;
    EXPECT_TRUE(Near(GUIPixelAt(frame, 360, 220), RGB{204, 102, 26}, 3)) << "the banner's fill";
    EXPECT_TRUE(Near(GUIPixelAt(frame, 430, 220), kClear, 2)) << "beside the banner";
    EXPECT_EQ(printed.find("banner style is missing"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Unable to find style 'nope' in skin '"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("no style for a missing name"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("GUIExitException"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Exception:"), std::string::npos) << printed;
}

// The default skin unloaded between two frames is loaded again from the built-in resources when
// the next pass asks for it: a new object with its styles, and the controls drawn after it
// show its textures.
TEST(IMGUIEndToEnd, AnUnloadedDefaultSkinIsLoadedAgainFromTheBuiltinResources)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_IMGUI_APP, folder.Path(), output);
    EXPECT_NE(printed.find("the default skin was unloaded: True"), std::string::npos) << printed;
    EXPECT_NE(printed.find("the default skin was loaded again: True"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("could not be loaded"), std::string::npos) << printed;
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;
    EXPECT_TRUE(Near(GUIPixelAt(frame, 30, 85), RGB{70, 110, 160}, 4)) << "button";
}

// A selection covers its letters from the first one's position to one pixel past the last one's,
// one line high, in the skin's selection colour; the cursor is a column one pixel wide in the
// cursor colour. Beside them the clear colour shows, as it does where a cursor is drawn only in
// the events that are not repaints.
TEST(IMGUIEndToEnd, TheSelectionAndTheCursorShowInTheSkinsColours)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_IMGUI_APP, folder.Path(), output);
    const size_t at = printed.find("text marks: ");
    ASSERT_NE(at, std::string::npos) << printed;
    float first = 0.0F;
    float last = 0.0F;
    float top = 0.0F;
    float cursorX = 0.0F;
    float cursorY = 0.0F;
    float line = 0.0F;
    float unpaintedX = 0.0F;
    float unpaintedY = 0.0F;
    ASSERT_EQ(std::sscanf(printed.c_str() + at, "text marks: selection %f %f %f cursor %f %f line %f unpainted %f %f", &first,
                          &last, &top, &cursorX, &cursorY, &line, &unpaintedX, &unpaintedY),
              8)
        << printed;
    ASSERT_GT(last - first, 4.0F);
    ASSERT_GT(line, 4.0F);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;
    const RGB green{0, 255, 0};
    const RGB magenta{255, 0, 255};
    const int middle = static_cast<int>(top + line / 2.0F);
    for (const float x : {first + 0.5F, (first + last) / 2.0F, last + 0.5F})
        EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(x), middle, green)) << "inside the selection";
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(first) - 2, middle, kClear)) << "before it";
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(last) + 3, middle, kClear)) << "after it";
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(first + 1.0F), static_cast<int>(top + line) + 2, kClear))
        << "below it";

    const int cursorMiddle = static_cast<int>(cursorY + line / 2.0F);
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(cursorX), cursorMiddle, magenta)) << "the cursor";
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(cursorX), static_cast<int>(cursorY) + 1, magenta)) << "its top";
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(cursorX) - 2, cursorMiddle, kClear)) << "left of the cursor";
    EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(cursorX) + 2, cursorMiddle, kClear)) << "right of the cursor";
    const int unpaintedMiddle = static_cast<int>(unpaintedY + line / 2.0F);
    for (const int dx : {-1, 0, 1})
        EXPECT_TRUE(PlayerScreenshot::ShowsAt(frame, static_cast<int>(unpaintedX) + dx, unpaintedMiddle, kClear))
            << "no cursor drawn outside a repaint";
}

// The screenshot asked for in the last frame at twice the size is whole once the player has
// ended: the GUI is drawn again for each of its tiles, so the banner shows at twice its place.
TEST(IMGUIEndToEnd, ATwiceSizedScreenshotOfTheLastFrameHoldsTheGUIAndIsWrittenBeforeTheEnd)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_IMGUI_APP, folder.Path(), output);
    std::string shot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        if (entry.path().filename() == "banner-twice.png")
            shot = entry.path().string();
    ASSERT_FALSE(shot.empty()) << printed;
    ImageBuffer final;
    ImageBuffer twice;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", final)) << printed;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(shot, twice)) << printed;
    ASSERT_EQ(twice.GetWidth(), 2 * final.GetWidth());
    ASSERT_EQ(twice.GetHeight(), 2 * final.GetHeight());
    EXPECT_TRUE(Near(GUIPixelAt(twice, 2 * 360, 2 * 220), RGB{204, 102, 26}, 3)) << "the banner";
    EXPECT_TRUE(Near(GUIPixelAt(twice, 2 * 430, 2 * 220), kClear, 2)) << "beside the banner";
    EXPECT_TRUE(Near(GUIPixelAt(twice, 2 * 60 + 1, 2 * 35 + 1), GUIPixelAt(final, 60, 35), 4)) << "the box";
}

// A tap on the button, in points of the 2x screen, clicks it once.
TEST(IMGUIEndToEnd, ATapOnTheButtonClicksItOnce)
{
    const TemporaryFolder folder;
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_IMGUI_APP;
    def.home = folder / "home";
    def.frames = 40;
    def.input = folder.Write("tap.input", "tamso-input 1\n0.2 touch begin 0 30 42\n0.3 touch end 0 30 42\n");
    const PlayerProcess::RunResult run = PlayerProcess::Run(def);
    ASSERT_EQ(run.status, 0) << run.output;
    int clicks = 0;
    for (size_t at = run.output.find("the button was clicked"); at != std::string::npos;
         at = run.output.find("the button was clicked", at + 1))
        ++clicks;
    EXPECT_EQ(clicks, 1) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
}
}
