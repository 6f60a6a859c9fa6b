/*
 * Renders into textures on a real GL context and reads the resulting pixels back. Textures come
 * from MakeTexture, are made active to be cleared or read, and are then drawn over the back buffer
 * with a textured quad or filled from it by a grab. The two surfaces are cleared to different
 * colours first, so a pixel shows which one it came from.
 */
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
const int kBackBufferSize = 64;

// Render textures on a real Mesa context whose back buffer is a 64 x 64 framebuffer object.
class MesaRenderTextureTest : public MesaDeviceFixture
{
protected:
    MesaRenderTextureTest() : MesaDeviceFixture(kBackBufferSize) {}

    void TearDown() override
    {
        // The textures are destroyed before the base fixture is torn down, so that they can still
        // release their GL objects on its device.
        for (RenderTexture* texture : m_Textures)
            DestroyAndDeleteObject(texture);
        MesaDeviceFixture::TearDown();
    }

    RenderTexture* MakeTexture(int width, int height, RenderTextureFormat colorFormat = kRTFormatARGB32)
    {
        RenderTexture* const texture = static_cast<RenderTexture*>(
            Object::Produce(ClassID(RenderTexture), 0, kMemBaseObject, kCreateObjectDefault));
        // The fields are set between the reset and the awakening, because the awakening works on
        // the final size and the setters refuse changes once the texture is created.
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(colorFormat);
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Textures.push_back(texture);
        return texture;
    }

    // Draws the texture over the whole back buffer.
    void DrawToBackBuffer(const RenderTexture& texture)
    {
        RenderTexture::SetActive(nullptr);
        // Activating the back buffer sets the viewport from the window or the screen, which need
        // not be 64 x 64, so it is set again here.
        device->SetViewport(0, 0, kBackBufferSize, kBackBufferSize);
        device->SetTexture(0, 0, 0, texture.GetTextureID(), kTexDim2D, 0.0f);
        const TexturedQuad quad;
        quad.Draw(*device);
    }

private:
    std::vector<RenderTexture*> m_Textures;
};

TEST_F(MesaRenderTextureTest, AClearedTextureIsSampledAsItsColour)
{
    RenderTexture* const texture = MakeTexture(64, 64);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    ClearTo(1.0f, 0.5f, 0.0f);
    RenderTexture::SetActive(nullptr);
    // The back buffer turns blue, so the orange read below can only come from the quad. A channel
    // of 0.5 is 127.5 of 255 and is expected as about 128.
    ClearTo(0.0f, 0.0f, 1.0f);

    DrawToBackBuffer(*texture);
    EXPECT_TRUE(Near(Read(), 255, 128, 0)) << testing::PrintToString(Read());
    EXPECT_TRUE(Near(Read(3, 60), 255, 128, 0));
}

TEST_F(MesaRenderTextureTest, GrabbingFromANegativeXCopiesANarrowerRectangleFromTheLeftEdge)
{
    RenderTexture* const texture = MakeTexture(16, 16);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    ClearTo(0.0f, 0.0f, 1.0f);
    RenderTexture::SetActive(nullptr);
    ClearTo(1.0f, 0.0f, 0.0f);

    // The rectangle spans columns -8 to 7, of which 0 to 7 exist. These eight columns land at the
    // texture's left edge and are not moved right by 8, so column 7 is red and column 8 keeps the
    // blue.
    texture->GrabPixels(-8, 0, 16, 16);
    RenderTexture::SetActive(texture);
    EXPECT_EQ((Pixel{255, 0, 0, 255}), ReadBoundPixel(3, 3));
    EXPECT_EQ((Pixel{255, 0, 0, 255}), ReadBoundPixel(7, 12));
    EXPECT_EQ((Pixel{0, 0, 255, 255}), ReadBoundPixel(8, 3));
    EXPECT_EQ((Pixel{0, 0, 255, 255}), ReadBoundPixel(15, 15));
}

TEST_F(MesaRenderTextureTest, ADepthFormatRendersIntoASampleableDepthTexture)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasNativeDepthTexture || !caps.supportsRenderTextureFormat[kRTFormatDepth])
        GTEST_SKIP() << "The GL has no renderable depth textures";
    RenderTexture* const texture = MakeTexture(32, 32, kRTFormatDepth);
    ASSERT_TRUE(texture->Create());
    ASSERT_TRUE(texture->GetDepthSurface().IsValid());
    // The depth surface and the texture share one id: what is rendered as depth is what gets
    // sampled, without a copy.
    EXPECT_EQ(texture->GetTextureID(), texture->GetDepthSurface().object->textureID);
    EXPECT_EQ(0, texture->GetSettings().m_FilterMode);

    RenderTexture::SetActive(texture);
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Only depth is cleared, so the colour passed along has no effect. A depth of 0.25 sampled as
    // red gives 0.25 * 255 = 63.75, hence 64 with a tolerance of 3.
    device->Clear(kGfxClearDepth, black, 0.25f, 0);
    DrawToBackBuffer(*texture);
    const Pixel pixel = Read();
    EXPECT_NEAR(64, pixel.r, 3) << testing::PrintToString(pixel);
}
}
