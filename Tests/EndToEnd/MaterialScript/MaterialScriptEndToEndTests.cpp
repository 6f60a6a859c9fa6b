#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// One headless run of the player on the bundle, shared by the tests: what it printed and its
// final screenshot (640 x 960).
class MaterialScriptEndToEnd : public PlayerScreenshot::RecordedRunSuite<MaterialScriptEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_MATERIAL_SCRIPT_APP;
};

// The screen point of a point of the plane z = 0 seen by the camera ten units away under a 60
// degree view: 480 / (10 tan 30) pixels a unit from the centre, y down.
std::pair<int, int> ScreenOf(float x, float y)
{
    const float pixelsPerUnit = 480.0f / 5.7735027f;
    return {static_cast<int>(320.0f + x * pixelsPerUnit), static_cast<int>(480.0f - y * pixelsPerUnit)};
}

// The squares' colours times the tint (1, 0.5, 1): red, green at half, blue, yellow with half green.
const RGB kTinted[] = {RGB{255, 0, 0}, RGB{0, 128, 0}, RGB{0, 0, 255}, RGB{255, 128, 0}};

// Each quarter of the 4 x 4 quad shows its square of the texture under the tint; outside it the
// clear colour.
TEST_F(MaterialScriptEndToEnd, TheScreenShowsTheTintedTexels)
{
    const std::pair<float, float> centres[] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        const auto [x, y] = ScreenOf(centres[i].first, centres[i].second);
        const RGB pixel = GUIPixelAt(s_Run->frame, x, y);
        EXPECT_TRUE(Near(pixel, kTinted[i], 2)) << i << ": " << pixel[0] << " " << pixel[1] << " " << pixel[2] << "\n"
                                                << s_Run->output;
    }
    const auto [left, top] = ScreenOf(-2.0f, 2.0f);
    EXPECT_TRUE(Near(GUIPixelAt(s_Run->frame, left - 4, top - 4), RGB{51, 102, 153}, 2));
}

// The square camera's render texture, read back, holds the same tinted squares; its copy's PNG
// has a byte count.
TEST_F(MaterialScriptEndToEnd, TheReadBackPixelsShowTheTintedTexelsAndThePNGIsLogged)
{
    const char* const lines[] = {"Read back (16, 16): 255 0 0", "Read back (48, 16): 0 128 0",
                                 "Read back (48, 48): 0 0 255", "Read back (16, 48): 255 128 0",
                                 "Render texture: TempBuffer 1, 64 x 64", "Material: shader Unlit/Transparent, texture 4 x 4"};
    for (const char* line : lines)
        EXPECT_NE(s_Run->output.find(line), std::string::npos) << line << "\n" << s_Run->output;
    const size_t bytes = s_Run->output.find("PNG bytes: ");
    ASSERT_NE(bytes, std::string::npos) << s_Run->output;
    EXPECT_GT(std::stoi(s_Run->output.substr(bytes + 11)), 0);
    for (const char* fault : {"not readable", "Invalid", "is null", "could not be loaded"})
        EXPECT_EQ(s_Run->output.find(fault), std::string::npos) << s_Run->output;
}
}
