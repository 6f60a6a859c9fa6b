#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::PixelAt;
using PlayerScreenshot::RGB;

bool IsYellow(const RGB& c)
{
    return c[0] > 150 && c[1] > 150 && c[2] < 80;
}

// Whether a yellow pixel lies in the rows [first, last) of the frame, row 0 at its bottom.
bool YellowInRows(const ImageBuffer& frame, int first, int last)
{
    for (int y = first; y < last; ++y)
        for (int x = 0; x < frame.GetWidth(); ++x)
            if (IsYellow(PixelAt(frame, x, y)))
                return true;
    return false;
}

// Two terrains made by a script, side by side and linked as neighbours, seen 60 degrees from
// above: the ramp across both is painted red at its low left end, blue at its high right end and
// a blend between; a yellow tree near the camera is drawn as its mesh in the lower part of the
// frame, two far ones as billboards in the upper part; the probe samples the ramp on both
// terrains, and the ball fallen onto the second terrain's collider rests on it.
TEST(TerrainScriptEndToEnd, TheRampShadesFromLowToHighAcrossBothTerrainsAndTheProbeSamplesIt)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed =
        PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_TERRAIN_SCRIPT_APP, folder.Path(), output, 90);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;

    const int middle = frame.GetHeight() / 2;
    const RGB left = PixelAt(frame, frame.GetWidth() * 3 / 10, middle);
    const RGB centre = PixelAt(frame, frame.GetWidth() / 2, middle);
    const RGB right = PixelAt(frame, frame.GetWidth() * 7 / 10, middle);
    const auto text = [](const RGB& c) { return std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]); };
    EXPECT_GT(left[0], left[2] + 40) << text(left) << "\n" << printed;
    EXPECT_LT(left[1], 40) << text(left);
    EXPECT_GT(right[2], right[0] + 40) << text(right);
    EXPECT_LT(right[1], 40) << text(right);
    // Blue grows from left to right, red falls: never the clear colour's green.
    EXPECT_TRUE(left[2] < centre[2] && centre[2] < right[2]) << text(left) << " | " << text(centre) << " | " << text(right);
    EXPECT_TRUE(left[0] > centre[0] && centre[0] > right[0]) << text(left) << " | " << text(centre) << " | " << text(right);

    const int height = frame.GetHeight();
    EXPECT_TRUE(YellowInRows(frame, 0, height * 2 / 5)) << "no mesh tree near the camera";
    EXPECT_TRUE(YellowInRows(frame, height * 3 / 5, height)) << "no billboard tree far from the camera";

    EXPECT_NE(printed.find("Ball rests 0.5 above the ground"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Height at 8: 1.00"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Height at 32: 4.00"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Height at 56: 7.00"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Trees on the left terrain: 3"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Right neighbour: Right Terrain"), std::string::npos) << printed;
    for (const char* fault : {"Unable to find shaders used for the terrain engine", "is null", "Exception"})
        EXPECT_EQ(printed.find(fault), std::string::npos) << printed;
}
}
