/*
 * Drives a TempBufferManager on a recording device and checks which buffer a request gets, when
 * free buffers are destroyed and which requests get nothing. A test takes buffers through Get,
 * hands them back with ReleaseTempBuffer and moves the pool's frame count on with ExpireUnused.
 * Whether a buffer still exists is looked up by instance ID, because the pointer may be dangling
 * by then.
 */
#include <gtest/gtest.h>

#include <string>

#include "LogCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "StubRenderTextureCameras.h"
#include "TextureTestFixture.h"

namespace
{
// A pool of its own on the recording device; every buffer it made is destroyed afterwards.
class TempBufferManagerTest : public RecordedDeviceTest
{
protected:
    TempBufferManagerTest()
    {
        caps().hasRenderToTexture = true;
        caps().supportsRenderTextureFormat[0] = true;
        caps().maxRenderTextureSize = 1024;
        caps().npotRTSupport = 2;
    }
    // This body runs before the members and the base fixture are destroyed, so the buffers go
    // while the device and the seams are still there.
    ~TempBufferManagerTest() override { pool.ReleaseAll(); }

    RenderTexture* Get(int width, int height, int samples = 1, uint32_t flags = 0)
    {
        return pool.GetTempBuffer(width, height, kDepthFormat24, kRTFormatARGB32, flags, kRTReadWriteLinear, samples);
    }
    // Asks by ID, so a destroyed buffer can be checked without touching freed memory.
    static bool Alive(int instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

    // Declared before the pool, so the seams are set up first and taken down last.
    ScopedRenderTextureSeams seams;
    TempBufferManager pool;
};

TEST_F(TempBufferManagerTest, BuffersAreNamedInOrderAndTheOldestReleasedIsReusedFirst)
{
    RenderTexture* const first = Get(256, 256);
    RenderTexture* const second = Get(256, 256);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_STREQ("TempBuffer 1", first->GetName());
    EXPECT_STREQ("TempBuffer 2", second->GetName());
    EXPECT_EQ(4, first->GetHideFlags());

    // Only the first buffer is created on the device, and its wrap and filter modes are changed,
    // so the checks after reuse can tell a kept surface from reset settings.
    ASSERT_TRUE(first->Create());
    first->SetWrapMode(kTexWrapRepeat);
    first->SetFilterMode(kTexFilterTrilinear);
    pool.ReleaseTempBuffer(first);
    pool.ReleaseTempBuffer(second);
    RenderTexture* const reused = Get(256, 256);
    EXPECT_EQ(first, reused);
    EXPECT_TRUE(reused->IsCreated());
    EXPECT_EQ(1, reused->GetSettings().m_WrapMode);
    EXPECT_EQ(1, reused->GetSettings().m_FilterMode);
    EXPECT_EQ(2, pool.GetCreatedCount());
}

TEST_F(TempBufferManagerTest, OnlyAnExactMatchIsReused)
{
    // Stays free through the next four requests, each of which differs from it in one property:
    // samples, height, depth format or a flag. The discard flag is not part of the match; it is
    // set on the buffer that is handed out.
    RenderTexture* const plain = Get(128, 128);
    pool.ReleaseTempBuffer(plain);
    EXPECT_NE(plain, Get(128, 128, 2));
    EXPECT_NE(plain, Get(128, 64));
    EXPECT_NE(plain, pool.GetTempBuffer(128, 128, kDepthFormat16, kRTFormatARGB32, 0, kRTReadWriteLinear, 1));
    EXPECT_NE(plain, Get(128, 128, 1, kTempBufferDepthSurfaceFlag));
    EXPECT_EQ(plain, Get(128, 128, 1, kTempBufferDiscardOnReuse));
    EXPECT_TRUE(plain->GetDiscardOnReuse());
}

TEST_F(TempBufferManagerTest, AnSRGBRequestUnderGammaRenderingFindsItsFreeBuffer)
{
    // The buffer reports GetSRGB as false although sRGB was asked for. Comparing the raw request
    // with that value would miss the free buffer and make a second one.
    RenderTexture* const texture = pool.GetTempBuffer(64, 64, kDepthFormat24, kRTFormatARGB32, 0, kRTReadWriteSRGB, 1);
    ASSERT_NE(nullptr, texture);
    EXPECT_FALSE(texture->GetSRGB());
    pool.ReleaseTempBuffer(texture);
    EXPECT_EQ(texture, pool.GetTempBuffer(64, 64, kDepthFormat24, kRTFormatARGB32, 0, kRTReadWriteSRGB, 1));
}

TEST_F(TempBufferManagerTest, AFreeBufferOutlivesFifteenIdleFramesOnly)
{
    for (int frame = 0; frame < 100; ++frame)
        pool.ExpireUnused(15);
    ASSERT_EQ(100, pool.GetFrame());
    RenderTexture* const texture = Get(64, 64);
    const int id = texture->GetInstanceID();
    pool.ReleaseTempBuffer(texture);
    // Released in frame 100, the buffer has an age of 15 in frame 115 and survives; the step to
    // frame 116 makes it 16 and destroys it. The limit itself is still allowed.
    while (pool.GetFrame() < 115)
        pool.ExpireUnused(15);
    EXPECT_TRUE(Alive(id));
    pool.ExpireUnused(15);
    EXPECT_EQ(116, pool.GetFrame());
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(0u, pool.GetFreeCount());
}

TEST_F(TempBufferManagerTest, AgeZeroDestroysEveryFreeBufferButNotTakenOnes)
{
    RenderTexture* const free = Get(64, 64);
    RenderTexture* const taken = Get(64, 64);
    const int freeID = free->GetInstanceID();
    pool.ReleaseTempBuffer(free);
    // With age 0 even a buffer released in the current frame goes.
    pool.ExpireUnused(0);
    EXPECT_FALSE(Alive(freeID));
    EXPECT_TRUE(Alive(taken->GetInstanceID()));
}

TEST_F(TempBufferManagerTest, ReleasingTwiceOrAForeignTextureIsAnError)
{
    RenderTexture* const texture = Get(64, 64);
    pool.ReleaseTempBuffer(texture);
    // Capturing starts after the valid release, so the single message counted belongs to the
    // second one. Releasing null adds none.
    LogCapture log;
    pool.ReleaseTempBuffer(texture);
    EXPECT_EQ(1, log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    EXPECT_EQ(1u, pool.GetFreeCount());
    pool.ReleaseTempBuffer(nullptr);
    EXPECT_EQ(1, log.Count("Attempting"));
}

TEST_F(TempBufferManagerTest, ASizeOfZeroTakesTheCurrentCamerasPixelSize)
{
    // No camera size has been set yet, so there is nothing to take the size from.
    EXPECT_EQ(nullptr, Get(0, 0));
    seams.cameras.cameraPixelSize = {320, 480};
    RenderTexture* const texture = Get(0, 0);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(320, texture->GetWidth());
    EXPECT_EQ(480, texture->GetHeight());
    EXPECT_EQ(nullptr, Get(0, 0, 1, kTempBufferCubemap));
}

TEST_F(TempBufferManagerTest, InvalidRequestsGiveNothing)
{
    EXPECT_EQ(nullptr, Get(64, 32, 1, kTempBufferCubemap));
    EXPECT_EQ(nullptr, Get(48, 48, 1, kTempBufferCubemap));
    EXPECT_EQ(nullptr, Get(64, 64, 3));
    EXPECT_EQ(nullptr, Get(64, 64, 16));
    RenderTexture* const cube = Get(64, 64, 1, kTempBufferCubemap);
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(kRTDimensionCube, cube->GetDimension());
    // One created buffer, the cube, shows that the refused requests did not make any.
    EXPECT_EQ(1, pool.GetCreatedCount());
}

TEST_F(TempBufferManagerTest, ABufferDestroyedElsewhereIsSkipped)
{
    RenderTexture* const texture = Get(64, 64);
    pool.ReleaseTempBuffer(texture);
    // Deleted without telling the pool, whose free list still holds an entry for it. Get passes
    // over that entry and leaves it in place, which is why the free count is still 1 at the end.
    DestroyAndDeleteObject(texture);
    RenderTexture* const fresh = Get(64, 64);
    ASSERT_NE(nullptr, fresh);
    EXPECT_STREQ("TempBuffer 2", fresh->GetName());
    EXPECT_EQ(1u, pool.GetFreeCount());
}

TEST_F(TempBufferManagerTest, ReleaseAllDestroysTakenAndFreeBuffers)
{
    const int taken = Get(64, 64)->GetInstanceID();
    RenderTexture* const free = Get(32, 32);
    pool.ReleaseTempBuffer(free);
    const int freeID = free->GetInstanceID();
    pool.ReleaseAll();
    EXPECT_FALSE(Alive(taken));
    EXPECT_FALSE(Alive(freeID));
    EXPECT_EQ(0u, pool.GetFreeCount());
    EXPECT_EQ(0u, pool.GetTakenCount());
}
}
