/*
 * Renders into a GL view's layer storage and checks the pixels that frame sinks and an SDL window
 * receive when the layer presents. The fixture makes a context and a framebuffer over the layer's
 * renderbuffer, and its helper clears some rows and presents them. GL rows run from the bottom up
 * while window rows run from the top down, so tests paint the bottom row green to tell the two
 * orders apart.
 */
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Display/GLView.h"
#include "Platform/Display/SDLWindowPresenter.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include <SDL2/SDL.h>

namespace
{
// A 4 x 3 point GL view at scale 2 whose layer storage backs a framebuffer on Mesa.
class GLLayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Context.Create(4, 4));
        // The scale has to be set before storage is allocated, since 4 x 3 points at scale 2 give
        // the 8 x 6 pixels used below.
        view.SetContentScaleFactor(2.0f);
        glGenRenderbuffers(1, &m_Color);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
        // AllocateStorage is given no name and works on the renderbuffer bound just above.
        ASSERT_TRUE(view.GetGLLayer()->AllocateStorage());
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Color);
        ASSERT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    }
    void TearDown() override
    {
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Color);
    }
    void ClearAndPresent(float r, float g, float b, int rows = 6)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glEnable(GL_SCISSOR_TEST);
        // The scissor box starts at the bottom left and also limits glClear, so rows = 1 paints
        // the bottom row and leaves the other five as they were.
        glScissor(0, 0, 8, rows);
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        view.GetGLLayer()->Present(m_Framebuffer);
    }

    GLView view{Rectf(0, 0, 4, 3)};

private:
    HeadlessGLContext m_Context;
    GLuint m_Color = 0;
    GLuint m_Framebuffer = 0;
};

TEST_F(GLLayerTest, StorageHasTheViewsPixelSize)
{
    EXPECT_EQ(8, view.GetGLLayer()->GetDrawableWidth());
    EXPECT_EQ(6, view.GetGLLayer()->GetDrawableHeight());
    GLint width = 0;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    EXPECT_EQ(8, width);
}

// Keeps a copy of the frames it asks for.
class CapturingSink : public FrameSink
{
public:
    bool WantsFrame() const override { return wanted; }
    void ReceiveFrame(const DrawableFrame& frame) override
    {
        ++frames;
        width = frame.width;
        height = frame.height;
        // The pixels are copied so that the test can look at them after Present has returned.
        pixels.assign(frame.pixels, frame.pixels + frame.GetRowBytes() * static_cast<size_t>(frame.height));
    }

    bool wanted = false;
    int frames = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

TEST_F(GLLayerTest, SinksGetThePresentedPixelsOnlyWhileTheyWantThem)
{
    CapturingSink sink;
    view.GetGLLayer()->AddFrameSink(&sink);
    ClearAndPresent(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(0, sink.frames);

    sink.wanted = true;
    ClearAndPresent(1.0f, 0.0f, 0.0f);
    ClearAndPresent(0.0f, 1.0f, 0.0f, 1);  // the bottom row green
    view.GetGLLayer()->RemoveFrameSink(&sink);
    EXPECT_EQ(2, sink.frames);
    // The first present counts here although the sink did not want it, hence three presents but
    // two frames.
    EXPECT_EQ(3, view.GetGLLayer()->GetPresentCount());
    ASSERT_EQ(8, sink.width);
    ASSERT_EQ(6, sink.height);
    ASSERT_EQ(8u * 6u * 4u, sink.pixels.size());
    const auto rgba = [&sink](int x, int y) {
        // This assumes rows of 8 pixels at 4 bytes with no padding, which the size check above has
        // confirmed.
        const uint8_t* p = sink.pixels.data() + (static_cast<size_t>(y) * 8 + x) * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    EXPECT_EQ(0x00FF00FFu, rgba(7, 0));  // row 0 is the bottom row
    // The top row is still red from the frame before, so presenting must keep the contents of the
    // storage.
    EXPECT_EQ(0xFF0000FFu, rgba(7, 5));
}

TEST_F(GLLayerTest, WindowPresenterShowsTheFrameTopRowFirst)
{
    // The driver has to be chosen before Open starts SDL's video; the dummy driver needs no
    // display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDLWindowPresenter window;
    WindowPresenterDef def;
    def.title = "test";
    def.width = 8;
    def.height = 6;
    ASSERT_TRUE(window.Open(def));
    EXPECT_EQ(window.GetPresentPath(), kWindowPresentReadBack);
    view.GetGLLayer()->AddFrameSink(&window);
    ClearAndPresent(0.0f, 0.0f, 0.0f);
    ClearAndPresent(0.0f, 1.0f, 0.0f, 1);  // the bottom row green
    view.GetGLLayer()->RemoveFrameSink(&window);
    EXPECT_EQ(2, window.GetPresentedFrames());
    SDL_Surface* const surface = window.GetWindowSurface();
    ASSERT_NE(nullptr, surface);
    const auto pixel = [surface](int x, int y) {
        uint8_t r, g, b;
        const uint32_t value = *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                  y * surface->pitch + x * 4);
        // SDL_GetRGB applies the surface's own channel order, and pitch is the row length in
        // bytes, so padded rows are read correctly too.
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    };
    // Row 5 is the last row of the window, so green here shows that the frame was flipped on its
    // way to the surface.
    EXPECT_EQ(0x00FF00u, pixel(3, 5));
    EXPECT_EQ(0x000000u, pixel(3, 0));
}
}
