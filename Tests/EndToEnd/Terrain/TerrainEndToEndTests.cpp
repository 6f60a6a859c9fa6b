#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::Near;
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

// A terrain seen from above at 60 degrees, its left half painted with the red splat and its right
// half with the blue one, on the camera's green clear colour, a strip of green grass billboards
// standing across its middle; the probe names the active terrain and samples the ramp three
// quarters along, where the ground stands at 6 of its 8 units; the summary counts the detail
// meshes built.
TEST(TerrainEndToEnd, TheSplatsShowWhereTheAlphamapPutsThemTheGrassItsStripAndTheProbeSamplesTheRamp)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_TERRAIN_APP, folder.Path(), output);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;

    const int middle = frame.GetHeight() / 2;
    const RGB left = PixelAt(frame, frame.GetWidth() * 3 / 10, middle);
    const RGB right = PixelAt(frame, frame.GetWidth() * 7 / 10, middle);
    EXPECT_TRUE(Near(left, RGB{255, 0, 0}, 4)) << left[0] << " " << left[1] << " " << left[2] << "\n" << printed;
    EXPECT_TRUE(Near(right, RGB{0, 0, 255}, 4)) << right[0] << " " << right[1] << " " << right[2];
    const RGB grass = PixelAt(frame, frame.GetWidth() / 2, middle);
    // Tinted by the grass colours, so never the clear colour's pure green.
    EXPECT_TRUE(grass[1] > 100 && grass[1] < 250 && grass[0] < 60 && grass[2] < 60)
        << grass[0] << " " << grass[1] << " " << grass[2];

    EXPECT_NE(printed.find("Active terrain: Ramp Terrain"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Sampled height: 5.99"), std::string::npos) << printed;
    // The strip spans two of the eight patch columns, all eight rows within the detail distance:
    // sixteen billboard meshes, each made once and kept for the three frames.
    EXPECT_NE(printed.find("\nTerrain: 16 detail meshes built\n"), std::string::npos) << printed;
    EngineString summary;
    ASSERT_TRUE(ReadStringFromFile(&summary, output + "/summary.txt"));
    EXPECT_NE(summary.find("\ndetail meshes built 16\n"), std::string::npos) << summary;
    for (const char* fault : {"Unable to find shaders used for the terrain engine", "is null", "could not be loaded"})
        EXPECT_EQ(printed.find(fault), std::string::npos) << printed;
}
}
