#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TexturePixelDescs.h"
#include "Runtime/Utilities/dynamic_array.h"

class ImageRef;

// One or more images, each with its mip chain, in one texture format, kept on the CPU and put
// on the device. Images lie back to back, m_CompleteImageSize bytes apart; inside an image the
// levels follow each other, level m being max(1, width >> m) x max(1, height >> m) pixels.
// A device that cannot take the stored size gets a scaled copy of the device size on the
// texture ID and the stored pixels padded to that size on a second ID.
class Texture2D : public Texture
{
    TAMSO_OBJECT_CLASS(Texture2D, Texture)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum InitFlags
    {
        kMipmapMask = 1,
        kKeepDeviceImages = 4,  // the old pixel memory and device images stay
        kUploadHint = 8         // handed to the device with every upload
    };

    Texture2D(MemLabelId label, ObjectCreationMode mode);
    ~Texture2D() override;

    // Uploads, unless the mode is 0 or 4 without data or has bit 1 and the texture is on the device.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Also resets the sampler settings.
    void Reset() override;

    int GetDimension() const override { return m_TextureDimension; }
    int GetPixelWidth() const override { return m_Width; }
    int GetPixelHeight() const override { return m_Height; }
    int GetDeviceWidth() const override { return m_DeviceWidth; }
    int GetDeviceHeight() const override { return m_DeviceHeight; }
    bool UsesMipMaps() const override { return m_MipMap; }
    // The full chain of the device size when mipmapped, else 1.
    int GetMipCount() const override;
    TextureID GetPaddedTextureID() const override { return m_PaddedCopyUploaded ? m_PaddedTexID : m_TexID; }
    // Also to the padded copy when there is one.
    void ApplySettings() override;

    // New pixel memory for the shape (filled with 0xCD), or none when the device texture is a
    // GL name made elsewhere. Above 10000 pixels a side logs "Texture has out of range width /
    // height", an unknown format "TextureFormat is invalid!"; an empty size or a size that
    // overflows fails silently. Failures change nothing.
    virtual bool AllocateImage(int width, int height, TextureFormat format, int flags, int imageCount,
                               intptr_t nativeTexture = 0);
    // Hands the images to the device; a non-readable texture then drops its pixel memory.
    virtual void UploadTexture(bool forceFullUpload);
    virtual void UpdateImageAndMipmaps();
    virtual void UpdateImage() { UploadTexture(false); }
    // Rebuilds the levels after the first of every image; compressed formats are refused.
    virtual void RebuildMipMaps();
    // Puts the pixels on the device, rebuilding the mip chain of an uncompressed texture first
    // when asked; making it no longer readable drops the CPU copy and keeps the device image
    // through unforced releases.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // Deletes both device images unless the texture cannot be reloaded and force is false.
    void ReleaseDeviceTexture(bool force) override;
    // Uploads again from the CPU copy or, without one, reads the texture again from its file.
    void RecreateDeviceTexture() override;

    // Called on the loading thread after the texture was read; the main thread uploads the
    // queue in a batch, holding the queue lock throughout when the batch is large.
    static void QueueForUpload(Texture2D* texture);
    static void UploadQueuedTextures();

    // The full chain of the data size when mipmapped, else 1.
    int CountMipmaps() const;
    // One level of one image for writing; false for compressed formats and missing levels.
    bool GetWriteImageRef(ImageRef& image, int imageIndex, int mipLevel);
    // Fills the destination (any uncompressed format and size) from the level that fits it best,
    // decoding compressed formats; "Texture is not accessible." without pixel memory.
    bool CopyToImage(const ImageRef& destination, int imageIndex) const override;

    // ---- Pixel access (Texture2DPixelAccess.cpp): the CPU copy only, reaching the device at
    // the next Apply. Every call first checks that there are pixels. ----
    ColorRGBAf GetPixel(int image, int x, int y);
    ColorRGBAf GetPixelBilinear(int image, float u, float v);
    void SetPixel(int image, int x, int y, const ColorRGBAf& color);
    // The block's colours row by row, width per row.
    bool GetPixels(const TexturePixelBlock& block, ColorRGBAf* colors);
    // Whether GetPixels may be handed a block of this size: true for an empty block, else the
    // block must lie inside the level (level 0 for a level the texture lacks), logged when not.
    bool ReadBlockFitsLevel(const TexturePixelBlock& block) const;
    // Writes the block from colorCount colours given row by row; fewer than the block's pixels
    // are refused.
    bool SetPixels(const TexturePixelBlock& block, int colorCount, const ColorRGBAf* colors);
    bool GetPixels32(int mipLevel, ColorRGBA32* colors);
    void SetPixels32(int mipLevel, const ColorRGBA32* colors, int colorCount);
    // Reads a rectangle of the current target into mip 0 of the image at its destination.
    void ReadPixels(const TextureReadPixelsDesc& desc);
    // The scripts' form: image 0, rows flipped when the device's surface hint asks for it.
    void ReadPixelsFromScript(const ReadbackDesc& region, bool rebuildMipMaps);
    bool EncodeToPNG(dynamic_array<uint8_t>& output);
    // New empty images of the shape; earlier pixels are not kept.
    bool Resize(int width, int height, TextureFormat format, bool mipMaps);
    void Compress(bool highQuality);

    TextureFormat GetTextureFormat() const { return static_cast<TextureFormat>(m_TextureFormat); }
    int GetImageCount() const { return m_ImageCount; }
    uint8_t* GetRawImageData() { return m_ImageData; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    bool IsUploaded() const { return m_IsUploaded; }
    bool IsPowerOfTwo() const { return m_IsPowerOfTwo; }

protected:
    uint8_t* ImageData(int imageIndex) const;
    void FreeImageData();
    void DeleteDeviceImages();
    // Power-of-two flag, device size and texel size from the stored shape.
    void UpdateDeviceSize();
    // Whether the stored byte count is the image size of the stored shape times the image count.
    bool StoredSizesAgree(int32_t dataSize) const;
    // Logs the "has no data" or "is not readable" error without pixels.
    bool CheckReadable() const;
    // Logs "<caller> called on an undefined image" for an index outside the images.
    bool CheckImageIndex(const char* caller, int image) const;
    // The start of a level of an image after CheckReadable and the mip-level check ("Invalid mip
    // level"), or null.
    uint8_t* CheckedLevelData(int image, int mipLevel) const;

    uint8_t* m_ImageData = nullptr;
    size_t m_ImageDataSize = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    TextureID m_PaddedTexID;
    int m_ImageCount = 0;
    int m_TextureDimension = 0;
    int m_DeviceWidth = 0;
    int m_DeviceHeight = 0;
    uint32_t m_InitFlags = 0;
    bool m_MipMap = false;
    bool m_IsPowerOfTwo = true;
    bool m_IsUploaded = false;
    bool m_PaddedCopyUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;

private:
    // The texture-cache label when the texture was made under it, else the texture label.
    MemLabelId PixelLabel() const;
    static void RemoveFromUploadQueue(const Texture2D* texture);
    // One device image with its levels from the base level on, registered and given the settings.
    void UploadImages(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, TextureFormat format,
                      bool newTexture);
};

// Whether scripts may read the screen back into textures; cleared for the process once content
// downloaded without cross-domain permission has been used. On at start.
bool IsScreenReadAllowed();
void SetScreenReadAllowed(bool allowed);

// A texture made from code: constructed, given an instance ID, reset and awoken in the mode.
Texture2D* CreateTexture2DObject(AwakeFromLoadMode awakeMode, MemLabelId label);
// The object when its class derives from Texture2D (class 28), else null.
Texture2D* CastToTexture2D(Object* object);
