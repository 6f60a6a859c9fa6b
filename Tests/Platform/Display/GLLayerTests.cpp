#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/Display/GLView.h"
#include "Platform/Display/ScreenshotWriter.h"
#include "Platform/Display/SDLWindowPresenter.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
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
        view.SetContentScaleFactor(2.0f);
        glGenRenderbuffers(1, &m_Color);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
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

TEST_F(GLLayerTest, ScreenshotOfThePresentedFrameIsAPNGOfItsPixels)
{
    const std::string path = testing::TempDir() + "presented.png";
    std::remove(path.c_str());
    ScreenshotWriter writer;
    view.GetGLLayer()->AddFrameSink(&writer);
    ClearAndPresent(0.0f, 0.0f, 1.0f);
    EXPECT_FALSE(std::ifstream(path).good());

    writer.Request(path.c_str());
    ClearAndPresent(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(writer.LastWriteSucceeded());
    EXPECT_FALSE(writer.IsRequested());
    EXPECT_EQ(2, view.GetGLLayer()->GetPresentCount());

    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ImageBuffer decoded;
    ImageBufferDecodeTarget target(decoded);
    ASSERT_TRUE(DecodePNGIntoImage(target, bytes.data(), bytes.size()));
    EXPECT_EQ(8, decoded.GetWidth());
    EXPECT_EQ(6, decoded.GetHeight());
    const uint8_t* argb = decoded.GetRowPtr(5) + 7 * 4;
    EXPECT_EQ(255, argb[0]);
    EXPECT_EQ(255, argb[1]);
    EXPECT_EQ(0, argb[2]);
    EXPECT_EQ(0, argb[3]);
    view.GetGLLayer()->RemoveFrameSink(&writer);
}

TEST_F(GLLayerTest, WindowPresenterShowsTheFrameTopRowFirst)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDLWindowPresenter window;
    ASSERT_TRUE(window.Open("test", 8, 6));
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
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    };
    EXPECT_EQ(0x00FF00u, pixel(3, 5));
    EXPECT_EQ(0x000000u, pixel(3, 0));
}
}
