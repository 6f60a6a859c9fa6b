#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Textures/Texture.h"

class ImageRef;

// One or more images, each with its mip chain, in one texture format, kept on the CPU and put
// on the device. Images lie back to back, m_CompleteImageSize bytes apart; inside an image the
// levels follow each other, level m being max(1, width >> m) x max(1, height >> m) pixels.
class Texture2D : public Texture
{
    TAMSO_OBJECT_CLASS(Texture2D, Texture)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum InitFlags
    {
        kMipmapMask = 1,
        kKeepDeviceImages = 4  // the old pixel memory and device images stay
    };

    Texture2D(MemLabelId label, ObjectCreationMode mode);
    ~Texture2D() override;

    // Uploads, unless the mode is 0 or 4 without data or has bit 1 and the texture is on the device.
    void AwakeAfterLoad(int awakeMode) override;
    // Also resets the sampler settings.
    void Reset() override;

    int GetDimension() const override { return m_TextureDimension; }
    int GetPixelWidth() const override { return m_Width; }
    int GetPixelHeight() const override { return m_Height; }
    bool UsesMipMaps() const override { return m_MipMap; }

    // New pixel memory for the shape (filled with 0xCD). Above 10000 pixels a side logs "Texture
    // has out of range width / height", an unknown format "TextureFormat is invalid!"; an empty
    // size or a size that overflows fails silently. Failures change nothing.
    bool AllocateImage(int width, int height, int format, int flags, int imageCount);

    // Hands the images to the device; a non-readable texture then drops its pixel memory.
    virtual void UploadTexture(bool forceFullUpload);
    // Rebuilds the levels after the first of every image; compressed formats are refused.
    virtual void RebuildMipMaps();
    void UpdateImageData();
    void UpdateImageDataDontTouchMipmap() { UploadTexture(false); }
    // Deletes the device image unless the texture cannot be reloaded and force is false.
    void ReleaseDeviceTexture(bool force) override;
    // Uploads again from the CPU copy; nothing for a texture that cannot be reloaded.
    void RecreateDeviceTexture() override;

    // The full chain of the data size when mipmapped, else 1.
    int CountMipmaps() const;
    // One level of one image for writing; false for compressed formats and missing levels.
    bool GetWriteImageRef(ImageRef& image, int imageIndex, int mipLevel);
    // Fills the destination (a 32-bit format of any size) from the level that fits it best,
    // decoding compressed formats; "Texture is not accessible." without pixel memory.
    bool CopyToImage(const ImageRef& destination, int imageIndex) const;

    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetDeviceWidth() const { return m_DeviceWidth; }
    int GetDeviceHeight() const { return m_DeviceHeight; }
    uint8_t* GetRawImageData() { return m_ImageData; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsUploaded() const { return m_IsUploaded; }

protected:
    uint8_t* ImageData(int imageIndex) const;
    void FreeImageData();
    void UpdateDeviceSize();
    // Whether the stored byte count is the image size of the stored shape times the image count.
    bool StoredSizesAgree(int32_t dataSize) const;

    uint8_t* m_ImageData = nullptr;
    size_t m_ImageDataSize = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = 5;
    int m_CompleteImageSize = 0;
    int m_ImageCount = 0;
    int m_TextureDimension = 0;
    int m_DeviceWidth = 0;
    int m_DeviceHeight = 0;
    bool m_MipMap = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    bool m_IsUploaded = false;
};

// A texture made from code: constructed, given an instance ID, reset and awoken in the mode.
Texture2D* CreateTexture2DObject(int awakeMode, MemLabelId label);
