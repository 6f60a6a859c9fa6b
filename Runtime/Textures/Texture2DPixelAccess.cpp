// Script access to the CPU copy of a 2D texture: single pixels, rectangles, 32-bit levels,
// frame-buffer read-back, PNG encoding and resizing. Changes reach the device at the next Apply.
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Texture/ImagePixels.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/Graphics/Texture/CompressedLevelDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/RenderTextureServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const ColorRGBAf kFailureColor(1.0f, 1.0f, 1.0f, 1.0f);
const char* const kUnsupportedSetFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

ColorRGBAf ToFloat(const ColorRGBA32& color)
{
    const float scale = 1.0f / 255.0f;
    return ColorRGBAf(color.r * scale, color.g * scale, color.b * scale, color.a * scale);
}

int RoundUp(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}
}

namespace
{
bool s_ScreenReadAllowed = true;
}

bool IsScreenReadAllowed()
{
    return s_ScreenReadAllowed;
}

void SetScreenReadAllowed(bool allowed)
{
    s_ScreenReadAllowed = allowed;
}

bool Texture2D::CheckReadable() const
{
    if (m_ImageData != nullptr)
        return true;
    if (m_IsReadable)
        ErrorStringWithID(FormatString("Texture '%s' has no data", GetName()).c_str(), GetInstanceID());
    else
        ErrorStringWithID(FormatString("Texture '%s' is not readable, the texture memory can not be accessed from "
                                       "scripts. You can make the texture readable in the Texture Import Settings.",
                                       GetName())
                              .c_str(),
                          GetInstanceID());
    return false;
}

bool Texture2D::CheckImageIndex(const char* caller, int image) const
{
    if (image >= 0 && image < m_ImageCount)
        return true;
    ErrorStringWithID(
        FormatString("%s called on an undefined image (valid values are 0 - %d", caller, m_ImageCount - 1).c_str(),
        GetInstanceID());
    return false;
}

uint8_t* Texture2D::CheckedLevelData(int image, int mipLevel) const
{
    if (!CheckReadable())
        return nullptr;
    if (mipLevel < 0 || mipLevel >= GetMipCount() || mipLevel >= CountMipmaps())
    {
        ErrorStringWithID("Invalid mip level", GetInstanceID());
        return nullptr;
    }
    uint8_t* const data = ImageData(image);
    return data != nullptr ? data + CalculateMipChainSize(m_Width, m_Height, GetTextureFormat(), mipLevel) : nullptr;
}

ColorRGBAf Texture2D::GetPixel(int image, int x, int y)
{
    if (!CheckReadable() || !CheckImageIndex("GetPixel", image))
        return kFailureColor;
    const bool clamp = m_TextureSettings.m_WrapMode == kTexWrapClamp;
    return ToFloat(GetPixel32FromImage(ImageData(image), m_Width, m_Height, GetTextureFormat(), clamp, x, y));
}

ColorRGBAf Texture2D::GetPixelBilinear(int image, float u, float v)
{
    if (!CheckReadable() || !CheckImageIndex("GetPixelBilinear", image))
        return kFailureColor;
    const bool clamp = m_TextureSettings.m_WrapMode == kTexWrapClamp;
    return GetPixelBilinearFromImage(ImageData(image), m_Width, m_Height, GetTextureFormat(), clamp, u, v);
}

void Texture2D::SetPixel(int image, int x, int y, const ColorRGBAf& color)
{
    if (!CheckReadable() || !CheckImageIndex("SetPixel", image))
        return;
    if (TextureFormatIsCompressed(GetTextureFormat()))
    {
        ErrorStringWithID(kUnsupportedSetFormat, GetInstanceID());
        return;
    }
    ImageRef level;
    if (GetWriteImageRef(level, image, 0))
        SetPixelInImage(level, x, y, m_TextureSettings.m_WrapMode == kTexWrapClamp, color);
}

bool Texture2D::GetPixels(const TexturePixelBlock& block, ColorRGBAf* colors)
{
    if (block.width == 0 || block.height == 0)
        return true;
    const uint8_t* const level = CheckedLevelData(block.image, block.mipLevel);
    if (level == nullptr)
        return false;
    return GetPixelsFromImage(level, CalculateMipLevelSide(m_Width, block.mipLevel),
                              CalculateMipLevelSide(m_Height, block.mipLevel), GetTextureFormat(), block.x, block.y,
                              block.width, block.height, colors);
}

bool Texture2D::ReadBlockFitsLevel(const TexturePixelBlock& block) const
{
    if (block.width == 0 || block.height == 0)
        return true;
    const int level = block.mipLevel >= 0 && block.mipLevel < CountMipmaps() ? block.mipLevel : 0;
    return CheckReadBlockInImage(CalculateMipLevelSide(m_Width, level), CalculateMipLevelSide(m_Height, level), block.x,
                                 block.y, block.width, block.height);
}

bool Texture2D::SetPixels(const TexturePixelBlock& block, int colorCount, const ColorRGBAf* colors)
{
    if (block.width == 0 || block.height == 0)
        return true;
    uint8_t* const level = CheckedLevelData(block.image, block.mipLevel);
    if (level == nullptr)
        return false;
    return SetPixelsInImage(level, CalculateMipLevelSide(m_Width, block.mipLevel),
                            CalculateMipLevelSide(m_Height, block.mipLevel), GetTextureFormat(), block.x, block.y,
                            block.width, block.height, colorCount, colors);
}

bool Texture2D::GetPixels32(int mipLevel, ColorRGBA32* colors)
{
    if (!CheckReadable() || mipLevel < 0 || mipLevel >= CountMipmaps())
        return false;
    const int width = CalculateMipLevelSide(m_Width, mipLevel);
    const int height = CalculateMipLevelSide(m_Height, mipLevel);
    const ImageRef destination(kTexFormatRGBA32, width, height, width * 4, colors);
    const uint8_t* const source = m_ImageData + CalculateMipChainSize(m_Width, m_Height, GetTextureFormat(), mipLevel);
    if (IsImageRefFormat(GetTextureFormat()))
    {
        BlitImage(destination,
                  ImageRef(GetTextureFormat(), width, height, GetRowBytesFromWidthAndFormat(width, GetTextureFormat()),
                           const_cast<uint8_t*>(source)),
                  0);
        return true;
    }
    // Compressed levels decode at no less than the format's smallest edge, into a buffer
    // rounded up to it when the level is smaller or not a multiple of it.
    const int minEdge = TextureFormatMinEdge(GetTextureFormat());
    const int decodeWidth = RoundUp(std::max(width, minEdge), minEdge);
    const int decodeHeight = RoundUp(std::max(height, minEdge), minEdge);
    const size_t sourceSize = static_cast<size_t>(CalculateImageSize(width, height, GetTextureFormat()));
    if (source + sourceSize > m_ImageData + m_ImageDataSize)
        return false;
    if (decodeWidth == width && decodeHeight == height)
        return DecodeCompressedLevel(GetTextureFormat(), width, height, source, sourceSize,
                                     reinterpret_cast<uint8_t*>(colors));
    dynamic_array<uint8_t> decoded(static_cast<size_t>(decodeWidth) * decodeHeight * 4, kMemTempAlloc);
    if (!DecodeCompressedLevel(GetTextureFormat(), decodeWidth, decodeHeight, source, sourceSize, decoded.data()))
        return false;
    for (int row = 0; row < height; ++row)
        std::memcpy(colors + static_cast<size_t>(row) * width, decoded.data() + static_cast<size_t>(row) * decodeWidth * 4,
                    static_cast<size_t>(width) * 4);
    return true;
}

void Texture2D::SetPixels32(int mipLevel, const ColorRGBA32* colors, int colorCount)
{
    ImageRef level;
    if (!CheckReadable() || !GetWriteImageRef(level, 0, mipLevel))
        return;
    if (colorCount != level.GetWidth() * level.GetHeight())
        return;
    BlitImage(level,
              ImageRef(kTexFormatRGBA32, level.GetWidth(), level.GetHeight(), level.GetWidth() * 4,
                       const_cast<ColorRGBA32*>(colors)),
              0);
}

void Texture2D::ReadPixelsFromScript(const ReadbackDesc& region, bool rebuildMipMaps)
{
    TextureReadPixelsDesc desc;
    desc.region = region;
    desc.flipRows = GetGfxDevice().GetSurfaceHint() != 0;
    desc.rebuildMipMaps = rebuildMipMaps;
    ReadPixels(desc);
}

void Texture2D::ReadPixels(const TextureReadPixelsDesc& desc)
{
    const int image = desc.image;
    ReadbackDesc region = desc.region;
    if (region.destX < 0 || region.destY < 0 || region.destX >= m_Width || region.destY >= m_Height)
    {
        ErrorStringWithID("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (region.width < 0 || region.height < 0)
    {
        ErrorStringWithID(region.width < 0 ? "Negative read pixels rectangle width"
                                           : "Negative read pixels rectangle height",
                          GetInstanceID());
        return;
    }
    GfxDevice& device = GetGfxDevice();
    if (!device.IsInsideFrame() && device.GetActiveRenderTexture() == nullptr)
        ErrorStringWithID("ReadPixels was called to read pixels from system frame buffer, while not inside drawing "
                          "frame.",
                          GetInstanceID());
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorStringWithID(FormatString("ReadPixels called on undefined image %d (valid values are 0 - %d", image,
                                       m_ImageCount - 1)
                              .c_str(),
                          GetInstanceID());
        return;
    }
    if (m_TextureFormat != kTexFormatRGB24 && m_TextureFormat != kTexFormatARGB32)
    {
        ErrorStringWithID("Unsupported image format - the texture needs to be ARGB32 or RGB24", GetInstanceID());
        return;
    }
    ImageRef level;
    if (!GetWriteImageRef(level, image, 0))
    {
        ErrorStringWithID("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // The back buffer is read in window coordinates.
    Rectf window;
    IRenderTextureCameras* const cameras = Seams::Get<IRenderTextureCameras>();
    if (device.GetActiveRenderTexture() == nullptr && cameras != nullptr && cameras->GetWindowRect(window))
    {
        region.x += static_cast<int>(window.x);
        region.y += static_cast<int>(window.y);
    }
    if (region.x < 0)
    {
        region.width += region.x;
        region.x = 0;
    }
    if (region.y < 0)
    {
        region.height += region.y;
        region.y = 0;
    }
    region.width = std::min(region.width, m_Width - region.destX);
    region.height = std::min(region.height, m_Height - region.destY);
    if (region.width <= 0 || region.height <= 0)
        return;
    device.ReadbackImage(level, region);
    if (desc.flipRows)
    {
        ImageRef written;
        ClipImageRef(written, level, region.destX, region.destY, region.width, region.height);
        FlipImageY(written);
    }
    if (desc.rebuildMipMaps && m_MipMap)
        RebuildMipMaps();
}

bool Texture2D::EncodeToPNG(dynamic_array<uint8_t>& output)
{
    if (TextureFormatIsCompressed(GetTextureFormat()))
    {
        ErrorStringWithID(kUnsupportedSetFormat, GetInstanceID());
        return false;
    }
    ImageRef image;
    if (!GetWriteImageRef(image, 0, 0))
    {
        ErrorStringWithID("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    if (!EncodeImageToPNG(image, output))
    {
        ErrorStringWithID("Failed to encode to PNG", GetInstanceID());
        return false;
    }
    return true;
}

bool Texture2D::Resize(int width, int height, TextureFormat format, bool mipMaps)
{
    if (!m_IsReadable)
    {
        ErrorStringWithID("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (TextureFormatIsCompressed(format))
    {
        ErrorStringWithID("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return AllocateImage(width, height, format, mipMaps ? kMipmapMask : 0, 1);
}

void Texture2D::Compress(bool /*highQuality*/)
{
    if (!m_IsReadable)
        ErrorStringWithID(FormatString("Texture '%s' is not readable, Compress will not work. You can make the "
                                       "texture readable in the Texture Import Settings.",
                                       GetName())
                              .c_str(),
                          GetInstanceID());
}
