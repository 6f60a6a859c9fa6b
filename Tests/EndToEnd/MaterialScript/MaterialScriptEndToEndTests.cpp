#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "EndToEnd/PlayerScreenshot.h"
#include "Runtime/Files/TemporaryFolder.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// One headless run of the player on the bundle, shared by the tests: what it printed and its
// final screenshot (640 x 960).
class MaterialScriptEndToEnd : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Home = new TemporaryFolder();
        const std::string output = s_Home->Path() + "/output";
        s_Printed = PlayerScreenshot::RunPlayer(TAMSO_PLAYER, TAMSO_MATERIAL_SCRIPT_APP, s_Home->Path(), output);
        s_Decoded = PlayerScreenshot::DecodePNGFile(output + "/final.png", s_Frame);
    }
    static void TearDownTestSuite()
    {
        delete s_Home;
        s_Home = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Decoded) << s_Printed;
        ASSERT_EQ(s_Frame.GetWidth(), 640);
        ASSERT_EQ(s_Frame.GetHeight(), 960);
    }

    // The screen point of a point of the plane z = 0 seen by the camera ten units away under a
    // 60 degree view: 480 / (10 tan 30) pixels a unit from the centre, y down.
    static std::pair<int, int> ScreenOf(float x, float y)
    {
        const float pixelsPerUnit = 480.0f / 5.7735027f;
        return {static_cast<int>(320.0f + x * pixelsPerUnit), static_cast<int>(480.0f - y * pixelsPerUnit)};
    }

    static TemporaryFolder* s_Home;
    static std::string s_Printed;
    static ImageBuffer s_Frame;
    static bool s_Decoded;
};

TemporaryFolder* MaterialScriptEndToEnd::s_Home = nullptr;
std::string MaterialScriptEndToEnd::s_Printed;
ImageBuffer MaterialScriptEndToEnd::s_Frame;
bool MaterialScriptEndToEnd::s_Decoded = false;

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
        const RGB pixel = GUIPixelAt(s_Frame, x, y);
        EXPECT_TRUE(Near(pixel, kTinted[i], 2)) << i << ": " << pixel[0] << " " << pixel[1] << " " << pixel[2] << "\n"
                                                << s_Printed;
    }
    const auto [left, top] = ScreenOf(-2.0f, 2.0f);
    EXPECT_TRUE(Near(GUIPixelAt(s_Frame, left - 4, top - 4), RGB{51, 102, 153}, 2));
}

// The square camera's render texture, read back, holds the same tinted squares; its copy's PNG
// has a byte count.
TEST_F(MaterialScriptEndToEnd, TheReadBackPixelsShowTheTintedTexelsAndThePNGIsLogged)
{
    const char* const lines[] = {"Read back (16, 16): 255 0 0", "Read back (48, 16): 0 128 0",
                                 "Read back (48, 48): 0 0 255", "Read back (16, 48): 255 128 0",
                                 "Render texture: TempBuffer 1, 64 x 64", "Material: shader Unlit/Transparent, texture 4 x 4"};
    for (const char* line : lines)
        EXPECT_NE(s_Printed.find(line), std::string::npos) << line << "\n" << s_Printed;
    const size_t bytes = s_Printed.find("PNG bytes: ");
    ASSERT_NE(bytes, std::string::npos) << s_Printed;
    EXPECT_GT(std::stoi(s_Printed.substr(bytes + 11)), 0);
    for (const char* fault : {"not readable", "Invalid", "is null", "could not be loaded"})
        EXPECT_EQ(s_Printed.find(fault), std::string::npos) << s_Printed;
}
}
