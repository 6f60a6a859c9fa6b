/*
 * Sends screenshot requests through a rendered frame and a capture, then decodes the PNG or checks
 * that none was written. The fixture sets a small window and registers a painter whose colour
 * encodes the projection shift of the current camera, so a pixel in the file tells which tile it
 * came from. The order is request, render, capture, then wait for the writer, because the file can
 * be examined only after the wait. The painter also counts its draws and runs a hook, through
 * which tests observe or change state in the middle of a capture.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CameraRenderFixture.h"
#include "LogCapture.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Files/SystemFolders.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Runtime/Loading/Services/ScreenshotRequest.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// Paints the whole target by the tile the current camera's projection is shifted for: red
// for the right column, green for the top row; and runs the test's hook.
class TilePainter : public Renderable
{
public:
    void RenderRenderable(const CullResults&) override
    {
        const Matrix4x4f& projection = GetRenderManager().GetCurrentCamera()->GetProjectionMatrix();
        // A term below -1e-6 gives 0 and anything else 1, so a camera with an unshifted projection
        // paints red plus green, with no blue.
        const float color[4] = {projection.Get(0, 2) < -1e-6f ? 0.0f : 1.0f,
                                projection.Get(1, 2) < -1e-6f ? 0.0f : 1.0f, 0.0f, 1.0f};
        GetGfxDevice().Clear(kGfxClearColor, color, 1.0f, 0);
        // The count goes up before the hook runs, so a hook sees 1 during the first draw.
        ++tiles;
        if (onTile != nullptr)
            onTile();
    }

    int tiles = 0;
    std::function<void()> onTile;
};

class ScreenshotCaptureTest : public CameraRenderFixture
{
protected:
    void SetUp() override
    {
        CameraRenderFixture::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        m_Folder = testing::TempDir() + "screenshots-" + std::to_string(::getpid());
        std::filesystem::create_directories(m_Folder);
        // Requests name files relative to this folder, and Decode and Exists look for them here.
        SetDocumentsFolder(m_Folder);
        // A window of 16 x 8 pixels in the 16 x 16 surface.
        GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 16.0f, 8.0f));
        camera = &MakeCamera();
        camera->SetClearFlags(kClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0, 0, 1, 1));
        GetRenderManager().AddCameraRenderable(&painter, 2000);
    }
    void TearDown() override
    {
        // The writer has to finish before the folder is removed, or it could still be storing a
        // file there. The painter is taken out of the render manager while it still exists, since
        // it is a member of this fixture.
        WaitForScreenshotWriter();
        GetRenderManager().RemoveCameraRenderable(&painter);
        ClearPendingScreenshot();
        ResetSystemFolders();
        std::filesystem::remove_all(m_Folder);
        CameraRenderFixture::TearDown();
    }

    // The frame as the player renders it, then the capture before presenting.
    void RenderFrameAndCapture()
    {
        // This is the ordinary frame, so the painter has already drawn once per camera before the
        // capture adds its tiles.
        GetRenderManager().RenderCameras();
        CaptureScreenshotNow();
        WaitForScreenshotWriter();
    }

    bool Decode(const char* name, ImageBuffer& decoded) const
    {
        std::ifstream file(m_Folder + "/" + name, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ImageBufferDecodeTarget target(decoded);
        // A missing file reads as no bytes, which returns false without calling the decoder.
        return !bytes.empty() && DecodePNGIntoImage(target, bytes.data(), bytes.size());
    }
    bool Exists(const char* name) const { return std::filesystem::exists(m_Folder + "/" + name); }

    Camera* camera = nullptr;
    TilePainter painter;
    std::string m_Folder;
};

TEST_F(ScreenshotCaptureTest, TwoRequestsInOneFrameWriteOneFileAtTheSecondPath)
{
    ASSERT_TRUE(RequestScreenshot("first.png", 0));
    // The later request replaces the pending one, both its path and its size, so first.png must
    // not appear.
    ASSERT_TRUE(RequestScreenshot("second.png", 1));
    RenderFrameAndCapture();
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_FALSE(Exists("first.png"));
    ImageBuffer decoded;
    ASSERT_TRUE(Decode("second.png", decoded));
    EXPECT_EQ(decoded.GetWidth(), 16);
    EXPECT_EQ(decoded.GetHeight(), 8);
    // The unshifted frame: both terms are 0, so red and green.
    const uint8_t* const argb = decoded.GetRowPtr(3) + 5 * 4;
    // Pixels are four bytes in the order alpha, red, green, blue, so index 1 is red and index 3 is
    // blue.
    EXPECT_EQ(argb[1], 255);
    EXPECT_EQ(argb[2], 255);
    EXPECT_EQ(argb[3], 0);
}

TEST_F(ScreenshotCaptureTest, ASuperSizedCaptureInterleavesItsTilesPixelByPixel)
{
    ASSERT_TRUE(RequestScreenshot("big.png", 40));
    // A super size of 40 is limited to 16. The next request replaces it with 2, which is the size
    // captured here.
    EXPECT_EQ(GetPendingScreenshot().superSize, 16);
    ASSERT_TRUE(RequestScreenshot("big.png", 2));
    RenderFrameAndCapture();
    // One draw belongs to the ordinary frame and 2 x 2 draws to the tiles of super size 2.
    EXPECT_EQ(painter.tiles, 1 + 4);
    ImageBuffer decoded;
    ASSERT_TRUE(Decode("big.png", decoded));
    ASSERT_EQ(decoded.GetWidth(), 32);
    ASSERT_EQ(decoded.GetHeight(), 16);
    // The picture stands as the frame buffer does: decoded rows, bottom first like the frame
    // buffer's, alternate between the bottom tile row and the top one.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const uint8_t* const argb = decoded.GetRowPtr(y) + x * 4;
            // Neighbouring pixels come from different tiles: at x = 5, y = 2 the odd column is
            // from the right tile, so red is 255, and the even row is from the bottom one, so
            // green is 0.
            ASSERT_EQ(argb[1], (x % 2) == 1 ? 255 : 0) << x << ", " << y;
            ASSERT_EQ(argb[2], (y % 2) == 1 ? 255 : 0) << x << ", " << y;
        }
    // The cameras are back on their own projection.
    EXPECT_EQ(camera->GetProjectionMatrix().Get(0, 2), 0.0f);
}

TEST_F(ScreenshotCaptureTest, MipmappedTexturesDrawWithDetailedLevelsOnlyDuringTheCapture)
{
    Texture2D& mipmapped = MakeObject<Texture2D>();
    ASSERT_TRUE(mipmapped.AllocateImage(8, 8, kTexFormatRGBA32, 1, 1));
    ASSERT_TRUE(mipmapped.UsesMipMaps());
    Texture2D& plain = MakeObject<Texture2D>();
    ASSERT_TRUE(plain.AllocateImage(8, 8, kTexFormatRGBA32, 0, 1));
    std::vector<float> biases;
    // Each draw appends a pair, the mipmapped texture's bias at an even index and the plain
    // texture's after it.
    painter.onTile = [&]() {
        biases.push_back(mipmapped.GetSettings().m_MipBias);
        biases.push_back(plain.GetSettings().m_MipBias);
    };
    ASSERT_TRUE(RequestScreenshot("bias.png", 2));
    RenderFrameAndCapture();
    // Five draws, one for the frame and four for the tiles, record two values each.
    ASSERT_EQ(biases.size(), 10u);
    EXPECT_EQ(biases[0], 0.0f);
    // Indices 0 and 1 belong to the ordinary frame, so the tiles start at 2.
    for (size_t i = 2; i < biases.size(); i += 2)
    {
        EXPECT_EQ(biases[i], -2.0f) << i;
        EXPECT_EQ(biases[i + 1], 0.0f) << i;
    }
    EXPECT_EQ(mipmapped.GetSettings().m_MipBias, 0.0f);
}

TEST_F(ScreenshotCaptureTest, ACameraDestroyedDuringTheCaptureIsSkippedWhenRestoring)
{
    // Made apart from the fixture's objects, as the test destroys it.
    Tamso::GameObject& holder = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    for (const int classID : {ClassID(Transform), ClassID(Camera)})
    {
        Tamso::Component& component =
            *static_cast<Tamso::Component*>(Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault));
        component.Reset();
        holder.AddComponentInternal(&component);
    }
    holder.Activate();
    Camera& doomed = *static_cast<Camera*>(holder.QueryComponentExactType(ClassID(Camera)));
    doomed.SetClearFlags(kClearNothing);
    doomed.SetDepth(1.0f);
    doomed.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    // The id is taken while the camera exists, because the reference dangles after the destruction
    // and the final lookup needs something to search by.
    const int doomedID = doomed.GetInstanceID();
    bool destroyed = false;
    painter.onTile = [&]() {
        // Two cameras draw in the ordinary frame, making draws 1 and 2, so the third draw is the
        // first inside the capture. The flag keeps the holder from being destroyed twice.
        if (painter.tiles == 3 && !destroyed)
        {
            DestroyObjectWithChecks(&holder);
            destroyed = true;
        }
    };
    ASSERT_TRUE(RequestScreenshot("fewer.png", 2));
    RenderFrameAndCapture();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Object::IDToPointer(doomedID), nullptr);
    EXPECT_TRUE(Exists("fewer.png"));
    // The surviving camera must get its full viewport back even though the other one is gone.
    EXPECT_EQ(camera->GetNormalizedViewportRect(), Rectf(0.0f, 0.0f, 1.0f, 1.0f));
}

// The address space this process may still take grows by at most the given bytes while it lives.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(uint64_t moreBytes)
    {
        getrlimit(RLIMIT_AS, &m_Saved);
        std::ifstream status("/proc/self/status");
        uint64_t used = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmSize:", 0) == 0)
                used = std::stoull(line.substr(7)) * 1024u;
        rlimit limited = m_Saved;
        limited.rlim_cur = used + moreBytes;
        // Without a VmSize line the use stays 0 and no limit is set, which Applied reports. Only
        // the soft limit is lowered, so the destructor can raise it again.
        m_Applied = used > 0 && setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_Saved); }
    bool Applied() const { return m_Applied; }

private:
    rlimit m_Saved = {};
    bool m_Applied = false;
};

// A super-sized picture of 32768 x 24576 pixels (3 GiB) that cannot be had fails the capture
// before any tile is drawn, with the error, and writes nothing.
TEST_F(ScreenshotCaptureTest, APictureTooLargeToHoldFailsTheCaptureBeforeItsTiles)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
#endif
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 2048.0f, 1536.0f));
    ASSERT_TRUE(RequestScreenshot("huge.png", 16));
    const int tilesBefore = painter.tiles;
    {
        LogCapture log;
        // The picture needs 32768 x 24576 x 4 bytes = 3 GiB and just 1 GiB more may be taken, so
        // it cannot be allocated. The limit ends with this scope, before the writer is waited for.
        const AddressSpaceLimit limit(uint64_t(1) << 30);
        ASSERT_TRUE(limit.Applied());
        // No frame is rendered first, so a change in the painter's count could come only from the
        // capture.
        CaptureScreenshotNow();
        EXPECT_TRUE(log.Contains("Failed to capture screen shot")) << log.Text();
    }
    WaitForScreenshotWriter();
    EXPECT_EQ(painter.tiles, tilesBefore);
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_FALSE(Exists("huge.png"));
}

TEST_F(ScreenshotCaptureTest, ReadBackAndWriteFailuresAreReported)
{
    // A window without area leaves nothing to read back. The request must be dropped after the
    // failure too, or it would stay pending for the next frame.
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(RequestScreenshot("empty.png", 0));
    {
        LogCapture log;
        CaptureScreenshotNow();
        EXPECT_TRUE(log.Contains("Failed to capture screen shot")) << log.Text();
    }
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_FALSE(Exists("empty.png"));

    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 16.0f, 8.0f));
    // The fixture creates no folder of this name, so the picture is read back but cannot be
    // stored, which has an error of its own.
    ASSERT_TRUE(RequestScreenshot("missing/shot.png", 0));
    LogCapture log;
    RenderFrameAndCapture();
    EXPECT_TRUE(log.Contains("Failed to store screen shot")) << log.Text();
}
}
