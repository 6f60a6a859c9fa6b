#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// The camera ten units away sees the script's 4 x 4 quad (a 60 degree view: 5.77 units to each
// edge of the height) around the centre of the picture: the centre is the property block's red
// over the white material, the corners the clear colour.
TEST(MeshScriptEndToEnd, TheScriptsQuadShowsRedInTheMiddleOfTheClearColour)
{
    const TemporaryFolder folder;
    const std::string output = folder.Path() + "/output";
    const std::string printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_MESH_SCRIPT_APP, folder.Path(), output);
    ImageBuffer frame;
    ASSERT_TRUE(PlayerScreenshot::DecodePNGFile(output + "/final.png", frame)) << printed;
    const int width = frame.GetWidth();
    const int height = frame.GetHeight();
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 960);

    const RGB red{255, 0, 0};
    const RGB clear{51, 102, 153};  // (0.2, 0.4, 0.6)
    EXPECT_TRUE(Near(GUIPixelAt(frame, width / 2, height / 2), red, 2)) << printed;
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{width - 3, 2}, std::pair{2, height - 3}, std::pair{width - 3, height - 3}})
        EXPECT_TRUE(Near(GUIPixelAt(frame, x, y), clear, 2)) << x << ", " << y;
    // The quad's edges: 2 / 5.77 of half the height from the centre, in both directions.
    const int halfHeight = static_cast<int>(height * 0.5f * 2.0f / 5.7735f);
    EXPECT_TRUE(Near(GUIPixelAt(frame, width / 2, height / 2 - halfHeight + 4), red, 2));
    EXPECT_TRUE(Near(GUIPixelAt(frame, width / 2, height / 2 - halfHeight - 4), clear, 2));
    EXPECT_TRUE(Near(GUIPixelAt(frame, width / 2 + halfHeight - 4, height / 2), red, 2));
    EXPECT_TRUE(Near(GUIPixelAt(frame, width / 2 + halfHeight + 4, height / 2), clear, 2));

    EXPECT_NE(printed.find("Quad built: 4 vertices, bounds (4.0, 4.0, 0.0), material White"), std::string::npos) << printed;
}
}
