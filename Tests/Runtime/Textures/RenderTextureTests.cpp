/*
 * Tests the state that a RenderTexture keeps, on a device that records calls and draws nothing:
 * creation and its refusals, setters, loading, memory accounting, activation and the stored form.
 * A texture is configured first and created later, either directly or by SetActive or GrabPixels,
 * and from then on its setters refuse changes. The active texture, the enabled switch and the
 * installed services are shared by the whole process, so a test that changes the switch or a
 * service puts it back.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "LogCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ScreenManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Utilities/Seam.h"
#include "StubRenderTextureCameras.h"
#include "Support/SerializeRoundTrip.h"
#include "TextureTestFixture.h"

namespace
{
// Render textures on the recording device, which can render to textures of format 0 up to 256
// pixels a side; the window rectangle, when a test installs one, is 10, 20, 300 x 400.
class RenderTextureTest : public TextureObjectTest
{
protected:
    RenderTextureTest()
    {
        // These capabilities decide which creations succeed. Only format 0 is supported, sides end
        // at 256, and without multisampling a created texture is counted with a single sample,
        // whatever its anti-aliasing value.
        caps().hasRenderToTexture = true;
        caps().hasRenderToCubemap = true;
        caps().hasRenderTextureMipMaps = true;
        caps().supportsRenderTextureFormat[0] = true;
        caps().maxRenderTextureSize = 256;
        caps().npotRTSupport = 2;
        caps().hasMultiSample = false;
        caps().hasStencilInDepthTexture = false;
    }

    RenderTexture* MakeTexture(int width, int height)
    {
        // The texture is neither awoken nor created here. Sizes such as 0 or -5 therefore stay as
        // given until a test calls AwakeAfterLoad or Create.
        RenderTexture* const texture = Make<RenderTexture>();
        texture->SetWidth(width);
        texture->SetHeight(height);
        return texture;
    }

    void InstallWindowRect()
    {
        // Without this call the back buffer's viewport falls back to the size of the screen.
        seams.cameras.windowRect = Rectf(10.0f, 20.0f, 300.0f, 400.0f);
    }

    std::array<int, 4> Viewport() const
    {
        std::array<int, 4> viewport{};
        device->GetViewport(viewport.data());
        return viewport;
    }

private:
    ScopedRenderTextureSeams seams;
};

// One creation attempt. The created width is also the expected height, so a case that succeeds has
// to be square; the message is looked at only when the creation fails.
struct SizeCase
{
    int maxSize;
    int width;
    int height;
    bool created;
    int createdWidth;
    const char* message;
};

class RenderTextureSizeTest : public RenderTextureTest, public testing::WithParamInterface<SizeCase>
{
};

TEST_P(RenderTextureSizeTest, CreationRefusesOrHalvesSizesTheDeviceCannotTake)
{
    const SizeCase& c = GetParam();
    caps().maxRenderTextureSize = c.maxSize;
    RenderTexture* const texture = MakeTexture(c.width, c.height);
    LogCapture log;
    EXPECT_EQ(c.created, texture->Create());
    EXPECT_EQ(c.created, texture->IsCreated());
    if (c.created)
    {
        // A creation that halves the size stores the new size in the texture, so the getters
        // answer 256 after a request for 512.
        EXPECT_EQ(c.createdWidth, texture->GetWidth());
        EXPECT_EQ(c.createdWidth, texture->GetHeight());
        EXPECT_EQ("", log.Text());
    }
    else
    {
        // A refused creation must leave neither of its two surfaces behind.
        EXPECT_FALSE(texture->GetColorSurface().IsValid());
        EXPECT_FALSE(texture->GetDepthSurface().IsValid());
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
}

// At a limit of 256, 512 is halved once and 1024 twice, while 300 is refused instead of being
// shrunk to fit. With a limit of 2 even 8, which halving would bring down to 2, is refused,
// because the limit itself is too small.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RenderTextureSizeTest,
    testing::Values(SizeCase{256, 300, 300, false, 0, "RenderTexture.Create failed: requested size is too large."},
                    SizeCase{256, 512, 512, true, 256, ""}, SizeCase{256, 1024, 1024, true, 256, ""},
                    SizeCase{2, 8, 8, false, 0, "RenderTexture.Create failed: maxRenderTextureSize is too small"},
                    SizeCase{256, 0, 8, false, 0, "RenderTexture.Create failed: width & height must be larger than 0"}));

TEST_F(RenderTextureTest, OtherRefusalsNameTheirReason)
{
    // Each texture breaks one rule: the cube has power of two sides that differ, the half format
    // is not among the supported ones, and volumes are not supported at all. The log is not
    // cleared in between, which works because the messages differ.
    RenderTexture* const cube = MakeTexture(64, 32);
    cube->SetDimension(kRTDimensionCube);
    RenderTexture* const format = MakeTexture(16, 16);
    format->SetColorFormat(kRTFormatARGBHalf);
    RenderTexture* const volume = MakeTexture(16, 16);
    volume->SetDimension(kRTDimensionVolume);
    LogCapture log;
    EXPECT_FALSE(cube->Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: cube maps must be power of two and width must match height"));
    EXPECT_FALSE(format->Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: format unsupported."));
    EXPECT_FALSE(volume->Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: volume texture not supported."));
}

TEST_F(RenderTextureTest, SettersRefuseOnceCreatedAndKeepTheirValue)
{
    RenderTexture* const texture = MakeTexture(64, 64);
    ASSERT_TRUE(texture->Create());
    LogCapture log;
    // The width is the one the texture already has, and the setter complains all the same: it does
    // not compare before refusing.
    texture->SetWidth(64);
    EXPECT_EQ(1, log.Count("Resizing of render texture that is loaded not supported!"));
    texture->SetHeight(32);
    EXPECT_EQ(64, texture->GetHeight());
    texture->SetColorFormat(kRTFormatARGB32);
    EXPECT_TRUE(log.Contains("Changing format of render texture that is loaded not supported!"));
    texture->SetDepthFormat(kDepthFormat16);
    // 24 bits is the depth format a new texture starts with, and the refused change to 16 leaves
    // it in place.
    EXPECT_EQ(kDepthFormat24, texture->GetDepthFormat());
    log.Clear();
    // A setter that compares first says nothing when the value stays.
    texture->SetAntiAliasing(1);
    texture->SetDimension(kRTDimension2D);
    EXPECT_EQ("", log.Text());
    // A value that differs does reach the check for a created texture; the old count of 1 stays.
    texture->SetAntiAliasing(2);
    EXPECT_TRUE(log.Contains("Setting anti-aliasing of already created render texture is not supported!"));
    EXPECT_EQ(1, texture->GetAntiAliasing());
}

TEST_F(RenderTextureTest, AnInvalidSampleCountIsRejectedBeforeAnything)
{
    RenderTexture* const texture = MakeTexture(64, 64);
    LogCapture log;
    // The texture is not created yet, so the message can only be about the value. 3 is not one of
    // the valid counts and the old 1 stays, while 4 is taken below.
    texture->SetAntiAliasing(3);
    EXPECT_TRUE(log.Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_EQ(1, texture->GetAntiAliasing());
    texture->SetAntiAliasing(4);
    EXPECT_EQ(4, texture->GetAntiAliasing());
}

TEST_F(RenderTextureTest, ManualMipGenerationWithADepthBufferStaysOnWithAWarning)
{
    RenderTexture* const texture = MakeTexture(64, 64);
    // The new texture already has a depth buffer, and that is what the change below conflicts
    // with.
    texture->SetMipMap(true);
    ASSERT_TRUE(texture->GetMipMap());
    LogCapture log;
    texture->SetGenerateMips(false);
    // The warning names the texture through its context object, not in its text.
    EXPECT_TRUE(log.Contains("Mipmapped RenderTextures with manual mip generation can't have depth buffer\n"));
    EXPECT_TRUE(texture->GetGenerateMips());
    // Once the depth buffer is gone, the same call succeeds, so the order of the two setters
    // matters.
    texture->SetDepthFormat(kDepthFormatNone);
    texture->SetGenerateMips(false);
    EXPECT_FALSE(texture->GetGenerateMips());
}

TEST_F(RenderTextureTest, AfterLoadClampsWrappingAndSquaresCubes)
{
    // Repeat wrapping is changed to clamping for 100 x 60, whose sides are not powers of two; the
    // 64 x 64 texture below keeps it.
    RenderTexture* const plain = MakeTexture(100, 60);
    plain->SetWrapMode(kTexWrapRepeat);
    plain->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(1, plain->GetSettings().m_WrapMode);
    EXPECT_FLOAT_EQ(1.0f / 60.0f, plain->GetTexelSizeY());

    RenderTexture* const square = MakeTexture(64, 64);
    square->SetWrapMode(kTexWrapRepeat);
    square->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(0, square->GetSettings().m_WrapMode);

    RenderTexture* const cube = MakeTexture(64, 32);
    cube->SetDimension(kRTDimensionCube);
    cube->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The height follows the width, so 64 x 32 becomes 64 x 64, a shape that a cube can be created
    // with.
    EXPECT_EQ(64, cube->GetHeight());

    RenderTexture* const tiny = MakeTexture(0, -5);
    tiny->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(1, tiny->GetWidth());
    EXPECT_EQ(1, tiny->GetHeight());
}

// Stored sizes and sample counts out of range are damaged data: each one brought into range at the
// load warns once naming the object and the field; the same values set from code warn nothing.
TEST_F(RenderTextureTest, StoredValuesBroughtIntoRangeAtTheLoadWarnOncePerField)
{
    const std::vector<uint8_t> stored =
        ByteWriter().String("rt").Int(0).Int(-5).Int(16).Int(kDepthFormat16).Int(0).Bool(false).Bool(true).Bool(false).Align()
            .Int(1).Int(1).Float(0.0f).Int(1).Bytes();
    RenderTexture* const read = Make<RenderTexture>();
    // Reading takes the damaged values without correcting them. That happens in AwakeAfterLoad,
    // which is why the log capture starts after the read.
    ASSERT_EQ(stored.size(), ReadObject(*read, stored));
    {
        LogCapture log;
        read->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(log.Count("The RenderTexture of 'rt' stores 0 in the field m_Width; 1 is used instead."), 1) << log.Text();
        EXPECT_EQ(log.Count("The RenderTexture of 'rt' stores -5 in the field m_Height; 1 is used instead."), 1) << log.Text();
        EXPECT_EQ(log.Count("The RenderTexture of 'rt' stores 16 in the field m_AntiAliasing; 8 is used instead."), 1) << log.Text();
        // With the three messages above found once each, a total of three rules out a warning
        // about another field. The sample count of 16 drops to 8, the largest valid one.
        EXPECT_EQ(log.Count(" stores "), 3) << log.Text();
    }
    EXPECT_EQ(1, read->GetWidth());
    EXPECT_EQ(1, read->GetHeight());
    EXPECT_EQ(8, read->GetAntiAliasing());

    // The same sizes again, this time from setters and with the default awake mode: they are still
    // corrected, but without a message.
    LogCapture quiet;
    RenderTexture* const made = MakeTexture(0, -5);
    made->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(quiet.Count(" stores "), 0) << quiet.Text();
}

TEST_F(RenderTextureTest, TheMemoryEstimateIsRegisteredAtCreationAndTakenOffAtRelease)
{
    RenderTexture* const texture = MakeTexture(256, 256);
    texture->SetAntiAliasing(4);
    // 256 x 256 pixels with 4 bytes of colour and 4 of depth are 524288 bytes, and four samples
    // make that 2097152.
    EXPECT_EQ(2097152, texture->GetRuntimeMemorySize());

    const int64_t before = device->GetRenderTextureBytes();
    ASSERT_TRUE(texture->Create());
    // The device has no multisampling, so what is registered at creation is the single-sample size
    // of 524288. The release has to take off the same amount, or the device's total would drift.
    EXPECT_EQ(256 * 256 * 4 * 2, texture->GetRegisteredBytes());
    EXPECT_EQ(before + 256 * 256 * 4 * 2, device->GetRenderTextureBytes());
    texture->Release();
    EXPECT_EQ(before, device->GetRenderTextureBytes());
    EXPECT_EQ(0, texture->GetRegisteredBytes());

    // A cube has six colour faces but one depth buffer: 98304 + 8192 = 106496 bytes with 16-bit
    // depth.
    EXPECT_EQ(64 * 64 * 4 * 6 + 64 * 64 * 2,
              RenderTexture::EstimateMemorySize(
                  {.width = 64, .height = 64, .depthFormat = kDepthFormat16, .dimension = kRTDimensionCube}));
    // A mip chain adds a third of the base level: 16384 + 5461 = 21845 bytes, with the division
    // rounding down.
    EXPECT_EQ(64 * 64 * 4 + 64 * 64 * 4 / 3,
              RenderTexture::EstimateMemorySize(
                  {.width = 64, .height = 64, .depthFormat = kDepthFormatNone, .mipMap = true}));
}

TEST_F(RenderTextureTest, ActivatingTheSameTextureTwiceSetsTheViewportOnce)
{
    RenderTexture* const texture = MakeTexture(64, 32);
    // The first activation creates the texture and returns true.
    EXPECT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture, RenderTexture::GetActive());
    EXPECT_EQ((std::array<int, 4>{0, 0, 64, 32}), Viewport());

    // A viewport nobody else would set marks the state. The second activation returns false and
    // must leave it alone, so a caller's own viewport survives.
    device->SetViewport(1, 2, 3, 4);
    EXPECT_FALSE(RenderTexture::SetActive(texture));
    EXPECT_EQ((std::array<int, 4>{1, 2, 3, 4}), Viewport());
}

TEST_F(RenderTextureTest, TheBackBufferTakesTheWindowRectangle)
{
    InstallWindowRect();
    RenderTexture* const texture = MakeTexture(64, 64);
    // A texture is activated first because switching to a target that is already active does
    // nothing, and the viewport would not be set.
    RenderTexture::SetActive(texture);
    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_EQ((std::array<int, 4>{10, 20, 300, 400}), Viewport());
    EXPECT_EQ(device->GetBackBufferColorSurface(), device->GetActiveRenderColorSurface());
}

// A device that draws the back buffer upside down counts viewport rows from the top of the
// screen: the window rectangle is flipped against the screen height; a texture is not.
TEST_F(RenderTextureTest, AnUpsideDownDeviceFlipsTheBackBuffersViewportAgainstTheScreen)
{
    class UpsideDownDevice final : public GfxDeviceGLES20
    {
    public:
        // The flag is a member of the base device, so a small subclass is enough to turn the
        // convention round.
        UpsideDownDevice() { m_UsesOpenGLTextureCoords = false; }
    };
    InstallWindowRect();
    ScreenManager screen;
    screen.SetScreenSize(640, 960);
    ScreenManager* const previousScreen = Seams::Get<ScreenManager>();
    Seams::Set<ScreenManager>(&screen);
    // The viewports are copied out of the block, so they can be compared after the first device
    // and screen are back in place.
    std::array<int, 4> backBuffer{};
    std::array<int, 4> onTexture{};
    {
        const LogCapture quiet;
        UpsideDownDevice upsideDown;
        SetGfxDevice(&upsideDown);
        ASSERT_FALSE(upsideDown.UsesOpenGLTextureCoords());
        RenderTexture* const texture = MakeTexture(64, 32);
        RenderTexture::SetActive(texture);
        upsideDown.GetViewport(onTexture.data());
        RenderTexture::SetActive(nullptr);
        upsideDown.GetViewport(backBuffer.data());
        // The texture was created on the local device, so it is released before that device is
        // replaced and goes out of scope.
        texture->Release();
        SetGfxDevice(device.get());
    }
    Seams::Set<ScreenManager>(previousScreen);
    EXPECT_EQ((std::array<int, 4>{0, 0, 64, 32}), onTexture);
    // The window starts 20 rows from one edge and is 400 high, so counted from the other edge of a
    // 960 high screen it starts at 540. The texture's viewport keeps its origin at 0, 0.
    EXPECT_EQ((std::array<int, 4>{10, 960 - 20 - 400, 300, 400}), backBuffer);
}

TEST_F(RenderTextureTest, WithoutAWindowRectangleTheBackBufferTakesTheScreenSize)
{
    RenderTexture* const texture = MakeTexture(64, 64);
    RenderTexture::SetActive(texture);
    RenderTexture::SetActive(nullptr);
    const ScreenManager* const screen = Seams::Get<ScreenManager>();
    // A screen manager need not be installed; the expected size is then 0 x 0.
    const int width = screen != nullptr ? screen->GetWidth() : 0;
    const int height = screen != nullptr ? screen->GetHeight() : 0;
    EXPECT_EQ((std::array<int, 4>{0, 0, width, height}), Viewport());
}

TEST_F(RenderTextureTest, AFailedCreationFallsBackToTheBackBuffer)
{
    InstallWindowRect();
    // 300 is past the limit of 256, so the activation below cannot create the texture. The back
    // buffer becomes the target instead, with its viewport set.
    RenderTexture* const texture = MakeTexture(300, 300);
    LogCapture log;
    RenderTexture::SetActive(texture);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_EQ((std::array<int, 4>{10, 20, 300, 400}), Viewport());
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureForgetsIt)
{
    RenderTexture* const texture = MakeTexture(64, 64);
    RenderTexture::SetActive(texture);
    LogCapture log;
    // The release logs a message but still goes through. The active pointer has to be cleared with
    // it, or it would refer to a texture without surfaces.
    texture->Release();
    EXPECT_TRUE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(RenderTextureTest, SwitchingRenderTexturesOffReleasesEveryListedTexture)
{
    RenderTexture* const texture = MakeTexture(64, 64);
    texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    RenderTexture::SetActive(texture);
    // Switching off acts at once on a texture that is already created and active, and also blocks
    // later creations.
    RenderTexture::SetEnabled(false);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(RenderTexturesSupported());
    EXPECT_FALSE(texture->Create());
    // The switch is static, so leaving it off would make creations fail in the tests that follow.
    // The texture itself can be created again afterwards.
    RenderTexture::SetEnabled(true);
    EXPECT_TRUE(texture->Create());
}

TEST_F(RenderTextureTest, AGrabCreatesTheTextureAndCountsOnce)
{
    RenderTexture* const texture = MakeTexture(32, 32);
    const int grabs = device->GetGrabCount();
    // The rectangle starts left of the source and is wider than the 32 pixel texture. It still
    // counts as one grab, and the texture, which was not created before, is created on the way.
    texture->GrabPixels(-8, 4, 64, 16);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(grabs + 1, device->GetGrabCount());
}

TEST_F(RenderTextureTest, TheGlobalPropertyGoesThroughTheInstalledService)
{
    // The recorder stands in for the service that receives global textures; it keeps the name and
    // the address it is given.
    class RecordingProperties final : public IGlobalTextureProperties
    {
    public:
        void SetGlobalTexture(const char* name, RenderTexture& texture) override
        {
            this->name = name;
            published = &texture;
        }
        std::string name;
        RenderTexture* published = nullptr;
    } properties;
    Seams::Set<IGlobalTextureProperties>(&properties);
    RenderTexture* const texture = MakeTexture(16, 16);
    texture->SetGlobalShaderProperty("_Target");
    // The service is removed before the checks, because the recorder is a local object and the
    // registration must not outlive it.
    Seams::Set<IGlobalTextureProperties>(nullptr);
    EXPECT_EQ(texture, properties.published);
    EXPECT_EQ("_Target", properties.name);
}

TEST_F(RenderTextureTest, TheStoredFormMatchesTheHandMadeBytes)
{
    RenderTexture* const texture = MakeTexture(100, 60);
    texture->SetName("rt");
    texture->SetAntiAliasing(2);
    texture->SetDepthFormat(kDepthFormat16);
    texture->SetMipMap(true);
    // The fields follow in stored order: name, width, height, sample count, depth format and
    // colour format, then the flags with the mip map flag first, and the texture settings last.
    // The three flags are aligned before the next int32. Changing this order would break data that
    // is already stored.
    const std::vector<uint8_t> expected = ByteWriter()
                                              .String("rt")
                                              .Int(100)
                                              .Int(60)
                                              .Int(2)
                                              .Int(kDepthFormat16)
                                              .Int(0)
                                              .Bool(true)
                                              .Bool(true)
                                              .Bool(false)
                                              .Align()
                                              .Int(1)
                                              .Int(1)
                                              .Float(0.0f)
                                              .Int(1)
                                              .Bytes();
    EXPECT_EQ(expected, WriteObject(*texture));

    RenderTexture* const read = Make<RenderTexture>();
    // The count shows that the reader stops exactly at the end of the bytes, with nothing left
    // over.
    EXPECT_EQ(expected.size(), ReadObject(*read, expected));
    EXPECT_EQ(100, read->GetWidth());
    EXPECT_EQ(60, read->GetHeight());
    EXPECT_EQ(2, read->GetAntiAliasing());
    EXPECT_TRUE(read->GetMipMap());
}
}

namespace
{
TEST(RenderTextureDefaults, TheDefaultFormatWithoutADeviceIsARGB32)
{
    // The current device is remembered and put back at the end, so the tests that run later still
    // find it.
    GfxDevice* const previous = GetUncheckedGfxDevice();
    SetGfxDevice(nullptr);
    {
        // The inner block ends the texture's life while there is still no device, so its
        // destructor has to manage without one as well.
        RenderTexture texture(kMemBaseObject, kCreateObjectDefault);
        texture.SetColorFormat(kRTFormatDefault);
        // The default format normally depends on a device; with none set, it has to resolve to a
        // concrete format and not stay the default marker.
        EXPECT_EQ(texture.GetColorFormat(), kRTFormatARGB32);
    }
    SetGfxDevice(previous);
}
}
