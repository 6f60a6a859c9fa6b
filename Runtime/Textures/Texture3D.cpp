/*
 * Keeps the pixels of a volume in one block of main memory, the levels of its mip chain one after
 * another, and mirrors them in a device texture. The block comes from Init or from reading a
 * serialized object, and ChainSize gives both its size and the place of a level inside it.
 * GetPixels and SetPixels work on the memory alone, so a change reaches the device with the next
 * Apply or Upload. A null m_ImageData means there are no pixels, and m_IsUploaded tells whether
 * there is a device image to delete.
 */
#include "Runtime/Textures/Texture3D.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/ImagePixels.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Image/MipmapGeneration.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kMaxSide = 1024;
constexpr uint32_t kLastFormat = 9;
// Pixels of one image are 32-byte aligned with one spare pixel.
constexpr size_t kPixelAlignment = 32;

bool IsPowerOfTwoOrZero(int value)
{
    // Negative sizes end here while zero is let through, so the code after this test in Init has
    // to cope with a side of 0.
    return value >= 0 && IsPowerOfTwo(value);
}

bool IsVolumeFormat(uint32_t format)
{
    // The range is tested on the plain number before it is cast to the enum. Compressed formats
    // are out because pixels are addressed by a whole number of bytes each.
    return format >= 1 && format <= kLastFormat && TextureFormatIsValid(static_cast<TextureFormat>(format)) &&
           !TextureFormatIsCompressed(static_cast<TextureFormat>(format));
}

int LevelSide(int side, int level)
{
    // A side halves on its own and stops at 1: below 8 x 2 x 1 come 4 x 1 x 1, 2 x 1 x 1 and 1 x 1
    // x 1. A side of 0 counts as 1 as well.
    return std::max(1, side >> level);
}
}

Texture3D::Texture3D(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode)
{
}

Texture3D::~Texture3D()
{
    FreeImageData();
    DeleteDeviceImage();
}

template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");

    // A texture without pixels is written with a size of 0. When reading, the size found in the
    // stream takes the place of this value.
    int32_t size = m_ImageData != nullptr ? static_cast<int32_t>(m_DataSize) : 0;
    transfer.TransferTypelessDataSize(size, "image data");
    if constexpr (TransferFunction::IsReading())
    {
        // The former pixels and device image go before the new data is judged, so a refused load
        // does not keep showing the old content.
        FreeImageData();
        DeleteDeviceImage();
        // These values come from the stream, so they are bounded before any size is computed from
        // them. Unlike in Init, a side of 0 is refused here.
        const bool sizesValid = m_Width > 0 && m_Height > 0 && m_Depth > 0 && m_Width <= kMaxSide &&
                                m_Height <= kMaxSide && m_Depth <= kMaxSide && IsVolumeFormat(m_Format);
        const uint64_t expected = sizesValid ? ChainSize(m_Width, m_Height, m_Depth, GetFormat(),
                                                         m_MipMap ? CalculateMipCount(m_Width, m_Height, m_Depth) : 1)
                                             : 0;
        // The byte count in the stream, the stored data size and the size worked out from the
        // shape must all agree. With mip maps, 2 x 2 x 2 pixels of 4 bytes need 32 + 4 = 36 bytes,
        // and any other number is refused.
        if (size < 0 || !sizesValid || expected != m_DataSize || static_cast<uint64_t>(size) != m_DataSize)
        {
            ErrorStringWithID(FormatString("Texture3D '%s'%s holds %d bytes of image data and a data size of %u that do "
                                           "not match its %dx%dx%d format %u volume; it is left without pixels",
                                           GetName(), transfer.InFileBeingRead().c_str(), size, m_DataSize, m_Width, m_Height,
                                           m_Depth, m_Format)
                                  .c_str(),
                              GetInstanceID());
            m_Width = m_Height = m_Depth = 0;
            m_DataSize = 0;
            // The bytes are read past.
            transfer.TransferTypelessDataBytes(size, nullptr);
            return;
        }
        m_ImageData = static_cast<uint8_t*>(
            TAMSO_MALLOC_ALIGNED(kMemTexture, m_DataSize + TextureFormatBytesPerPixel(GetFormat()),
                                 kPixelAlignment));
    }
    transfer.TransferTypelessDataBytes(size, m_ImageData);
    if constexpr (TransferFunction::IsReading())
    {
        // A side is at least 1 here, since the refused case has already returned, so neither
        // division meets a zero.
        m_TexelSizeX = 1.0f / static_cast<float>(m_Width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_Height);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Texture3D)

uint64_t Texture3D::ChainSize(int width, int height, int depth, TextureFormat format, int levels)
{
    // The sum is kept in 64 bits because 1024 x 1024 x 1024 pixels of 4 bytes already come to
    // 2^32.
    const uint64_t pixelBytes = static_cast<uint64_t>(TextureFormatBytesPerPixel(format));
    uint64_t total = 0;
    // For 4 x 4 x 2 pixels of 4 bytes and three levels this adds 128, 16 and 4, giving 148. With
    // zero levels the result is 0, which LevelData relies on for level 0.
    for (int level = 0; level < levels; ++level)
        total += pixelBytes * static_cast<uint64_t>(LevelSide(width, level)) *
                 static_cast<uint64_t>(LevelSide(height, level)) * static_cast<uint64_t>(LevelSide(depth, level));
    return total;
}

void Texture3D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

void Texture3D::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // A texture just made from code has no pixels until Init, so there is nothing to upload yet.
    // Upload also returns on null pixels, so the other modes may reach it without any.
    const bool createdWithoutData =
        (awakeMode == kDefaultAwakeFromLoad || awakeMode == kInstantiateOrCreateFromCodeAwakeFromLoad) &&
        m_ImageData == nullptr;
    if (!createdWithoutData)
        Upload(true);
}

int Texture3D::GetMipCount() const
{
    return m_MipMap ? CalculateMipCount(m_Width, m_Height, m_Depth) : 1;
}

bool Texture3D::CopyToImage(const ImageRef& destination, int) const
{
    if (m_ImageData == nullptr || !IsImageRefFormat(GetFormat()))
        return false;
    const TextureFormat format = GetFormat();
    // Slices are stored one after another from the start of level 0, so a flat image of width x
    // height laid over the block's start is exactly the first slice.
    BlitImage(destination,
              ImageRef(format, m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, format), m_ImageData), 2);
    return true;
}

void Texture3D::ReleaseDeviceTexture(bool)
{
    // The pixels in memory stay, which is what lets RecreateDeviceTexture upload them again.
    DeleteDeviceImage();
}

bool Texture3D::Init(int width, int height, int depth, TextureFormat format, bool mipMaps)
{
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height) || !IsPowerOfTwoOrZero(depth))
    {
        ErrorStringWithID("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format < 0 || !IsVolumeFormat(static_cast<uint32_t>(format)))
    {
        ErrorStringWithID("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || depth > kMaxSide)
    {
        ErrorStringWithID("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int levels = mipMaps ? CalculateMipCount(width, height, depth) : 1;
    const uint64_t dataSize = ChainSize(width, height, depth, format, levels);
    // The new block is obtained before anything is given up, so a failed allocation leaves the old
    // pixels, shape and device image in place.
    uint8_t* const data = static_cast<uint8_t*>(
        TAMSO_MALLOC_ALIGNED(kMemTexture, static_cast<size_t>(dataSize) + TextureFormatBytesPerPixel(format), kPixelAlignment));
    if (data == nullptr)
        return false;
    std::memset(data, 0xCD, static_cast<size_t>(dataSize) + TextureFormatBytesPerPixel(format));
    FreeImageData();
    // The device image has the old shape. Deleting it clears m_IsUploaded, so the next Upload asks
    // for a new one; Init itself does not upload.
    DeleteDeviceImage();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = static_cast<uint32_t>(format);
    m_MipMap = mipMaps;
    m_DataSize = static_cast<uint32_t>(dataSize);
    m_ImageData = data;
    // A zero side is allowed here, so it gets a texel size of 1 instead of a division by zero.
    m_TexelSizeX = width > 0 ? 1.0f / static_cast<float>(width) : 1.0f;
    m_TexelSizeY = height > 0 ? 1.0f / static_cast<float>(height) : 1.0f;
    return true;
}

void Texture3D::Apply(bool updateMipMaps)
{
    if (updateMipMaps)
        RebuildMipMaps();
    Upload(false);
}

void Texture3D::RebuildMipMaps()
{
    if (!m_MipMap || m_ImageData == nullptr)
        return;
    if (TextureFormatIsCompressed(GetFormat()))
    {
        ErrorStringWithID("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // The lower levels are written in place behind level 0, in the room ChainSize reserved for
    // them.
    GenerateMipmaps(m_ImageData, m_Width, m_Height, m_Depth, GetFormat());
}

uint8_t* Texture3D::LevelData(int mipLevel) const
{
    // The levels before this one take up exactly the offset. The callers check the level and the
    // pixel pointer first, as neither is tested here.
    const uint64_t offset = ChainSize(m_Width, m_Height, m_Depth, GetFormat(), mipLevel);
    return m_ImageData + offset;
}

bool Texture3D::GetPixels(ColorRGBAf* colors, int mipLevel) const
{
    if (m_ImageData == nullptr)
    {
        ErrorStringWithID("Texture has no data", GetInstanceID());
        return false;
    }
    if (mipLevel < 0 || mipLevel >= GetMipCount())
    {
        ErrorStringWithID("Invalid mip level", GetInstanceID());
        return false;
    }
    // A null buffer only asks whether the level can be read, which the checks above have answered.
    if (colors == nullptr)
        return true;
    const int width = LevelSide(m_Width, mipLevel);
    // The slices are treated as one tall image. Level 1 of 8 x 8 x 4 is 4 pixels wide with 4 x 2 =
    // 8 rows, so the buffer must hold 32 colors.
    const int rows = LevelSide(m_Height, mipLevel) * LevelSide(m_Depth, mipLevel);
    return GetPixelsFromImage(LevelData(mipLevel), width, rows, GetFormat(), 0, 0, width, rows, colors);
}

void Texture3D::SetPixels(int colorCount, const ColorRGBAf* colors, int mipLevel)
{
    // An empty call is dropped before the checks, so it logs nothing even when the texture has no
    // pixels.
    if (colors == nullptr || colorCount == 0)
        return;
    if (m_ImageData == nullptr)
    {
        ErrorStringWithID("Texture has no data", GetInstanceID());
        return;
    }
    if (mipLevel < 0 || mipLevel >= GetMipCount())
    {
        ErrorStringWithID("Invalid mip level", GetInstanceID());
        return;
    }
    const int width = LevelSide(m_Width, mipLevel);
    const int rows = LevelSide(m_Height, mipLevel) * LevelSide(m_Depth, mipLevel);
    SetPixelsInImage(LevelData(mipLevel), width, rows, GetFormat(), 0, 0, width, rows, colorCount, colors);
}

void Texture3D::Upload(bool forceNew)
{
    if (!GetGraphicsCaps().has3DTexture || m_ImageData == nullptr)
        return;
    TextureUpload3DDesc upload;
    upload.texture = m_TexID;
    upload.data = m_ImageData;
    upload.dataSize = m_DataSize;
    upload.width = m_Width;
    upload.height = m_Height;
    upload.depth = m_Depth;
    upload.format = static_cast<TextureFormat>(m_Format);
    upload.mipCount = GetMipCount();
    // The flag is set when the caller forces it or when no device image exists yet, so Apply on an
    // already uploaded texture passes 0.
    upload.uploadFlags = forceNew || !m_IsUploaded ? 1u : 0u;
    GetGfxDevice().UploadTexture3D(upload);
    TextureByIDTable::Insert(m_TexID, this);
    ApplySettings();
    m_IsUploaded = true;
}

void Texture3D::FreeImageData()
{
    if (m_ImageData != nullptr)
        TAMSO_FREE(kMemTexture, m_ImageData);
    // The null pointer makes a second call harmless and is what the other methods test for.
    m_ImageData = nullptr;
}

void Texture3D::DeleteDeviceImage()
{
    if (!m_IsUploaded)
        return;
    // The device may already be gone, as when textures are destroyed late; the flag is cleared in
    // that case too.
    if (GfxDevice* const device = GetUncheckedGfxDevice())
        device->DeleteTexture(m_TexID);
    m_IsUploaded = false;
}
