#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "EndToEnd/PlayerProcess.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"

// The player program run headless on a built bundle for a few frames, and the screenshot it
// leaves, for end-to-end tests of what a frame shows.
namespace PlayerScreenshot
{
// Everything the player prints on a run of the frames over the bundle in the app folder, with the
// preferences in the home folder and the screenshots ("final.png") in the output folder.
inline std::string RunPlayer(const std::string& player, const std::string& app, const std::string& home,
                             const std::string& output, int frames = 3)
{
    PlayerProcess::RunDef def;
    def.player = player;
    def.app = app;
    def.home = home;
    def.frames = frames;
    def.output = output;
    const PlayerProcess::RunResult result = PlayerProcess::Run(def);
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

// Decodes a PNG file into pixels of A, R, G, B bytes, the bottom row of the picture first (y up,
// as in the viewport); false when it cannot be read.
inline bool DecodePNGFile(const std::string& path, ImageBuffer& image)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ImageBufferDecodeTarget target(image);
    return !bytes.empty() && DecodePNGIntoImage(target, bytes.data(), bytes.size());
}

typedef std::array<int, 3> RGB;

inline RGB PixelAt(const ImageBuffer& image, int x, int y)
{
    const uint8_t* const pixel = image.GetRowPtr(y) + x * 4;
    return RGB{pixel[1], pixel[2], pixel[3]};
}

// Whether every channel is within the tolerance.
inline bool Near(const RGB& a, const RGB& b, int tolerance)
{
    for (int channel = 0; channel < 3; ++channel)
    {
        if (std::abs(a[channel] - b[channel]) > tolerance)
            return false;
    }
    return true;
}

// The pixel at a point of GUI space: x to the right and y down from the top left, while the
// image's rows run up from the bottom.
inline RGB GUIPixelAt(const ImageBuffer& image, int x, int y)
{
    return PixelAt(image, x, image.GetHeight() - 1 - y);
}

// A colour of the given alpha (0 to 255) blended over another.
inline RGB Over(const RGB& top, int alpha, const RGB& bottom)
{
    RGB blended;
    for (int channel = 0; channel < 3; ++channel)
        blended[channel] = (top[channel] * alpha + bottom[channel] * (255 - alpha)) / 255;
    return blended;
}

// Whether the pixel at a point of GUI space shows the colour, within the tolerance; the failure
// names the colour shown.
inline testing::AssertionResult ShowsAt(const ImageBuffer& image, int x, int y, const RGB& expected, int tolerance = 3)
{
    const RGB shown = GUIPixelAt(image, x, y);
    if (Near(shown, expected, tolerance))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << shown[0] << ", " << shown[1] << ", " << shown[2] << ")";
}

// One run of the player over the bundle for a suite to share: what it printed and its final
// screenshot, in a home folder of its own.
struct RecordedRun
{
    RecordedRun(const std::string& player, const std::string& app, int frames = 3)
    {
        const std::string outputFolder = home.Path() + std::string("/out");
        output = RunPlayer(player, app, home.Path(), outputFolder, frames);
        decoded = DecodePNGFile(outputFolder + "/final.png", frame);
    }

    TemporaryFolder home;
    std::string output;
    ImageBuffer frame;
    bool decoded = false;
};

// The fixture of a suite sharing one run: the derived suite names the player (kPlayer), the app
// folder (kApp) and, when not three, the frames to run (kRunFrames). Every test starts from a
// decoded 640 x 960 screenshot.
template <typename Derived>
class RecordedRunSuite : public testing::Test
{
protected:
    static constexpr int kRunFrames = 3;

    static void SetUpTestSuite() { s_Run = new RecordedRun(Derived::kPlayer, Derived::kApp, Derived::kRunFrames); }
    static void TearDownTestSuite()
    {
        delete s_Run;
        s_Run = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Run->decoded) << s_Run->output;
        ASSERT_EQ(s_Run->frame.GetWidth(), 640);
        ASSERT_EQ(s_Run->frame.GetHeight(), 960);
    }

    inline static RecordedRun* s_Run = nullptr;
};
}
