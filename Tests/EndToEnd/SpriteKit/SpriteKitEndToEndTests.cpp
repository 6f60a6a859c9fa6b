#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EndToEnd/PlayerProcess.h"
#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

// The box around the pixels of one colour, and their count.
struct Region
{
    int count = 0;
    int left = 1 << 30;
    int bottom = 1 << 30;
    int right = -1;  // exclusive
    int top = -1;    // exclusive

    void Add(int x, int y)
    {
        ++count;
        left = std::min(left, x);
        bottom = std::min(bottom, y);
        right = std::max(right, x + 1);
        top = std::max(top, y + 1);
    }
};

// Where a colour must fill exactly one rectangle of the screenshot, rows counted from the bottom.
struct ExpectedRegion
{
    const char* what;
    RGB colour;
    int left;
    int bottom;
    int right;
    int top;
};

// A kit camera pixel-exact on the screen: each sprite shows at its pixel rectangle, eight pixels
// a texel, with its texels (the red tint turns the arrow's white half red and its blue half
// black; the mirrored arrow shows its blue half on the left), the anchored sprite 40 pixels in
// from the bottom right corner; nothing else but the clear colour.
TEST(SpriteKitEndToEnd, SpritesShowAtTheirPixelRectanglesWithTheirTexels)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_SPRITE_KIT_APP, folder.Path(), output, 4);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;
    ASSERT_EQ(frame.GetWidth(), 640);
    ASSERT_EQ(frame.GetHeight(), 960);

    const ExpectedRegion expected[] = {
        {"the red half of the tinted arrow", RGB{255, 0, 0}, 68, 68, 100, 132},
        {"the black half of the tinted arrow", RGB{0, 0, 0}, 100, 68, 132, 132},
        {"the blue half of the mirrored arrow, on its left", RGB{0, 0, 255}, 268, 68, 300, 132},
        {"the white half of the mirrored arrow", RGB{255, 255, 255}, 300, 68, 332, 132},
        {"the anchored green sprite", RGB{0, 255, 0}, 568, 8, 632, 72},
    };
    const RGB background{64, 64, 64};
    Region regions[std::size(expected)];
    int strays = 0;
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        for (int x = 0; x < frame.GetWidth(); ++x)
        {
            const RGB pixel = PixelAt(frame, x, y);
            if (Near(pixel, background, 2))
                continue;
            bool known = false;
            for (size_t i = 0; i < std::size(expected) && !known; ++i)
            {
                if (Near(pixel, expected[i].colour, 2))
                {
                    regions[i].Add(x, y);
                    known = true;
                }
            }
            strays += known ? 0 : 1;
        }
    }
    EXPECT_EQ(strays, 0);
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const ExpectedRegion& want = expected[i];
        const Region& got = regions[i];
        EXPECT_EQ(got.count, (want.right - want.left) * (want.top - want.bottom)) << want.what;
        EXPECT_EQ(got.left, want.left) << want.what;
        EXPECT_EQ(got.right, want.right) << want.what;
        EXPECT_EQ(got.bottom, want.bottom) << want.what;
        EXPECT_EQ(got.top, want.top) << want.what;
    }
    EXPECT_NE(printed.find("ray hit Red Arrow"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Exception:"), std::string::npos) << printed;
}

// The lowest row of the column holding the colour, -1 when none does.
int LowestRowOf(const ImageBuffer& frame, int x, const RGB& colour)
{
    for (int y = 0; y < frame.GetHeight(); ++y)
    {
        if (Near(PixelAt(frame, x, y), colour, 2))
            return y;
    }
    return -1;
}

// The recorded taps press the UI item, the swipe moves the list up, the sprite button is clicked
// once with the engine's multi-touch on and once with it off, and the last press holds the button
// down to the end: the nine-slice panel keeps its 2-pixel corners with
// its middle stretched, the repeat sprite ends with a half tile, and the button shows its pressed
// (green) sprite.
TEST(SpriteKitEndToEnd, PanelsAndRecordedTouchesShowAndActAsTheyShould)
{
    const TemporaryFolder folder;
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_SPRITE_KIT_INTERACTION_APP;
    def.home = folder.Path();
    def.frames = 120;
    def.input = TAMSO_SPRITE_KIT_INTERACTION_INPUT;
    def.output = folder.Path() + "/output";
    const PlayerProcess::RunResult run = PlayerProcess::Run(def);
    ASSERT_EQ(run.status, 0) << run.output;
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(def.output + "/final.png", frame)) << run.output;

    const RGB blue{0, 0, 255}, red{255, 0, 0}, white{255, 255, 255}, green{0, 255, 0}, background{64, 64, 64};
    const struct
    {
        const char* what;
        int x;
        int y;
        RGB colour;
    } pixels[] = {
        {"the panel's lower-left corner", 40, 500, blue},
        {"its corner is two pixels", 41, 501, blue},
        {"its bottom edge after the corner", 42, 501, red},
        {"its left edge stretched", 41, 550, red},
        {"its middle stretched", 190, 550, white},
        {"its upper-right corner", 339, 599, blue},
        {"inside that corner", 338, 598, blue},
        {"the middle next to it", 337, 597, white},
        {"past the panel", 341, 550, background},
        {"the first tile", 401, 501, green},
        {"the half tile's last column", 479, 531, green},
        {"past the half tile", 481, 516, background},
        {"the held button's pressed sprite", 449, 769, green},
        {"its far corner", 511, 831, green},
    };
    for (const auto& p : pixels)
        EXPECT_TRUE(Near(PixelAt(frame, p.x, p.y), p.colour, 2)) << p.what;

    // The list's fourth row (an arrow, its right half blue) started at rows 114..145 and moved up
    // with the swipe of 100 pixels, at most by the scrollable range of 200.
    const int rowBottom = LowestRowOf(frame, 216, blue);
    EXPECT_GE(rowBottom, 114 + 95) << run.output;
    EXPECT_LE(rowBottom, 114 + 205) << run.output;

    const std::vector<std::string> events = PlayerProcess::LineValues(run.output, "");
    std::vector<std::string> logged;
    for (const std::string& line : events)
    {
        if (line.rfind("item ", 0) == 0 || line.rfind("button ", 0) == 0)
            logged.push_back(line);
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"item PressStarted", "item PressEnded", "item Tapped", "item PointerLifted",
                                                "button PressBegun", "button PressLifted", "button Clicked",
                                                "button multi-touch off", "button PressBegun", "button PressLifted",
                                                "button Clicked", "button PressBegun"}))
        << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
}
}

namespace
{
// Two runs of the animation scene and the frame colour each ends on.
constexpr int kShortAnimationRun = 20;
constexpr PlayerScreenshot::RGB kShortAnimationColour{0, 255, 0};
constexpr int kLongAnimationRun = 24;
constexpr PlayerScreenshot::RGB kLongAnimationColour{0, 0, 255};

// The colour the animated sprite shows at its centre after a run of that many frames, with the
// run's output.
struct AnimationRun
{
    std::string output;
    ImageBuffer frame;
    bool decoded = false;
};

void RunAnimationScene(int frames, AnimationRun& run)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    run.output = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_SPRITE_KIT_ANIMATION_APP, folder.Path(), output, frames);
    run.decoded = PlayerScreenshot::DecodePNGFile(output + "/final.png", run.frame);
}

int CountNear(const ImageBuffer& frame, const RGB& colour, int left, int bottom, int right, int top)
{
    int count = 0;
    for (int y = bottom; y < top; ++y)
    {
        for (int x = left; x < right; ++x)
            count += Near(PixelAt(frame, x, y), colour, 8) ? 1 : 0;
    }
    return count;
}
}

// The clip of three frames at 10 frames a second on the headless run's virtual clock: a run of 20
// frames ends on the green frame, one of 24 on the blue one, each frame raises its event, and the
// label shows its glyphs in white and, after the colour code, in red.
TEST(SpriteKitEndToEnd, AnAnimatedSpritePlaysItsFramesAndALabelShowsItsColouredGlyphs)
{
    const RGB red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const struct
    {
        int frames;
        RGB shown;
    } runs[] = {{kShortAnimationRun, kShortAnimationColour}, {kLongAnimationRun, kLongAnimationColour}};
    for (const auto& r : runs)
    {
        AnimationRun run;
        RunAnimationScene(r.frames, run);
        ASSERT_TRUE(run.decoded) << run.output;
        EXPECT_TRUE(Near(PixelAt(run.frame, 100, 700), r.shown, 2)) << r.frames << " frames\n" << run.output;
        EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("frame event 1 green"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("frame event 2 blue"), std::string::npos) << run.output;
        // The line's glyphs lie below its top at 400: "White " up to x 198, "red" after it, each
        // with hundreds of glyph pixels, and no pixel of another colour.
        EXPECT_GT(CountNear(run.frame, white, 100, 320, 198, 400), 300) << r.frames;
        EXPECT_EQ(CountNear(run.frame, red, 100, 320, 198, 400), 0) << r.frames;
        EXPECT_GT(CountNear(run.frame, red, 198, 320, 270, 400), 150) << r.frames;
        EXPECT_EQ(CountNear(run.frame, white, 198, 320, 270, 400), 0) << r.frames;
        EXPECT_EQ(CountNear(run.frame, green, 100, 320, 270, 400) + CountNear(run.frame, blue, 100, 320, 270, 400), 0);
    }
}

// The recorded input taps the second radio button, swipes the list up, taps the text field, types
// "abc" on the on-screen keyboard and closes it: the group and the field log their selection and text,
// the second button shows its on sprite, the label its glyphs, and the rows that scrolled out of
// the list's window are hidden by the depth-only masks above and below it.
TEST(SpriteKitEndToEnd, ARadioGroupATextFieldAndAMaskedListFollowTheRecordedInput)
{
    const TemporaryFolder folder;
    PlayerProcess::RunDef def;
    def.player = TAMSO_PLAYER;
    def.app = TAMSO_SPRITE_KIT_CONTROLS_APP;
    def.home = folder.Path();
    def.frames = 90;
    def.input = TAMSO_SPRITE_KIT_CONTROLS_INPUT;
    def.output = folder.Path() + "/output";
    const PlayerProcess::RunResult run = PlayerProcess::Run(def);
    ASSERT_EQ(run.status, 0) << run.output;
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(def.output + "/final.png", frame)) << run.output;

    std::vector<std::string> logged;
    for (const std::string& line : PlayerProcess::LineValues(run.output, ""))
    {
        if (line.rfind("group ", 0) == 0 || line.rfind("field ", 0) == 0)
            logged.push_back(line);
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"group selection 1", "field text abc"})) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    const RGB green{0, 255, 0}, white{255, 255, 255}, background{64, 64, 64};
    EXPECT_TRUE(Near(PixelAt(frame, 220, 800), green, 2)) << "the chosen radio button";
    EXPECT_TRUE(Near(PixelAt(frame, 90, 800), white, 2)) << "the first one, off";
    EXPECT_TRUE(Near(PixelAt(frame, 330, 800), white, 2)) << "the third one, off";
    EXPECT_GT(CountNear(frame, white, 60, 550, 140, 632), 150) << "the field's glyphs";

    // The rows' column: a row inside the window, nothing above or below it.
    EXPECT_GT(CountNear(frame, green, 168, 100, 232, 300), 1000);
    int outside = 0;
    for (int y = 0; y < 560; ++y)
    {
        for (int x = 168; x < 232; ++x)
            outside += (y < 100 || y >= 300) && !Near(PixelAt(frame, x, y), background, 2) ? 1 : 0;
    }
    EXPECT_EQ(outside, 0);
}

namespace
{
// The probe's drawings made in code, after the sphere has settled. The tile map from (400, 700)
// shows each tile's texels at its 8-pixel cell, the painted corner darkening the upper-right
// arrow's blue half towards its top; the sphere rests on the baked collider, its centre one
// radius above the tiles' tops. The batch of 200 records (plain and cropped sprites of the kit
// atlas, nine-slice panels of the panel atlas and a line of text) matches, pixel for pixel, the
// same records drawn as separate sprites and a label 320 pixels to its right. The texture sprite shows the four
// quadrants of the generated texture from its lower-left corner, the sheet's sprite the white one;
// the run-time atlas demo's second sprite of the texture destroys its first sprite and atlas. The
// atlas the data builder wrote reads back with the entries' tool values at their defaults.
TEST(SpriteKitEndToEnd, DrawingsMadeInCodeShowTheirTexels)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_SPRITE_KIT_BUILT_APP, folder.Path(), output, 120);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;
    const RGB white{255, 255, 255}, blue{0, 0, 255}, green{0, 255, 0}, red{255, 0, 0}, background{64, 64, 64};

    // Row 0: Arrow, Green, Arrow, Green; Green at (0, 1).
    for (int tile = 0; tile < 4; ++tile)
    {
        const int left = 396 + 8 * tile;
        for (int x = left; x < left + 8; ++x)
        {
            const RGB want = tile % 2 == 1 ? green : x < left + 4 ? white : blue;
            for (int y = 696; y < 704; ++y)
                EXPECT_TRUE(Near(PixelAt(frame, x, y), want, 2)) << "tile " << tile << " at " << x << ", " << y;
        }
    }
    EXPECT_TRUE(Near(PixelAt(frame, 400, 708), green, 2)) << "the green tile of row 1";
    EXPECT_TRUE(Near(PixelAt(frame, 412, 708), background, 2)) << "the pit";
    const RGB lowRight = PixelAt(frame, 427, 704), highRight = PixelAt(frame, 427, 711), highLeft = PixelAt(frame, 423, 711);
    EXPECT_GT(lowRight[2], 0xd0) << "the painted tile's blue away from the red corner";
    EXPECT_LT(highRight[2], 0x40) << "and next to it";
    EXPECT_TRUE(highLeft[0] == 255 && highLeft[1] < 0xc0 && highLeft[1] > 0x40) << "its white half tinted part way";
    EXPECT_NE(printed.find("tile map chunks 2 and 1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("sphere at 408.0, 708.0"), std::string::npos) << printed;
    EXPECT_NE(printed.find("bundled entries keep the tools' values at their defaults: True"), std::string::npos) << printed;

    int mismatches = 0, drawn = 0, glyphs = 0;
    for (int y = 0; y < 240; ++y)
    {
        for (int x = 0; x < 320; ++x)
        {
            const RGB batched = PixelAt(frame, x, y);
            mismatches += Near(batched, PixelAt(frame, x + 320, y), 2) ? 0 : 1;
            drawn += Near(batched, background, 2) ? 0 : 1;
            glyphs += y >= 180 && Near(batched, white, 2) ? 1 : 0;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(drawn, 150 * 256) << "the batch covers its records' area";
    EXPECT_GT(glyphs, 300) << "the text record's glyphs";
    const struct
    {
        const char* what;
        int x;
        int y;
        RGB colour;
    } panelPixels[] = {
        {"the first panel's lower-left corner", 8, 160, blue},
        {"its corner is two pixels", 9, 161, blue},
        {"its left edge", 8, 168, red},
        {"its middle", 16, 168, white},
        {"the last panel's upper-right corner", 311, 175, blue},
    };
    for (const auto& p : panelPixels)
        EXPECT_TRUE(Near(PixelAt(frame, p.x, p.y), p.colour, 2)) << p.what;
    // Three runs: the kit atlas's 180 quads, 19 panels of 16 vertices, the font's 16 glyph quads.
    EXPECT_NE(printed.find("batch sub-meshes 3 vertices 1088"), std::string::npos) << printed;

    const struct
    {
        const char* what;
        int x;
        int y;
        RGB colour;
    } pixels[] = {
        {"the texture's lower-left quadrant", 41, 401, red},
        {"its lower-right one", 70, 414, green},
        {"its upper-left one", 41, 430, blue},
        {"its upper-right one", 70, 430, white},
        {"left of the texture sprite", 39, 401, background},
        {"below it", 41, 399, background},
        {"the sheet's sprite", 93, 393, white},
        {"its far corner", 107, 407, white},
        {"past it", 108, 400, background},
    };
    for (const auto& p : pixels)
        EXPECT_TRUE(Near(PixelAt(frame, p.x, p.y), p.colour, 2)) << p.what;
    EXPECT_NE(printed.find("runtime atlas entries 1 and 1"), std::string::npos) << printed;
    EXPECT_NE(printed.find("demo's first sprite gone, its atlas gone, the second shown"), std::string::npos) << printed;
    EXPECT_NE(printed.find("second texture sprite: own stamp, without a texture no atlas"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Exception:"), std::string::npos) << printed;
}
}
