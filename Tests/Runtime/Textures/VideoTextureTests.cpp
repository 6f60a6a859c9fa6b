/*
 * Plays camera textures from configured pattern cameras on a Mesa device and reads the texels back
 * through OpenGL. A test makes a texture for a device name, plays it, and then drains the media
 * queue and runs the per-frame update by hand until frames have come. The camera configuration and
 * the texture cache switch live outside the fixture object, so the fixture resets both after each
 * test. Other tests cover the choice of preset, the refusals with their log messages, and the copy
 * of a pixel buffer into CPU memory.
 */
#include <gtest/gtest.h>

#include <thread>

#include "LogCapture.h"
#include "Platform/Media/CaptureDevice.h"
#include "Platform/Media/MainQueue.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Textures/PixelBufferCopy.h"
#include "Runtime/Textures/VideoTextureCacheHelpers.h"
#include "Runtime/Textures/WebCamTexture.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/MesaDeviceFixture.h"

namespace
{
CaptureDeviceConfig PatternCamera(const char* name, CaptureDevicePosition position)
{
    CaptureDeviceConfig config;
    config.name = name;
    config.position = position;
    return config;
}

// Camera textures on a real Mesa device over configured pattern cameras.
class VideoTextureTest : public MesaDeviceFixture
{
protected:
    void SetUp() override
    {
        MesaDeviceFixture::SetUp();
        SetCaptureDeviceConfiguration({PatternCamera("Back", kCaptureDevicePositionBack),
                                       PatternCamera("Front", kCaptureDevicePositionFront)});
    }
    // The textures go first, while the device that holds their GL objects still exists. The queue
    // is drained after them, so that nothing delivered late is left for the next test.
    void TearDown() override
    {
        for (WebCamTexture* texture : m_Textures)
            DestroyAndDeleteObject(texture);
        MediaMainQueue::Get().Drain();
        SetCaptureDeviceConfiguration({});
        SetVideoTextureCacheSupported(true);
        MesaDeviceFixture::TearDown();
    }

    // The fixture keeps the texture and destroys it in TearDown, so a test must not delete it. The
    // caller starts it with Play.
    WebCamTexture* MakeCamera(const char* device, int width, bool readable = true)
    {
        WebCamTexture* texture =
            static_cast<WebCamTexture*>(Object::Produce(ClassID(WebCamTexture), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
        texture->SetDeviceName(device);
        texture->SetRequestedWidth(width);
        texture->SetRequestedFPS(200.0f);
        texture->SetReadable(readable);
        m_Textures.push_back(texture);
        return texture;
    }

    // Per-frame updates until `frames` of them brought a new frame; the media main queue is
    // drained in between for the cameras that deliver there.
    static void UpdateUntil(WebCamTexture& texture, int frames)
    {
        // The loop ends only when the frames have come, so the texture must already be playing a
        // camera that delivers. Yielding lets a delivering thread run between polls.
        for (int seen = 0; seen < frames;)
        {
            MediaMainQueue::Get().Drain();
            BaseVideoTexture::UpdateAllVideoTextures();
            if (texture.DidUpdateThisFrame())
                ++seen;
            else
                std::this_thread::yield();
        }
    }

    // Attaches the texture to a temporary framebuffer to read one pixel, then puts the earlier
    // binding back so that later rendering and reads still hit the same target.
    static Pixel TexturePixel(const Texture& texture, int x, int y)
    {
        uint32_t name = 0;
        EXPECT_TRUE(TextureIdMap::Find(texture.GetTextureID(), name));
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        const Pixel pixel = ReadBoundPixel(x, y);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glDeleteFramebuffers(1, &framebuffer);
        return pixel;
    }

    std::vector<WebCamTexture*> m_Textures;
};

// The four pattern bars as RGBA read back.
Pixel Bar(int bar)
{
    // The pattern table is in BGRA order, so bytes 0 and 2 swap places to match the RGBA that is
    // read back.
    const uint8_t* bgra = kCapturePatternBars[bar];
    return Pixel{bgra[2], bgra[1], bgra[0], bgra[3]};
}
}

TEST_F(VideoTextureTest, ReadableCameraWithoutNonPowerOfTwoTexturesIsPaddedAndScaled)
{
    GetGraphicsCaps().npotSupport = kNPOTNone;
    WebCamTexture* texture = MakeCamera("Back", 500);
    EXPECT_TRUE(texture->Play());
    UpdateUntil(*texture, 3);
    texture->Pause();
    EXPECT_EQ(kCapturePresetMedium, texture->GetController()->Preset());
    EXPECT_EQ(480, texture->GetPixelWidth());
    // Without non-power-of-two textures both sides round up on their own: 480 and 360 each become
    // 512.
    EXPECT_EQ(512, texture->GetTextureWidth());
    EXPECT_EQ(512, texture->GetTextureHeight());
    // One column and one row more than the frame's 480 x 360.
    EXPECT_EQ(481, texture->GetPaddedWidth());
    EXPECT_EQ(361, texture->GetPaddedHeight());
    // The scale covers the frame without its padding: 480 / 512 = 0.9375 and 360 / 512 = 0.703125.
    EXPECT_FLOAT_EQ(0.9375f, texture->GetUVScaleX());
    EXPECT_FLOAT_EQ(0.703125f, texture->GetUVScaleY());
    // Four bytes for each texel of the full 512 x 512 texture, not just of the part that the frame
    // fills.
    EXPECT_EQ(512 * 512 * 4, texture->GetRuntimeMemorySize());

    // Each bar is 120 columns wide; the padding column repeats the last bar, the padding row the
    // last row; beyond the padding the texture keeps its initial fill.
    for (int bar = 0; bar < 4; ++bar)
        EXPECT_EQ(Bar(bar), TexturePixel(*texture, bar * 120 + 60, 100)) << bar;
    // The frame ends at column 479 and row 359, so 480 and 360 are the padding, and 481 is the
    // first column that still has the fill.
    EXPECT_EQ(Bar(3), TexturePixel(*texture, 480, 100));
    EXPECT_EQ(TexturePixel(*texture, 200, 359), TexturePixel(*texture, 200, 360));
    EXPECT_EQ(Bar(3), TexturePixel(*texture, 480, 360));
    EXPECT_NE(Bar(3), TexturePixel(*texture, 481, 100));
}

TEST_F(VideoTextureTest, NonReadableCameraShowsFramesThroughTheTextureCache)
{
    WebCamTexture* texture = MakeCamera("Front", 0, false);
    EXPECT_FALSE(texture->IsReadable());
    texture->Play();
    UpdateUntil(*texture, 2);
    // A texture that is not readable has no CPU image; the pixels checked below reached the GL
    // texture without one.
    EXPECT_EQ(nullptr, texture->GetImageBuffer());
    EXPECT_EQ(192, texture->GetPixelWidth());
    EXPECT_TRUE(texture->IsVideoVerticallyMirrored());
    // Four bars share 192 columns, 48 each, so the samples at columns 24, 72, 120 and 168 fall in
    // the middle of a bar.
    for (int bar = 0; bar < 4; ++bar)
        EXPECT_EQ(Bar(bar), TexturePixel(*texture, bar * 48 + 24, 72)) << bar;
    texture->Stop();
    EXPECT_FALSE(texture->IsCaptureRunning());
}

TEST_F(VideoTextureTest, PresetsFollowTheRequestedWidthAmongThoseTheDeviceTakes)
{
    CaptureDeviceConfig picky = PatternCamera("Picky", kCaptureDevicePositionBack);
    picky.presets = {kCapturePresetLow, kCapturePreset640x480};
    // This replaces the fixture's cameras, which makes Back index 0 and Picky index 1 for
    // InitCapture below.
    SetCaptureDeviceConfiguration({PatternCamera("Back", kCaptureDevicePositionBack), picky});
    // A width of 500 is 20 away from the 480 of the medium preset. Picky takes only the low
    // preset, 192 wide, and 640x480, and there 640 is nearer to 500 (140 away) than 192 (308
    // away).
    struct Case
    {
        const char* device;
        int width;
        CaptureSessionPreset preset;
    } cases[] = {
        {"Back", 500, kCapturePresetMedium},
        {"Back", 0, kCapturePresetLow},
        {"Back", 2000, kCapturePreset1280x720},
        {"Picky", 500, kCapturePreset640x480},
    };
    for (const Case& c : cases)
    {
        MyAVController controller;
        const std::vector<CaptureDeviceRef> devices = GetVideoCaptureDevices();
        const int index = std::string(c.device) == "Back" ? 0 : 1;
        ASSERT_TRUE(controller.InitCapture(index, c.width, 0, 30, true));
        EXPECT_EQ(c.preset, controller.Preset()) << c.device << " " << c.width;
    }
}

TEST_F(VideoTextureTest, RotationFollowsTheOrientationAndTheCameraSide)
{
    ScreenManager screen;
    Seams::Set<ScreenManager>(&screen);
    WebCamTexture* back = MakeCamera("Back", 0);
    WebCamTexture* front = MakeCamera("Front", 0);
    back->Play();
    front->Play();
    // Orientations 1 and 2 turn both cameras alike, while 3 and 4 swap 0 and 180 degrees between
    // front and back; orientation 0 leaves both unrotated.
    struct Case
    {
        int orientation, frontAngle, backAngle;
    } cases[] = {{1, 90, 90}, {2, 270, 270}, {3, 180, 0}, {4, 0, 180}, {0, 0, 0}};
    for (const Case& c : cases)
    {
        screen.SetScreenOrientation(static_cast<ScreenOrientation>(c.orientation));
        EXPECT_EQ(c.frontAngle, front->GetVideoRotationAngle()) << c.orientation;
        EXPECT_EQ(c.backAngle, back->GetVideoRotationAngle()) << c.orientation;
    }
    // The screen manager is a local of this test, so the seam must let go of it before the scope
    // ends. The checks above are EXPECT, which does not return early, so this line is reached even
    // when they fail.
    Seams::Set<ScreenManager>(nullptr);
}

TEST_F(VideoTextureTest, ReadabilityChangesOnlyWhileStoppedAndWithTheCache)
{
    WebCamTexture* texture = MakeCamera("Back", 0);
    texture->Play();
    {
        LogCapture capture;
        texture->SetReadable(false);
        EXPECT_TRUE(capture.Contains("Can't change readable state while already playing.")) << capture.Text();
        EXPECT_TRUE(texture->IsReadable());
    }
    texture->Stop();
    // The texture is stopped now, so the missing cache is the only reason left to refuse the
    // change.
    SetVideoTextureCacheSupported(false);
    {
        LogCapture capture;
        texture->SetReadable(false);
        EXPECT_TRUE(capture.Contains("Can't change readable state because CVOpenGLESTextureCache is not supported."));
        EXPECT_TRUE(texture->IsReadable());
    }
    SetVideoTextureCacheSupported(true);
    texture->SetReadable(false);
    EXPECT_FALSE(texture->IsReadable());
}

TEST_F(VideoTextureTest, MissingCamerasAreReportedAndPlayStillMarksPlaying)
{
    struct Case
    {
        const char* name;
        bool anyCamera;
        const char* error;
    } cases[] = {
        {"Nowhere", true, "Cannot find webcam device Nowhere."},
        {"", false, "No available webcams are found. Either there is no webcam connected, or they are all in use by other "
                    "applications (like Skype)."},
    };
    for (const Case& c : cases)
    {
        // The configuration is emptied only when the second case starts, so the first one still
        // runs with the fixture's two cameras present.
        if (!c.anyCamera)
            SetCaptureDeviceConfiguration({});
        WebCamTexture* texture = MakeCamera(c.name, 0);
        LogCapture capture;
        // Play reports success and the texture counts as playing even though no capture started;
        // only IsCaptureRunning tells the difference.
        EXPECT_TRUE(texture->Play());
        EXPECT_TRUE(capture.Contains(c.error)) << capture.Text();
        EXPECT_TRUE(texture->IsPlaying());
        EXPECT_FALSE(texture->IsCaptureRunning());
        BaseVideoTexture::UpdateAllVideoTextures();
        EXPECT_FALSE(texture->DidUpdateThisFrame());
    }
}

namespace
{
// A video texture whose frame size the test sets directly.
class SizedVideoTexture : public BaseVideoTexture
{
public:
    SizedVideoTexture() : BaseVideoTexture(kMemTexture, kCreateObjectDefault) {}
    // Uses the Texture class ID, as this type has none of its own.
    int GetClassIDVirtual() const override { return ClassID(Texture); }
    void Update() override {}
    // Goes straight to the memory setup with the given size, with no camera involved.
    void Size(int width, int height) { InitVideoMemory(width, height); }
};
}

TEST_F(VideoTextureTest, APaddedPixelCountPastThirtyBitsLeavesNoCPUMemory)
{
    SizedVideoTexture texture;
    LogCapture capture;
    // 40000 x 40000 is 1,600,000,000 pixels, past 2^30 = 1,073,741,824. At four bytes each that is
    // 6,400,000,000 bytes, more than 32 bits can count, so the allocation must be given up instead
    // of wrapping to a small size.
    texture.Size(40000, 40000);
    EXPECT_TRUE(capture.Contains("integer overflow in multiplication")) << capture.Text();
    EXPECT_EQ(nullptr, texture.GetImageBuffer());
}

TEST(PixelBufferCopyTests, CopiesRowsBottomUpAndNeverPastTheDestination)
{
    // The first byte of each pixel tells where it came from, 10 * y + x: row 0 holds 0, 1, 2 and
    // row 1 holds 10, 11, 12.
    PixelBufferRef frame = CreatePixelBuffer(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            frame->Row(y)[x * 4] = static_cast<uint8_t>(10 * y + x);
    // The row length depends on the device: three pixels stay three where such textures are
    // allowed and become four otherwise, so the checks find rows through rowLength.
    const bool npot = NPOTTexturesAllowed(false);
    const int rowLength = npot ? 3 : 4;
    // The image has room for three rows but the destination below declares two. The third row
    // keeps the fill value and would show a write past the end.
    std::vector<uint32_t> image(static_cast<size_t>(rowLength) * 3, 0xDEADBEEF);
    VideoImageDestination destination{image.data(), rowLength, 2};
    unsigned width = 0, height = 0;
    ASSERT_TRUE(CopyPixelBufferToImage(*frame, width, height, destination));
    EXPECT_EQ(3u, width);
    EXPECT_EQ(2u, height);
    EXPECT_EQ(10u, image[0] & 0xFF);  // the frame's last row first
    EXPECT_EQ(12u, image[2] & 0xFF);
    EXPECT_EQ(0u, image[static_cast<size_t>(rowLength)] & 0xFF);
    EXPECT_EQ(0xDEADBEEFu, image[static_cast<size_t>(rowLength) * 2]);

    // A larger frame only reports its size.
    PixelBufferRef larger = CreatePixelBuffer(8, 8);
    const std::vector<uint32_t> before = image;
    // An 8 x 8 frame doesn't fit the two declared rows. The new size still comes back, so that a
    // caller can allocate for it, and the comparison with the copy proves that no pixel was
    // written.
    EXPECT_FALSE(CopyPixelBufferToImage(*larger, width, height, destination));
    EXPECT_EQ(8u, width);
    EXPECT_EQ(before, image);
    EXPECT_FALSE(CopyPixelBufferToImage(*frame, width, height, VideoImageDestination()));
}
