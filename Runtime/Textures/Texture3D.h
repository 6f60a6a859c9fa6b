#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Textures/Texture.h"

// A volume texture: width x height x depth pixels of one uncompressed format, optionally with a
// mip chain, kept in memory and uploaded to devices that have 3D textures. On a device without
// them it is never uploaded, but its pixels stay readable and writable. Main thread only.
class Texture3D : public Texture
{
    TAMSO_OBJECT_CLASS(Texture3D, Texture)
    DECLARE_OBJECT_SERIALIZE()

public:
    Texture3D(MemLabelId label, ObjectCreationMode mode);
    ~Texture3D() override;

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    int GetRuntimeMemorySize() const override { return static_cast<int>(m_DataSize); }

    int GetDimension() const override { return kTexDim3D; }
    // The first slice of level 0, scaled into the destination.
    bool CopyToImage(const ImageRef& destination, int imageIndex) const override;
    int GetPixelWidth() const override { return m_Width; }
    int GetPixelHeight() const override { return m_Height; }
    bool UsesMipMaps() const override { return m_MipMap; }
    int GetMipCount() const override;
    void ReleaseDeviceTexture(bool force) override;
    void RecreateDeviceTexture() override { Upload(true); }

    // Sizes that are powers of two (0 passes) up to 1024 and a format of 1..9; anything else is
    // refused with the reason logged and changes nothing. The new pixels are the byte 0xCD.
    bool Init(int width, int height, int depth, TextureFormat format, bool mipMaps);
    // Rebuilds the mip chain when asked, then uploads.
    void Apply(bool updateMipMaps);
    void RebuildMipMaps();
    // A level as rows of width pixels, height x depth of them, slice after slice.
    bool GetPixels(ColorRGBAf* colors, int mipLevel) const;
    void SetPixels(int colorCount, const ColorRGBAf* colors, int mipLevel);
    // Nothing on a device without 3D textures.
    void Upload(bool forceNew);

    int GetDepth() const { return m_Depth; }
    TextureFormat GetFormat() const { return static_cast<TextureFormat>(m_Format); }
    uint32_t GetDataSize() const { return m_DataSize; }
    const uint8_t* GetImageData() const { return m_ImageData; }
    bool IsUploaded() const { return m_IsUploaded; }

private:
    // The bytes of level 0..levels-1 of the sizes and format.
    static uint64_t ChainSize(int width, int height, int depth, TextureFormat format, int levels);
    uint8_t* LevelData(int mipLevel) const;
    void FreeImageData();
    void DeleteDeviceImage();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    uint32_t m_Format = 5;
    uint32_t m_DataSize = 0;
    uint8_t* m_ImageData = nullptr;
    bool m_MipMap = false;
    bool m_IsUploaded = false;
};
