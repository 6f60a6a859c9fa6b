#include <gtest/gtest.h>

#include <string>

#include "EndToEnd/PlayerScreenshot.h"

namespace
{
using PlayerScreenshot::GUIPixelAt;
using PlayerScreenshot::Near;
using PlayerScreenshot::RGB;

// One headless run of the player on the bundle, shared by the tests: what it printed and its
// final screenshot (640 x 960).
class ScriptDrawingEndToEnd : public PlayerScreenshot::RecordedRunSuite<ScriptDrawingEndToEnd>
{
public:
    static constexpr const char* kPlayer = TAMSO_PLAYER;
    static constexpr const char* kApp = TAMSO_SCRIPT_DRAWING_APP;
};

const RGB kClear{51, 102, 153};

// The GL quad shows the texture's four colours, one a quarter (y counted from the top here); the
// mesh queued by Graphics.DrawMesh shows yellow to the right of the centre.
TEST_F(ScriptDrawingEndToEnd, TheScreenShowsTheFourColoursAndTheMesh)
{
    struct Probe
    {
        int x, y;
        RGB colour;
    };
    const Probe probes[] = {{112, 552, RGB{255, 0, 0}}, {208, 552, RGB{0, 255, 0}},
                            {112, 408, RGB{0, 0, 255}}, {208, 408, RGB{255, 255, 255}},
                            {528, 480, RGB{255, 255, 0}}, {40, 480, kClear}};
    for (const Probe& probe : probes)
    {
        const RGB pixel = GUIPixelAt(s_Run->frame, probe.x, probe.y);
        EXPECT_TRUE(Near(pixel, probe.colour, 2))
            << probe.x << ", " << probe.y << ": " << pixel[0] << " " << pixel[1] << " " << pixel[2] << "\n" << s_Run->output;
    }
}

// The frame read back into a texture holds the same colours; its PNG has bytes.
TEST_F(ScriptDrawingEndToEnd, TheReadBackCopyHoldsTheColoursAndThePNGIsLogged)
{
    for (const char* line : {"Copy (48, 72): 255 0 0", "Copy (144, 72): 0 255 0", "Copy (48, 216): 0 0 255",
                             "Copy (144, 216): 255 255 255"})
        EXPECT_NE(s_Run->output.find(line), std::string::npos) << line << "\n" << s_Run->output;
    const size_t bytes = s_Run->output.find("PNG bytes: ");
    ASSERT_NE(bytes, std::string::npos) << s_Run->output;
    EXPECT_GT(std::stoi(s_Run->output.substr(bytes + 11)), 0);
    for (const char* fault : {"SetPass failed", "not readable", "Invalid", "is null"})
        EXPECT_EQ(s_Run->output.find(fault), std::string::npos) << s_Run->output;
}
}
