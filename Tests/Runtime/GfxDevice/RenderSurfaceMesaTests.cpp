#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/GfxDevice/GLES20/FramebufferCacheGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const int kSize = 8;

// The device on a real Mesa context whose back buffer is a framebuffer object.
class MesaRenderSurfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = GetGraphicsCaps();
        ASSERT_TRUE(m_Context.Create(kSize, kSize));
        FramebufferCacheGLES20::Clear();
        LogCapture quiet;
        device = CreateGLES20GfxDevice(GLES2HostInfo{4096, 0, "1.0"});
        SetGfxDevice(device);
        device->SetViewport(0, 0, kSize, kSize);
    }
    void TearDown() override
    {
        device->DestroyRenderSurface(color);
        device->DestroyRenderSurface(depth);
        EXPECT_EQ(GL_NO_ERROR, glGetError());
        SetGfxDevice(nullptr);
        TAMSO_DELETE(device, kMemGfxDevice);
        FramebufferCacheGLES20::Clear();
        GetGraphicsCaps() = m_SavedCaps;
    }

    void ClearTo(float r, float g, float b)
    {
        const float rgba[4] = {r, g, b, 1.0f};
        device->Clear(kGfxClearColor | kGfxClearDepth, rgba, 1.0f, 0);
    }
    void Target(RenderSurfaceHandle c, RenderSurfaceHandle d) { device->SetRenderTargets(1, &c, d, 0, -1); }
    void TargetBackBuffer() { Target(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()); }
    // The pixel of whatever framebuffer is bound.
    static uint32_t ReadBound(int x, int y)
    {
        uint8_t rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return uint32_t(rgba[0]) << 24 | uint32_t(rgba[1]) << 16 | uint32_t(rgba[2]) << 8 | rgba[3];
    }

    GfxDeviceGLES20* device = nullptr;
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;

private:
    HeadlessGLContext m_Context;
    GraphicsCaps m_SavedCaps;
};

TEST_F(MesaRenderSurfaceTest, RenderTextureKeepsItsContentsApartFromTheBackBuffer)
{
    color = device->CreateRenderColorSurface(device->AllocateTextureID(), kSize, kSize, 1, 0, kTexDim2D, 0, 0);
    depth = device->CreateRenderDepthSurface(TextureID(), kSize, kSize, 1, kTexDim2D, kDepthFormat24, 0);
    ASSERT_TRUE(color.IsValid());
    ASSERT_TRUE(depth.IsValid());

    Target(color, depth);
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    ClearTo(1.0f, 0.0f, 0.0f);
    TargetBackBuffer();
    ClearTo(0.0f, 1.0f, 0.0f);
    EXPECT_EQ(0x00FF00FFu, ReadBound(2, 2));
    Target(color, depth);
    EXPECT_EQ(0xFF0000FFu, ReadBound(2, 2));
    EXPECT_EQ(kDepthFormat24, device->GetBackBufferDepthFormat());
}

TEST_F(MesaRenderSurfaceTest, GrabCopiesTheBackBufferIntoTheTexture)
{
    color = device->CreateRenderColorSurface(device->AllocateTextureID(), kSize, kSize, 1, 0, kTexDim2D, 0, 0);
    ASSERT_TRUE(color.IsValid());
    TargetBackBuffer();
    ClearTo(0.0f, 0.0f, 1.0f);
    device->GrabIntoRenderTexture(color, RenderSurfaceHandle(), 0, 0, kSize, kSize);
    Target(color, RenderSurfaceHandle());
    EXPECT_EQ(0x0000FFFFu, ReadBound(5, 5));
}
}
