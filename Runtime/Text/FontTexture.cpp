#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"

// The dynamic font's glyph texture: its size, its reset and growth, and the packing of newly
// rendered glyphs into it.

namespace
{
constexpr int kLargestFontTexture = 4096;

int NextPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

// A zeroed or scratch block of bytes with the temporary label.
struct TexelBuffer
{
    explicit TexelBuffer(size_t size) : bytes(size, kMemTempAlloc) {}
    dynamic_array<uint8_t> bytes;
};

Texture2D* AsTexture2D(Texture* texture)
{
    if (texture == nullptr || !Object::IsDerivedFromClassID(texture->GetClassID(), ClassID(Texture2D)))
        return nullptr;
    return static_cast<Texture2D*>(texture);
}
}

int Font::GetMaxTextureSize()
{
    return std::min(GetGraphicsCaps().maxTextureSize, kLargestFontTexture);
}

void Font::UploadTexels(Texture2D& texture, const uint8_t* bytes, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0 || !IsGfxDeviceAvailable())
        return;
    // Never outside the texture as it really is, whatever size the packer assumed.
    if (x < 0 || y < 0 || x + width > texture.GetPixelWidth() || y + height > texture.GetPixelHeight())
        return;
    GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), bytes, static_cast<size_t>(width) * height, 0, x, y,
                                          width, height, kTexFormatAlpha8, texture.GetUploadColorSpace());
}

bool Font::ResetCachedTexture()
{
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    CacheRects();

    const int maxSize = GetMaxTextureSize();
    const bool tooLarge = m_TexWidth > maxSize || m_TexHeight > maxSize;
    if (tooLarge)
    {
        ErrorStringWithID("Failed to generate dynamic font texture, because all the needed characters do not fit onto "
                          "a single texture. Try using less text or a smaller font size.",
                          GetInstanceID());
        m_TexWidth = m_TexHeight = maxSize;
    }

    // Even after the size error the texture is made at the clamped size, so that what is
    // packed afterwards lies inside it.
    Texture2D* const texture = AsTexture2D(GetTexture());
    if (texture == nullptr)
        return false;
    texture->SetIsReadable(false);
    if (texture->GetPixelWidth() != m_TexWidth || texture->GetPixelHeight() != m_TexHeight || !texture->IsUploaded())
    {
        if (!texture->AllocateImage(m_TexWidth, m_TexHeight, kTexFormatAlpha8, 0, 1))
            return false;
        if (IsGfxDeviceAvailable())
            texture->UploadTexture(true);
    }
    if (IsGfxDeviceAvailable())
    {
        TexelBuffer zeros(static_cast<size_t>(m_TexWidth) * m_TexHeight);
        std::memset(zeros.bytes.data(), 0, zeros.bytes.size());
        UploadTexels(*texture, zeros.bytes.data(), 0, 0, m_TexWidth, m_TexHeight);
    }

    m_Packer.ResetPages();
    if (m_FontSize != 0)
        m_Packer.SetCellSize(std::min(m_TexWidth, std::max(m_Packer.GetCellSize(), NextPowerOfTwo(m_FontSize * 8))));
    return !tooLarge;
}

void Font::GrowCachedTexture(int largestSize)
{
    if (m_TexWidth < m_TexHeight)
        m_TexWidth *= 2;
    else
        m_TexHeight *= 2;
    m_Packer.SetCellSize(std::min(m_TexWidth, std::max(m_Packer.GetCellSize(), NextPowerOfTwo(largestSize * 4))));
}

void Font::AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, int code, bool flipped, int size,
                            int style)
{
    CharacterInfo info;
    info.index = static_cast<uint32_t>(code - m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    info.flipped = flipped;
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    info.lastUsedFrame = static_cast<int>(GetPlayerFrameCounter());
    m_CharacterRects.push_back(info);
    InsertIntoTables(info);
}

bool Font::AddCharacterToTexture(int code, int size, int style)
{
    int width = 0;
    int height = 0;
    int pitch = 0;
    Rectf vert;
    float advance = 0.0F;
    const uint8_t* bitmap =
        RenderGlyph(code, size, style | static_cast<int>(m_DefaultStyle), width, height, pitch, vert, advance);
    if (bitmap == nullptr && width * height != 0)
    {
        width = height = 0;
        advance = 0.0F;
    }

    bool flipped = false;
    TexelBuffer oriented(0);
    if (bitmap != nullptr && height < width)
    {
        // Stored turned by 90 degrees so that the packed block is taller than wide.
        oriented.bytes.resize_uninitialized(static_cast<size_t>(width) * height);
        for (int r = 0; r < width; ++r)
        {
            for (int c = 0; c < height; ++c)
                oriented.bytes[static_cast<size_t>(r) * height + c] =
                    bitmap[static_cast<size_t>(height - 1 - c) * pitch + (width - 1 - r)];
        }
        std::swap(width, height);
        pitch = width;
        flipped = true;
        bitmap = oriented.bytes.data();
    }
    else if (bitmap != nullptr && width < pitch)
    {
        oriented.bytes.resize_uninitialized(static_cast<size_t>(width) * height);
        for (int r = 0; r < height; ++r)
            std::memcpy(oriented.bytes.data() + static_cast<size_t>(r) * width, bitmap + static_cast<size_t>(r) * pitch,
                        static_cast<size_t>(width));
        pitch = width;
        bitmap = oriented.bytes.data();
    }

    const int padding = m_CharacterPadding;
    const int spacing = m_CharacterSpacing;
    vert = Rectf(vert.x - padding, vert.y + padding, vert.width + 2 * padding, vert.height - 2 * padding);

    int texelX = 0;
    int texelY = 0;
    if (!m_Packer.Place(width + spacing + 2 * padding, height + spacing + 2 * padding, m_TexWidth, m_TexHeight, texelX,
                        texelY))
        return false;

    if (bitmap != nullptr)
    {
        if (Texture2D* const texture = AsTexture2D(GetTexture()))
            UploadTexels(*texture, bitmap, texelX + padding, texelY + padding, pitch, height);
    }
    const float texWidth = static_cast<float>(m_TexWidth);
    const float texHeight = static_cast<float>(m_TexHeight);
    const Rectf uv(static_cast<float>(texelX) / texWidth, static_cast<float>(texelY + height + 2 * padding) / texHeight,
                   static_cast<float>(width + 2 * padding) / texWidth, -static_cast<float>(height + 2 * padding) / texHeight);
    AddCharacterInfo(uv, vert, advance, code, flipped, size, style);
    return true;
}
