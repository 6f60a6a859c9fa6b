#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Classes/App/AppStartup.h"
#include "Classes/App/PlayerRun.h"
#include "EndToEnd/PlayerScreenshot.h"
#include "Platform/Media/CaptureDevice.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

const RGB kClear{26, 51, 102};  // (0.1, 0.2, 0.4)

// The GUI rectangle the script draws the camera texture into.
const int kLeft = 120;
const int kTop = 240;
const int kWidth = 400;
const int kHeight = 300;

RGB BarColour(int bar)
{
    const uint8_t* const bgra = kCapturePatternBars[bar];
    return RGB{bgra[2], bgra[1], bgra[0]};
}

// The player as tamso-player starts it, run in this process so that the machine's cameras can
// be configured first: one back camera giving the colour-bar pattern.
int RunPlayerOverAPatternCamera(const std::string& home, const std::string& output, int frames)
{
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    CaptureDeviceConfig camera;
    camera.name = "Pattern Camera";
    SetCaptureDeviceConfiguration({camera});
    AppLayerInit();
    char program[] = "tamso-player";
    char* arguments[] = {program, nullptr};
    InitRuntimeAndCommandLine(1, arguments);
    RegisterMonoModules();
    PlayerRunOptions options;
    options.bundleFolder = TAMSO_WEBCAM_APP;
    options.frames = frames;
    options.outputFolder = output.c_str();
    const int status = RunPlayerApplication(options);
    SetCaptureDeviceConfiguration({});
    return status;
}

// The level's script plays the first camera into a readable camera texture and draws it into
// its rectangle: the screenshot shows the pattern's four bars there, left to right, across the
// rectangle's whole height, and the camera's clear colour around it. The quad above the
// rectangle shows the same bars through its renderer's material.
TEST(WebCamEndToEnd, TheScreenshotShowsThePatternCamerasBarsWhereTheCameraTextureIsDrawn)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    ASSERT_EQ(RunPlayerOverAPatternCamera(folder.Path(), output, 30), 0);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame));

    const int barWidth = kWidth / 4;
    for (int bar = 0; bar < 4; ++bar)
    {
        const int x = kLeft + bar * barWidth + barWidth / 2;
        for (const int y : {kTop + 10, kTop + kHeight / 2, kTop + kHeight - 10})
        {
            const RGB pixel = GUIPixelAt(frame, x, y);
            EXPECT_TRUE(Near(pixel, BarColour(bar), 2))
                << "bar " << bar << " at " << x << "," << y << ": " << pixel[0] << " " << pixel[1] << " " << pixel[2];
        }
    }
    for (const auto& [x, y] : {std::pair{kLeft - 10, kTop + kHeight / 2}, std::pair{kLeft + kWidth + 10, kTop + kHeight / 2},
                               std::pair{kLeft + kWidth / 2, kTop - 10}, std::pair{kLeft + kWidth / 2, kTop + kHeight + 10}})
    {
        const RGB pixel = GUIPixelAt(frame, x, y);
        EXPECT_TRUE(Near(pixel, kClear, 2)) << x << "," << y << ": " << pixel[0] << " " << pixel[1] << " " << pixel[2];
    }

    // The quad spans x from -2 to 2 and y from 3 to 4.5 under an orthographic camera five units
    // from the centre to the top: a unit is a tenth of the screen's height.
    const float unit = static_cast<float>(frame.GetHeight()) / 10.0F;
    const float centreX = static_cast<float>(frame.GetWidth()) / 2.0F;
    const auto rowOf = [&frame, unit](float worldY) {
        return static_cast<int>(static_cast<float>(frame.GetHeight()) / 2.0F - worldY * unit);
    };
    for (int bar = 0; bar < 4; ++bar)
    {
        const int x = static_cast<int>(centreX + (-2.0F + 0.5F + static_cast<float>(bar)) * unit);
        for (const float worldY : {3.2F, 3.75F, 4.3F})
        {
            const RGB pixel = GUIPixelAt(frame, x, rowOf(worldY));
            EXPECT_TRUE(Near(pixel, BarColour(bar), 2)) << "quad bar " << bar << " at " << x << "," << rowOf(worldY) << ": "
                                                         << pixel[0] << " " << pixel[1] << " " << pixel[2];
        }
    }
    for (const auto& [x, y] : {std::pair{static_cast<int>(centreX - 2.2F * unit), rowOf(3.75F)},
                               std::pair{static_cast<int>(centreX + 2.2F * unit), rowOf(3.75F)},
                               std::pair{static_cast<int>(centreX), rowOf(4.7F)}, std::pair{static_cast<int>(centreX), rowOf(2.8F)}})
    {
        const RGB pixel = GUIPixelAt(frame, x, y);
        EXPECT_TRUE(Near(pixel, kClear, 2)) << "beside the quad " << x << "," << y << ": " << pixel[0] << " " << pixel[1] << " "
                                            << pixel[2];
    }
}
}
