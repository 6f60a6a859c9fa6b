#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Image/MipmapGeneration.h"
#include "Runtime/Graphics/Texture/CompressedLevelDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
const int kMaxTextureSide = 10000;

// Pixel memory with one spare pixel of the format, 32-byte aligned.
uint8_t* AllocatePixels(MemLabelId label, size_t size, TextureFormat format)
{
    return static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(label, size + TextureFormatBytesPerPixel(format), 32));
}

int FloorLog2(int value)
{
    int log = 0;
    while (value > 1)
    {
        value >>= 1;
        ++log;
    }
    return log;
}
}

Texture2D::Texture2D(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode), m_PaddedTexID(NewTextureID())
{
}

Texture2D::~Texture2D()
{
    RemoveFromUploadQueue(this);
    DeleteDeviceImages();
    if (m_PaddedTexID.m_ID != 0)
    {
        TextureByIDTable::Erase(m_PaddedTexID);
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->FreeTextureID(m_PaddedTexID);
        m_PaddedTexID = TextureID();
    }
    FreeImageData();
}

template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize");
    transfer.Transfer(m_TextureFormat, "m_TextureFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed");
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount");
    transfer.Transfer(m_TextureDimension, "m_TextureDimension");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    // A texture that keeps no pixels (refused, dropped after upload, or cut short) writes an
    // empty block rather than a size its memory does not hold.
    int32_t size = m_ImageData != nullptr ? static_cast<int32_t>(static_cast<int64_t>(m_CompleteImageSize) * m_ImageCount) : 0;
    transfer.TransferTypelessDataSize(size, "image data");
    if constexpr (TransferFunction::IsReading())
    {
        ReleaseDeviceTexture(true);
        FreeImageData();
        if (size > 0 && !StoredSizesAgree(size))
        {
            ErrorStringWithID(FormatString("Texture '%s'%s has image data of %d bytes that does not match its %dx%d "
                                           "format %d images; the texture is left without pixels",
                                           GetName(), transfer.InFileBeingRead().c_str(), size, m_Width, m_Height, m_TextureFormat)
                                  .c_str(),
                              GetInstanceID());
            m_CompleteImageSize = 0;
            m_ImageCount = 0;
            m_Width = m_Height = 0;
        }
        else if (size > 0)
        {
            m_ImageDataSize = static_cast<size_t>(size);
            m_ImageData = AllocatePixels(PixelLabel(), m_ImageDataSize, GetTextureFormat());
        }
    }
    transfer.TransferTypelessDataBytes(size, m_ImageData);
    if constexpr (TransferFunction::IsReading())
        UpdateDeviceSize();
}

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

bool Texture2D::StoredSizesAgree(int32_t dataSize) const
{
    if (m_Width <= 0 || m_Height <= 0 || m_Width > kMaxTextureSide || m_Height > kMaxTextureSide ||
        m_ImageCount <= 0 || !TextureFormatIsValid(GetTextureFormat()))
        return false;
    const int64_t imageSize = m_MipMap ? CalculateFullMipChainSize(m_Width, m_Height, GetTextureFormat())
                                       : CalculateImageSize(m_Width, m_Height, GetTextureFormat());
    return imageSize == m_CompleteImageSize && imageSize * m_ImageCount == dataSize;
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

void Texture2D::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if ((awakeMode == kDefaultAwakeFromLoad || awakeMode == kInstantiateOrCreateFromCodeAwakeFromLoad) &&
        m_ImageData == nullptr)
        return;
    if ((awakeMode & kDidLoadThreaded) && m_IsUploaded)
        return;
    UploadTexture(false);
}

bool Texture2D::AllocateImage(int width, int height, TextureFormat format, int flags, int imageCount,
                              intptr_t nativeTexture)
{
    if (width < 0 || height < 0 || width > kMaxTextureSide || height > kMaxTextureSide)
    {
        ErrorStringWithID("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!TextureFormatIsValid(format))
    {
        ErrorStringWithID("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (width == 0 || height == 0 || imageCount <= 0)
        return false;
    const bool mipMaps = (flags & kMipmapMask) != 0;
    const int64_t imageSize = mipMaps ? CalculateFullMipChainSize(width, height, format)
                                      : CalculateImageSize(width, height, format);
    const int64_t total = imageSize * imageCount;
    if (total > std::numeric_limits<int32_t>::max() - TextureFormatBytesPerPixel(format))
        return false;

    if ((flags & kKeepDeviceImages) == 0)
        DeleteDeviceImages();
    FreeImageData();
    if (nativeTexture != 0)
        GetGfxDevice().RegisterNativeTexture(m_TexID, nativeTexture);
    else
    {
        m_ImageDataSize = static_cast<size_t>(total);
        m_ImageData = AllocatePixels(PixelLabel(), m_ImageDataSize, format);
        std::memset(m_ImageData, 0xCD, m_ImageDataSize + TextureFormatBytesPerPixel(format));
    }
    m_TextureDimension = kTexDim2D;
    m_TextureFormat = format;
    m_CompleteImageSize = static_cast<int>(imageSize);
    m_Width = width;
    m_Height = height;
    m_MipMap = mipMaps;
    m_InitFlags = static_cast<uint32_t>(flags);
    m_ImageCount = imageCount;
    UpdateDeviceSize();
    return true;
}

void Texture2D::RebuildMipMaps()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (!IsImageRefFormat(GetTextureFormat()))
    {
        ErrorStringWithID("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    for (int image = 0; image < m_ImageCount; ++image)
    {
        if (ImageData(image) != nullptr)
            GenerateMipmaps(ImageData(image), m_Width, m_Height, 1, GetTextureFormat());
    }
}

void Texture2D::UpdateImageAndMipmaps()
{
    RebuildMipMaps();
    UploadTexture(false);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (updateMipmaps && !TextureFormatIsCompressed(GetTextureFormat()))
        UpdateImageAndMipmaps();
    else
        UpdateImage();
}

void Texture2D::ReleaseDeviceTexture(bool force)
{
    if (m_IsUnreloadable && !force)
        return;
    DeleteDeviceImages();
}

void Texture2D::DeleteDeviceImages()
{
    if (GfxDevice* device = GetUncheckedGfxDevice())
    {
        device->DeleteTexture(m_TexID);
        device->DeleteTexture(m_PaddedTexID);
    }
    m_IsUploaded = false;
    m_PaddedCopyUploaded = false;
}

void Texture2D::RecreateDeviceTexture()
{
    if (m_IsUnreloadable)
        return;
    if (m_ImageData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    PersistentManager* const manager = GetPersistentManager();
    const GLTextureSettings settings = m_TextureSettings;
    if (manager != nullptr && manager->ReloadFromDisk(this))
    {
        m_TextureSettings = settings;
        ApplySettings();
    }
}

void Texture2D::ApplySettings()
{
    ApplySettingsTo(m_TexID);
    if (m_PaddedCopyUploaded)
        ApplySettingsTo(m_PaddedTexID);
    NotifyMipBiasChanged();
}

int Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipCount(m_Width, m_Height, 1) : 1;
}

int Texture2D::GetMipCount() const
{
    return m_MipMap ? CalculateMipCount(m_DeviceWidth, m_DeviceHeight, 1) : 1;
}

bool Texture2D::GetWriteImageRef(ImageRef& image, int imageIndex, int mipLevel)
{
    if (!IsImageRefFormat(GetTextureFormat()) || mipLevel < 0 || mipLevel >= CountMipmaps())
        return false;
    uint8_t* const data = ImageData(imageIndex);
    const int width = CalculateMipLevelSide(m_Width, mipLevel);
    const int height = CalculateMipLevelSide(m_Height, mipLevel);
    const TextureFormat format = GetTextureFormat();
    const size_t offset = static_cast<size_t>(CalculateMipChainSize(m_Width, m_Height, format, mipLevel));
    if (data == nullptr || data + offset + CalculateImageSize(width, height, format) > m_ImageData + m_ImageDataSize)
        return false;
    image = ImageRef(format, width, height, GetRowBytesFromWidthAndFormat(width, format), data + offset);
    return true;
}

bool Texture2D::CopyToImage(const ImageRef& destination, int imageIndex) const
{
    const uint8_t* const data = ImageData(imageIndex);
    if (data == nullptr)
    {
        ErrorStringWithID("Texture is not accessible.", GetInstanceID());
        return false;
    }
    const int levelsSmaller = std::max(FloorLog2(m_Width) - FloorLog2(destination.GetWidth()),
                                       FloorLog2(m_Height) - FloorLog2(destination.GetHeight()));
    const int level = std::clamp(levelsSmaller, 0, CountMipmaps() - 1);
    const int width = CalculateMipLevelSide(m_Width, level);
    const int height = CalculateMipLevelSide(m_Height, level);
    const uint8_t* const source = data + CalculateMipChainSize(m_Width, m_Height, GetTextureFormat(), level);
    const size_t sourceSize = static_cast<size_t>(CalculateImageSize(width, height, GetTextureFormat()));
    if (source + sourceSize > m_ImageData + m_ImageDataSize)
        return false;
    if (IsImageRefFormat(GetTextureFormat()))
    {
        BlitImage(destination,
                  ImageRef(GetTextureFormat(), width, height, GetRowBytesFromWidthAndFormat(width, GetTextureFormat()),
                           const_cast<uint8_t*>(source)),
                  2);
        return true;
    }
    dynamic_array<uint8_t> decoded(static_cast<size_t>(width) * height * 4, kMemTempAlloc);
    if (!DecodeCompressedLevel(GetTextureFormat(), width, height, source, sourceSize, decoded.data()))
        return false;
    BlitImage(destination, ImageRef(kTexFormatRGBA32, width, height, width * 4, decoded.data()), 2);
    return true;
}

uint8_t* Texture2D::ImageData(int imageIndex) const
{
    if (m_ImageData == nullptr || imageIndex < 0 || imageIndex >= m_ImageCount)
        return nullptr;
    const size_t offset = static_cast<size_t>(imageIndex) * static_cast<size_t>(std::max(m_CompleteImageSize, 0));
    return offset < m_ImageDataSize ? m_ImageData + offset : nullptr;
}

MemLabelId Texture2D::PixelLabel() const
{
    return GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

void Texture2D::FreeImageData()
{
    TAMSO_FREE(PixelLabel(), m_ImageData);
    m_ImageData = nullptr;
    m_ImageDataSize = 0;
}

Texture2D* CreateTexture2DObject(AwakeFromLoadMode awakeMode, MemLabelId label)
{
    Texture2D* const texture = TAMSO_NEW_ALIGNED(Texture2D, label, 16)(label, kCreateObjectDefault);
    texture->AssignNewInstanceID();
    texture->Reset();
    texture->AwakeAfterLoad(awakeMode);
    return texture;
}

Texture2D* CastToTexture2D(Object* object)
{
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Texture2D::kClassID))
        return nullptr;
    return static_cast<Texture2D*>(object);
}
