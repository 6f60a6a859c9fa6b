/*
 * Checks what a Texture2D sends to the device: the size and format of its uploads, the second
 * padded image, when the pixels in memory are dropped, and how the upload queue behaves between
 * threads. The recording device keeps uploads, deletions and parameter calls in lists, which the
 * tests filter by texture ID or clear just before the step they judge. Where npotSupport matters
 * it is set before the texture is made, since the device size and the wrap mode depend on it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

#include "LogCapture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "TextureCallsDevice.h"

namespace
{
class Texture2DDeviceTest : public TextureCallsTest
{
protected:
    // The limit belongs to the class and not to one texture, so a value left behind would carry
    // over into later tests.
    ~Texture2DDeviceTest() override { Texture::SetMasterTextureLimit(0, false); }

    // A texture can upload two images, the main and the padded one, under different IDs; this
    // picks out those of one ID. The result is a copy and stays valid when the recorder's list
    // changes.
    std::vector<TextureCallsDevice::Upload> UploadsOf(TextureID id) const
    {
        std::vector<TextureCallsDevice::Upload> found;
        for (const TextureCallsDevice::Upload& upload : recorder->uploads)
            if (upload.textureID == id.m_ID)
                found.push_back(upload);
        return found;
    }
};

TEST_F(Texture2DDeviceTest, DeviceSizeFollowsBlocksAndPowerOfTwoSupport)
{
    struct Case
    {
        int npotSupport, width, height, format, flags, deviceWidth, deviceHeight;
    };
    // Support 0 rounds 100 x 60 up to 128 x 64, support 1 does so only with mipmaps, and support 2
    // keeps the size. DXT1 is rounded to whole 4 x 4 blocks even with full support, so 6 x 6
    // becomes 8 x 8, while the PVRTC case keeps its 6 x 5. A 16 x 1 image has powers of two
    // already and stays as it is.
    const Case cases[] = {
        {0, 100, 60, kTexFormatRGBA32, 0, 128, 64},
        {1, 100, 60, kTexFormatRGBA32, 0, 100, 60},
        {1, 100, 60, kTexFormatRGBA32, Texture2D::kMipmapMask, 128, 64},
        {2, 100, 60, kTexFormatRGBA32, Texture2D::kMipmapMask, 100, 60},
        {2, 6, 6, kTexFormatDXT1, 0, 8, 8},
        {2, 6, 5, kTexFormatPVRTC_RGB4, 0, 6, 5},
        {0, 16, 1, kTexFormatAlpha8, 0, 16, 1},
    };
    for (const Case& c : cases)
    {
        caps().npotSupport = static_cast<NPOTSupport>(c.npotSupport);
        const Texture2D* texture = MakeTexture(c.width, c.height, c.format, c.flags);
        EXPECT_EQ(c.deviceWidth, texture->GetDeviceWidth()) << c.npotSupport << " " << c.width << "x" << c.height;
        EXPECT_EQ(c.deviceHeight, texture->GetDeviceHeight()) << c.npotSupport << " " << c.width << "x" << c.height;
        // Texel size follows the device width and not the stored one: 1/128 for an image 100 wide
        // that was scaled to 128.
        EXPECT_FLOAT_EQ(1.0f / c.deviceWidth, texture->GetTexelSizeX());
    }
}

TEST_F(Texture2DDeviceTest, WithoutPowerOfTwoSupportTheScaledImageAndAPaddedCopyAreUploaded)
{
    caps().npotSupport = kNPOTNone;
    Texture2D* texture = MakeTexture(100, 60, kTexFormatRGBA32);
    // One value in every byte means that scaling and edge repetition both give the same bytes, so
    // the two uploads can be compared with one expected buffer.
    std::memset(texture->GetRawImageData(), 0x40, static_cast<size_t>(texture->GetCompleteImageSize()));
    // Until the upload there is no separate padded image and both IDs are equal. The padded ID
    // must therefore be fetched again afterwards.
    EXPECT_EQ(texture->GetTextureID(), texture->GetPaddedTextureID());
    texture->UploadTexture(false);

    ASSERT_EQ(2u, recorder->uploads.size());
    const std::vector<TextureCallsDevice::Upload> main = UploadsOf(texture->GetTextureID());
    ASSERT_EQ(1u, main.size());
    EXPECT_EQ(128, main[0].width);
    EXPECT_EQ(64, main[0].height);
    EXPECT_EQ(1u, main[0].flags);
    const TextureID padded = texture->GetPaddedTextureID();
    ASSERT_NE(texture->GetTextureID(), padded);
    const std::vector<TextureCallsDevice::Upload> paddedUploads = UploadsOf(padded);
    ASSERT_EQ(1u, paddedUploads.size());
    EXPECT_EQ(128, paddedUploads[0].width);
    EXPECT_EQ(kTexFormatRGBA32, paddedUploads[0].format);
    EXPECT_EQ(0, texture->GetSettings().m_WrapMode);
    EXPECT_EQ(texture, TextureByIDTable::Find(padded));
    // Both device images are the stored grey, scaled or repeated out to the edge.
    for (const std::vector<uint8_t>& data : recorder->uploadedData)
        EXPECT_EQ(std::vector<uint8_t>(128 * 64 * 4, 0x40), data);

    // A filter change has to reach the main and the padded image, hence two parameter calls.
    recorder->params.clear();
    texture->SetFilterMode(kTexFilterNearest);
    EXPECT_EQ(2u, recorder->params.size());
}

TEST_F(Texture2DDeviceTest, RestrictedPowerOfTwoSupportClampsAndUploadsOnceAtTheStoredSize)
{
    caps().npotSupport = kNPOTRestricted;
    Texture2D* texture = MakeTexture(100, 60, kTexFormatRGBA32);
    // Without mipmaps the image keeps its 100 x 60 size on the device and its wrap mode becomes
    // clamp. The mipmapped texture below is scaled to 128 x 64 instead and keeps repeat.
    EXPECT_EQ(1, texture->GetSettings().m_WrapMode);
    texture->UploadTexture(false);
    ASSERT_EQ(1u, recorder->uploads.size());
    EXPECT_EQ(100, recorder->uploads[0].width);
    EXPECT_EQ(60, recorder->uploads[0].height);
    EXPECT_EQ(texture->GetTextureID(), texture->GetPaddedTextureID());

    Texture2D* mipmapped = MakeTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipmapMask);
    EXPECT_EQ(0, mipmapped->GetSettings().m_WrapMode);
    mipmapped->UploadTexture(false);
    const std::vector<TextureCallsDevice::Upload> main = UploadsOf(mipmapped->GetTextureID());
    ASSERT_EQ(1u, main.size());
    EXPECT_EQ(128, main[0].width);
    EXPECT_EQ(64, main[0].height);
    // The device chain starts at 128 and halves down to 1, which makes 8 levels. The stored chain
    // runs 100, 50, 25, 12, 6, 3, 1 and has 7, so the two counts must not be mixed up.
    EXPECT_EQ(8, main[0].mipCount);
    EXPECT_EQ(8, mipmapped->GetMipCount());
    EXPECT_EQ(7, mipmapped->CountMipmaps());
}

TEST_F(Texture2DDeviceTest, ACompressedImageOfPartialBlocksIsDecodedForTheScaledCopy)
{
    caps().npotSupport = kNPOTFull;
    // 6 x 6 does not fill whole 4 x 4 blocks. The main image is scaled to 8 x 8 and goes up as
    // RGBA32, while the padded one can keep the DXT1 blocks.
    Texture2D* texture = MakeTexture(6, 6, kTexFormatDXT1);
    texture->UploadTexture(false);
    const std::vector<TextureCallsDevice::Upload> main = UploadsOf(texture->GetTextureID());
    ASSERT_EQ(1u, main.size());
    EXPECT_EQ(8, main[0].width);
    EXPECT_EQ(kTexFormatRGBA32, main[0].format);
    const std::vector<TextureCallsDevice::Upload> padded = UploadsOf(texture->GetPaddedTextureID());
    ASSERT_EQ(1u, padded.size());
    EXPECT_EQ(kTexFormatDXT1, padded[0].format);
}

TEST_F(Texture2DDeviceTest, ApplyingAsNoLongerReadableKeepsTheDeviceImageThroughUnforcedReleases)
{
    caps().npotSupport = kNPOTFull;
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32);
    texture->Apply(false, true);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    EXPECT_FALSE(texture->IsReadable());
    // Cleared so that only deletions made by the releases below are seen.
    recorder->deleted.clear();
    // The pixels in memory are gone, so the device holds the one copy left and an unforced release
    // keeps it. Only the forced release gives it up.
    texture->ReleaseDeviceTexture(false);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_TRUE(recorder->deleted.empty());
    texture->ReleaseDeviceTexture(true);
    EXPECT_FALSE(texture->IsUploaded());
}

TEST_F(Texture2DDeviceTest, WithoutADeviceTheImageStaysInMemoryUntilADeviceRecreatesIt)
{
    caps().npotSupport = kNPOTFull;
    // As a texture loaded from a file: not readable, so its pixels go once they are on a device.
    Texture2D* texture = MakeTexture(4, 4, kTexFormatRGBA32);
    texture->SetIsReadable(false);
    SetGfxDevice(nullptr);
    // There is nowhere to upload to, so the pixels must stay although the texture is not readable;
    // dropping them here would lose the image.
    texture->Apply(false, false);
    EXPECT_FALSE(texture->IsUploaded());
    EXPECT_NE(nullptr, texture->GetRawImageData());
    SetGfxDevice(device.get());
    // Setting a device does not upload by itself. RecreateDeviceTexture does, and after that the
    // pixels are dropped.
    EXPECT_TRUE(UploadsOf(texture->GetTextureID()).empty());
    texture->RecreateDeviceTexture();
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(1u, UploadsOf(texture->GetTextureID()).size());
    EXPECT_EQ(nullptr, texture->GetRawImageData());
}

TEST_F(Texture2DDeviceTest, ApplyRebuildsTheMipChainOfUncompressedTexturesOnly)
{
    caps().npotSupport = kNPOTFull;
    Texture2D* texture = MakeTexture(2, 2, kTexFormatRGBA32, Texture2D::kMipmapMask);
    // Fills just the 2 x 2 level, 4 pixels of 4 bytes. The 1 x 1 level starts at byte 16, and its
    // 0x20 comes from the rebuild, as the average of four equal values.
    std::memset(texture->GetRawImageData(), 0x20, 16);
    texture->Apply(true, false);
    const uint8_t* smallest = texture->GetRawImageData() + 16;
    EXPECT_EQ(0x20, smallest[0]);
    EXPECT_EQ(0x20, smallest[3]);

    Texture2D* compressed = MakeTexture(4, 4, kTexFormatDXT1, Texture2D::kMipmapMask);
    LogCapture log;
    compressed->Apply(true, false);
    // Apply skips the rebuild for a compressed texture without logging this message, and still
    // uploads it.
    EXPECT_EQ(0, log.Count("Rebuilding mipmaps of compressed textures is not supported"));
    EXPECT_TRUE(compressed->IsUploaded());
}

TEST_F(Texture2DDeviceTest, AllocatingOntoANativeTextureKeepsNoPixels)
{
    Texture2D* texture = Make<Texture2D>();
    // The last argument is the ID of an existing device texture, which the texture adopts instead
    // of allocating memory for pixels.
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1, 77));
    EXPECT_EQ(nullptr, texture->GetRawImageData());
    EXPECT_EQ(77u, texture->GetNativeTextureID());
}

// Textures of 300 KiB (256 x 300 RGBA32) queued as the loading thread does.
class UploadQueueTest : public Texture2DDeviceTest
{
protected:
    Texture2D* QueuedTexture()
    {
        Texture2D* texture = MakeTexture(256, 300, kTexFormatRGBA32);
        Texture2D::QueueForUpload(texture);
        return texture;
    }

    // Uploads the queue while another thread queues the late texture during the first upload;
    // whether that thread got through within the wait.
    bool LateTextureQueuedDuringUpload(Texture2D* late, std::chrono::milliseconds wait)
    {
        bool queuedInTime = false;
        std::future<void> queueing;
        // Called for every upload, but the check on the future lets only the first call start the
        // thread. The wait happens inside the upload: if the queue is locked at that moment,
        // QueueForUpload cannot finish and the wait times out, giving false.
        recorder->onUpload = [&] {
            if (queueing.valid())
                return;
            queueing = std::async(std::launch::async, [late] { Texture2D::QueueForUpload(late); });
            queuedInTime = queueing.wait_for(wait) == std::future_status::ready;
        };
        Texture2D::UploadQueuedTextures();
        // The callback refers to locals of this method and must not outlive it.
        recorder->onUpload = nullptr;
        // A thread that was held up gets through once the queue is free again. Waiting here
        // ensures that the late texture is queued before the method returns.
        if (queueing.valid())
            queueing.wait();
        return queuedInTime;
    }
};

TEST_F(UploadQueueTest, ALargeBatchKeepsTheQueueLockedUntilItIsUploaded)
{
    // Two textures make 600 KiB, which is uploaded with the queue locked; the single one of 300
    // KiB in ASmallBatchReleasesTheQueueBeforeUploading is not.
    const Texture2D* first = QueuedTexture();
    const Texture2D* second = QueuedTexture();
    Texture2D* late = MakeTexture(4, 4, kTexFormatRGBA32);
    // The other thread is expected to be stuck, so the whole 100 ms pass. The late texture misses
    // this batch and needs the second upload call.
    EXPECT_FALSE(LateTextureQueuedDuringUpload(late, std::chrono::milliseconds(100)));
    EXPECT_TRUE(first->IsUploaded());
    EXPECT_TRUE(second->IsUploaded());
    EXPECT_FALSE(late->IsUploaded());
    Texture2D::UploadQueuedTextures();
    EXPECT_TRUE(late->IsUploaded());
}

TEST_F(UploadQueueTest, ThePreloadStepUploadsWhatTheLoadingThreadQueued)
{
    PreloadManager preloading;
    Texture2D* const queued = MakeTexture(4, 4, kTexFormatRGBA32);
    // The wait makes sure queueing has finished, so the check that follows shows that queueing
    // alone uploads nothing.
    std::async(std::launch::async, [queued] { Texture2D::QueueForUpload(queued); }).wait();
    EXPECT_FALSE(queued->IsUploaded());
    preloading.UpdatePreloadingSingleStep(false);
    EXPECT_TRUE(queued->IsUploaded());
}

TEST_F(UploadQueueTest, ASmallBatchReleasesTheQueueBeforeUploading)
{
    const Texture2D* alone = QueuedTexture();
    Texture2D* late = MakeTexture(4, 4, kTexFormatRGBA32);
    // Ten seconds is only an upper bound for a slow machine; the wait ends as soon as the texture
    // is queued.
    EXPECT_TRUE(LateTextureQueuedDuringUpload(late, std::chrono::seconds(10)));
    EXPECT_TRUE(alone->IsUploaded());
    EXPECT_FALSE(late->IsUploaded());
    Texture2D::UploadQueuedTextures();
    EXPECT_TRUE(late->IsUploaded());
}

TEST_F(UploadQueueTest, ADestroyedTextureLeavesTheQueue)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1));
    Texture2D* destroyed = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject,
                                                                    kCreateObjectDefault));
    destroyed->Reset();
    ASSERT_TRUE(destroyed->AllocateImage(4, 4, kTexFormatRGBA32, 0, 1));
    // Queued ahead of the living texture, so an entry left behind by the deletion would be reached
    // first.
    Texture2D::QueueForUpload(destroyed);
    Texture2D::QueueForUpload(texture);
    DestroyAndDeleteObject(destroyed);
    Texture2D::UploadQueuedTextures();
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(1u, recorder->uploads.size());
}
} // namespace
