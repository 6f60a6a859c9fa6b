#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/Display/GLView.h"
#include "Platform/Display/SDLWindowPresenter.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/GLContext/GLDisplay.h"
#include "Support/VirtualXServer.h"

namespace
{
// 0xRRGGBB
typedef uint32_t Colour;

// Keeps the last frame handed to the sinks; rows from the bottom up.
struct FrameCapture : FrameSink
{
    bool WantsFrame() const override { return true; }
    void ReceiveFrame(const DrawableFrame& frame) override
    {
        width = frame.width;
        height = frame.height;
        pixels.assign(frame.pixels, frame.pixels + frame.GetRowBytes() * static_cast<size_t>(frame.height));
    }
    Colour At(int x, int y) const
    {
        const uint8_t* const rgba = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return Colour(rgba[0]) << 16 | Colour(rgba[1]) << 8 | rgba[2];
    }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// A 32 x 24 point GL view at scale 2 drawn on a context of the display: its bottom half green,
// its top half blue. The window of 32 x 24 pixels shows it at half size.
class WindowPresenterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        unsetenv("SDL_VIDEODRIVER");
        ASSERT_TRUE(m_Server.IsRunning()) << "Xvfb could not be started";
    }
    void TearDown() override
    {
        if (m_Context.IsCreated())
        {
            glDeleteFramebuffers(1, &m_Framebuffer);
            glDeleteRenderbuffers(1, &m_Color);
        }
    }

    void OpenWindow(SDLWindowPresenter& window, GLDisplay* display)
    {
        WindowPresenterDef def;
        def.title = "window test";
        def.width = 32;
        def.height = 24;
        def.display = display;
        ASSERT_TRUE(window.Open(def));
    }

    void MakeDrawable()
    {
        if (!m_Display.IsOpen())
        {
            ASSERT_TRUE(m_Display.OpenSurfaceless());
        }
        ASSERT_TRUE(m_Context.Create(m_Display));
        ASSERT_TRUE(m_Context.MakeCurrent());
        view.SetContentScaleFactor(2.0f);
        glGenRenderbuffers(1, &m_Color);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
        ASSERT_TRUE(view.GetGLLayer()->AllocateStorage());
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Color);
        ASSERT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    }

    void DrawAndPresent()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 64, 24);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(0, 24, 64, 24);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The copy into the window leaves the scissor test to the drawing code.
        glScissor(0, 0, 1, 1);
        view.GetGLLayer()->Present(m_Framebuffer);
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        glDisable(GL_SCISSOR_TEST);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), m_Framebuffer);
    }

    VirtualXServer m_Server{320, 240};
    GLDisplay m_Display;
    GLContext m_Context;
    GLView view{Rectf(0, 0, 32, 24)};

private:
    GLuint m_Color = 0;
    GLuint m_Framebuffer = 0;
};

// The pixels the X server shows in the window, read through a connection of the test's own.
std::vector<Colour> ReadWindowOnce(SDL_Window* window, int& width, int& height)
{
    std::vector<Colour> pixels;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return pixels;
    Display* const display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return pixels;
    XWindowAttributes attributes;
    XGetWindowAttributes(display, info.info.x11.window, &attributes);
    width = attributes.width;
    height = attributes.height;
    XImage* const image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image != nullptr)
    {
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<Colour>(XGetPixel(image, x, y) & 0xFFFFFF));
        }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return pixels;
}

// The window's pixels once the X server has drawn what was sent to it (another connection's
// requests may still be on their way): read until the probe pixel has the colour, a while at most.
std::vector<Colour> ReadWindowFromXServer(SDL_Window* window, int probe, Colour expected, int& width, int& height)
{
    std::vector<Colour> pixels;
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        pixels = ReadWindowOnce(window, width, height);
        if (static_cast<size_t>(probe) < pixels.size() && pixels[static_cast<size_t>(probe)] == expected)
            break;
        usleep(20000);
    }
    return pixels;
}

TEST_F(WindowPresenterTest, FramesAreCopiedIntoTheWindowOnTheGPUAndItsScreenshotShowsThem)
{
    SDLWindowPresenter window;
    OpenWindow(window, &m_Display);
    ASSERT_EQ(window.GetPresentPath(), kWindowPresentGPU);
    EXPECT_TRUE(m_Display.CanDrawIntoX11Windows());
    EXPECT_FALSE(window.WantsFrame());
    MakeDrawable();

    FrameCapture capture;
    view.GetGLLayer()->SetPresenter(&window);
    view.GetGLLayer()->AddFrameSink(&capture);
    view.GetGLLayer()->AddFrameSink(&window);
    DrawAndPresent();
    EXPECT_EQ(window.GetPresentedFrames(), 1);
    EXPECT_EQ(window.GetPresentPath(), kWindowPresentGPU);

    // The sinks read the window's back buffer: the window's size, the frame scaled into it.
    ASSERT_EQ(capture.width, 32);
    ASSERT_EQ(capture.height, 24);
    EXPECT_EQ(capture.At(5, 21), 0x0000FFu);
    EXPECT_EQ(capture.At(30, 13), 0x0000FFu);
    EXPECT_EQ(capture.At(5, 2), 0x00FF00u);

    // The X server shows the frame in the window: blue above, green below.
    int width = 0, height = 0;
    const std::vector<Colour> shown = ReadWindowFromXServer(window.GetSDLWindow(), 2 * 32 + 5, 0x0000FFu, width, height);
    ASSERT_EQ(width, 32);
    ASSERT_EQ(height, 24);
    ASSERT_EQ(shown.size(), 32u * 24u);
    EXPECT_EQ(shown[2 * 32 + 5], 0x0000FFu);
    EXPECT_EQ(shown[21 * 32 + 5], 0x00FF00u);
    view.GetGLLayer()->SetPresenter(nullptr);
    view.GetGLLayer()->RemoveFrameSink(&capture);
    view.GetGLLayer()->RemoveFrameSink(&window);
}

TEST_F(WindowPresenterTest, ADisplayThatCannotDrawIntoTheWindowPresentsThroughTheSoftwareFramebuffer)
{
    // Opened surfaceless before the window: SDL's framebuffer must not bring a GL context of its own.
    ASSERT_TRUE(m_Display.OpenSurfaceless());
    SDLWindowPresenter window;
    OpenWindow(window, &m_Display);
    ASSERT_EQ(window.GetPresentPath(), kWindowPresentReadBack);
    EXPECT_TRUE(window.WantsFrame());
    MakeDrawable();
    view.GetGLLayer()->SetPresenter(&window);
    view.GetGLLayer()->AddFrameSink(&window);
    DrawAndPresent();
    EXPECT_EQ(window.GetPresentedFrames(), 1);

    int width = 0, height = 0;
    const std::vector<Colour> shown = ReadWindowFromXServer(window.GetSDLWindow(), 2 * 32 + 5, 0x0000FFu, width, height);
    ASSERT_EQ(shown.size(), 32u * 24u);
    EXPECT_EQ(shown[2 * 32 + 5], 0x0000FFu);
    EXPECT_EQ(shown[21 * 32 + 5], 0x00FF00u);
    view.GetGLLayer()->SetPresenter(nullptr);
    view.GetGLLayer()->RemoveFrameSink(&window);
}
}
