/*
 * Puts a recording device under the texture tests: each override notes its arguments in a public
 * vector and then passes the call to the GLES2 device, except a readback that is asked to number
 * its rows. The fixture swaps this device in for the one its base made and keeps a plain pointer
 * to it for the tests. The vectors grow until a test clears them, so a test that counts calls
 * clears them after its setup.
 */
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "TextureTestFixture.h"

// The GLES2 device on the recording GL, keeping what the texture classes hand it.
class TextureCallsDevice : public GfxDeviceGLES20
{
public:
    struct Params
    {
        int textureID, filter, wrap, aniso;
    };
    struct Upload
    {
        int textureID, width, height, format, mipCount, baseLevel;
        uint32_t flags;
    };
    void SetTextureParams(const TextureParamsDesc& desc) override
    {
        params.push_back({desc.texture.m_ID, desc.filter, desc.wrap, desc.anisoLevel});
        GfxDeviceGLES20::SetTextureParams(desc);
    }
    void UploadTexture2D(const TextureUpload2DDesc& desc) override
    {
        uploads.push_back({desc.texture.m_ID, desc.width, desc.height, desc.format, desc.mipCount, desc.baseMipLevel,
                           desc.uploadFlags});
        // Copies the bytes, so the record stays valid whatever the caller later does with its
        // buffer.
        uploadedData.emplace_back(desc.data, desc.data + desc.dataSize);
        // The hook runs after the upload is recorded and before the GL device sees it, so it can
        // look at the record or change state in the middle of an upload.
        if (onUpload)
            onUpload();
        GfxDeviceGLES20::UploadTexture2D(desc);
    }
    void DeleteTexture(TextureID texture) override
    {
        deleted.push_back(texture.m_ID);
        GfxDeviceGLES20::DeleteTexture(texture);
    }
    bool ReadbackImage(const ImageRef& image, const ReadbackDesc& desc) override
    {
        readbacks.push_back(desc);
        // With numberRows set, the GL device is not asked and the image gets made-up rows. Three
        // rows written at destY 2 put 1, 2 and 3 into image rows 2, 3 and 4. The offsets count 4
        // bytes a pixel, so the image must have that pixel size.
        if (!numberRows)
            return GfxDeviceGLES20::ReadbackImage(image, desc);
        // Each byte of a read row holds the row's number from 1, bottom up as the frame buffer has them.
        for (int row = 0; row < desc.height; ++row)
            std::memset(image.GetRowPtr(desc.destY + row) + desc.destX * 4, row + 1,
                        static_cast<size_t>(desc.width) * 4);
        return true;
    }
    int GetSurfaceHint() const override { return surfaceHint; }

    std::vector<Params> params;
    std::vector<Upload> uploads;
    std::vector<std::vector<uint8_t>> uploadedData;
    std::vector<int> deleted;
    std::vector<ReadbackDesc> readbacks;
    std::function<void()> onUpload;
    bool numberRows = false;
    int surfaceHint = 0;
};

// Texture objects on the recording device above.
class TextureCallsTest : public TextureObjectTest
{
protected:
    TextureCallsTest()
    {
        // The current device is unset before its object is destroyed, so the global never points
        // at a dead device.
        SetGfxDevice(nullptr);
        device.reset();
        {
            // Takes the messages logged while the device is built; the inner scope ends the
            // capture before a test starts its own.
            LogCapture quiet;
            OwnedPtr<TextureCallsDevice, kMemGfxDevice> owned = TAMSO_NEW_OWNED(TextureCallsDevice, kMemGfxDevice)();
            // The pointer is taken before release hands ownership to the fixture's device member.
            // The recorder owns nothing and is valid as long as that member keeps this device.
            recorder = owned.get();
            device.reset(owned.release());
        }
        SetGfxDevice(device.get());
    }

    TextureCallsDevice* recorder = nullptr;
};
