/*
 * Draws into render surfaces on a real Mesa context and checks the resulting pixels, where a
 * recording could only show the calls. Each test clears a target to a plain colour or copies into
 * one, and reads back a single pixel or the depth format. Surfaces are stored in the members color
 * and depth, from which TearDown destroys them.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
const int kSurfaceSide = 8;

// The device on a real Mesa context whose back buffer is a framebuffer object.
class MesaRenderSurfaceTest : public MesaDeviceFixture
{
protected:
    MesaRenderSurfaceTest() : MesaDeviceFixture(kSurfaceSide) {}

    void TearDown() override
    {
        // TearDown also runs after a failed or skipped SetUp, when there may be no device.
        if (device)
        {
            device->DestroyRenderSurface(color);
            device->DestroyRenderSurface(depth);
        }
        // Comes last because destroying the surfaces still needs the device and its context.
        MesaDeviceFixture::TearDown();
    }

    RenderSurfaceHandle MakeColor()
    {
        RenderColorSurfaceDesc desc;
        desc.texture = device->AllocateTextureID();
        desc.width = kSurfaceSide;
        desc.height = kSurfaceSide;
        return device->CreateRenderColorSurface(desc);
    }
    RenderSurfaceHandle MakeDepth()
    {
        RenderDepthSurfaceDesc desc;
        desc.width = kSurfaceSide;
        desc.height = kSurfaceSide;
        desc.depthFormat = kDepthFormat24;
        return device->CreateRenderDepthSurface(desc);
    }
    void Target(RenderSurfaceHandle c, RenderSurfaceHandle d) { device->SetRenderTargets(1, &c, d, 0, -1); }
    void TargetBackBuffer() { Target(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()); }
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
};

TEST_F(MesaRenderSurfaceTest, RenderTextureKeepsItsContentsApartFromTheBackBuffer)
{
    color = MakeColor();
    depth = MakeDepth();
    ASSERT_TRUE(color.IsValid());
    ASSERT_TRUE(depth.IsValid());

    // Red goes into the texture and green into the back buffer. If both shared storage, the final
    // read would give green.
    Target(color, depth);
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    ClearTo(1.0f, 0.0f, 0.0f);
    TargetBackBuffer();
    ClearTo(0.0f, 1.0f, 0.0f);
    EXPECT_EQ((Pixel{0, 255, 0, 255}), ReadBoundPixel(2, 2));
    Target(color, depth);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), ReadBoundPixel(2, 2));
    EXPECT_EQ(kDepthFormat24, device->GetBackBufferDepthFormat());
}

// A game that draws only to the screen never switches targets: its first clear learns the
// screen's framebuffer and depth format.
TEST_F(MesaRenderSurfaceTest, TheFirstClearLearnsTheScreensDepthFormat)
{
    // No target has been set yet, so the clear is what finds the format.
    ASSERT_EQ(kDepthFormatNone, device->GetBackBufferDepthFormat());
    ClearTo(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(kDepthFormat24, device->GetBackBufferDepthFormat());
}

TEST_F(MesaRenderSurfaceTest, GrabCopiesTheBackBufferIntoTheTexture)
{
    color = MakeColor();
    ASSERT_TRUE(color.IsValid());
    TargetBackBuffer();
    ClearTo(0.0f, 0.0f, 1.0f);
    // The texture itself is never cleared, so the blue pixel read at the end must come from this
    // copy.
    device->GrabIntoRenderTexture(color, RenderSurfaceHandle(), 0, 0, kSurfaceSide, kSurfaceSide);
    Target(color, RenderSurfaceHandle());
    EXPECT_EQ((Pixel{0, 0, 255, 255}), ReadBoundPixel(5, 5));
}
}
