#include <algorithm>
#include <bit>
#include <cstdint>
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

// A glyph turned by 90 degrees: texel (x, y) of the width x height source goes to row
// width - 1 - x, column height - 1 - y of the result, height texels wide.
void TurnGlyph(const uint8_t* source, int width, int height, int pitch, uint8_t* turned)
{
    const size_t rowBytes = static_cast<size_t>(pitch);
    const size_t turnedRowBytes = static_cast<size_t>(height);
    int y = 0;
    // Eight source rows at a time give eight neighbouring bytes of each turned row.
    for (; y + 8 <= height; y += 8)
    {
        const uint8_t* const rows = source + static_cast<size_t>(y) * rowBytes;
        uint8_t* const columns = turned + (height - 8 - y);
        for (int x = 0; x < width; ++x)
        {
            uint64_t bytes = 0;
            for (int k = 0; k < 8; ++k)
            {
                const int shift = std::endian::native == std::endian::little ? 8 * k : 8 * (7 - k);
                bytes |= static_cast<uint64_t>(rows[static_cast<size_t>(7 - k) * rowBytes + x]) << shift;
            }
            std::memcpy(columns + static_cast<size_t>(width - 1 - x) * turnedRowBytes, &bytes, sizeof(bytes));
        }
    }
    for (; y < height; ++y)
    {
        const uint8_t* const row = source + static_cast<size_t>(y) * rowBytes;
        uint8_t* const column = turned + (height - 1 - y);
        for (int x = 0; x < width; ++x)
            column[static_cast<size_t>(width - 1 - x) * turnedRowBytes] = row[x];
    }
}

// Room for one glyph's texels: on the stack for the sizes text mostly uses, else a temporary
// block.
class GlyphTexels
{
public:
    uint8_t* Reserve(size_t size)
    {
        if (size <= sizeof(m_Local))
            return m_Local;
        m_Block.resize_uninitialized(size);
        return m_Block.data();
    }

private:
    uint8_t m_Local[64 * 64];
    dynamic_array<uint8_t> m_Block{kMemTempAlloc};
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
    TextureSubUpload2DDesc upload;
    upload.texture = texture.GetTextureID();
    upload.data = bytes;
    upload.dataSize = static_cast<size_t>(width) * height;
    upload.x = x;
    upload.y = y;
    upload.width = width;
    upload.height = height;
    upload.format = kTexFormatAlpha8;
    upload.colorSpace = texture.GetUploadColorSpace();
    GetGfxDevice().UploadTextureSubData2D(upload);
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
    // Glyphs go to the device only: without one, the zeroed image made before is still clear.
    if (texture->GetPixelWidth() != m_TexWidth || texture->GetPixelHeight() != m_TexHeight ||
        texture->GetTextureFormat() != kTexFormatAlpha8 || texture->UsesMipMaps() ||
        (IsGfxDeviceAvailable() && !texture->IsUploaded()))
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

// Inlined into AddCharacterToTexture, which runs between FreeType's calls glyph after glyph: code
// without a call of its own keeps fewer of FreeType's lines out of the instruction cache.
[[gnu::always_inline]] inline void Font::AddCharacterInfo(const Rectf& uv, const Rectf& vert, float advance, int code,
                                                          bool flipped, int size, FontStyle style)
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

void Font::UploadGlyph(Texture2D& texture, const uint8_t* bitmap, int sourceWidth, int sourceHeight, int pitch,
                       bool flipped, int x, int y)
{
    const int width = flipped ? sourceHeight : sourceWidth;
    const int height = flipped ? sourceWidth : sourceHeight;
    GlyphTexels oriented;
    if (flipped)
    {
        uint8_t* const turned = oriented.Reserve(static_cast<size_t>(width) * height);
        TurnGlyph(bitmap, sourceWidth, sourceHeight, pitch, turned);
        bitmap = turned;
    }
    else if (width < pitch)
    {
        uint8_t* const packed = oriented.Reserve(static_cast<size_t>(width) * height);
        for (int r = 0; r < height; ++r)
            std::memcpy(packed + static_cast<size_t>(r) * width, bitmap + static_cast<size_t>(r) * pitch,
                        static_cast<size_t>(width));
        bitmap = packed;
    }
    UploadTexels(texture, bitmap, x, y, width, height);
}

bool Font::AddCharacterToTexture(int code, int size, FontStyle style)
{
    RenderedGlyph rendered;
    const uint8_t* bitmap = RenderGlyph(code, size, static_cast<FontStyle>(style | static_cast<int>(m_DefaultStyle)), rendered);
    int width = rendered.width;
    int height = rendered.height;
    const int pitch = rendered.pitch;
    Rectf vert = rendered.vert;
    float advance = rendered.advance;
    if (bitmap == nullptr && width * height != 0)
    {
        width = height = 0;
        advance = 0.0F;
    }

    // Stored turned by 90 degrees so that the packed block is taller than wide.
    const bool flipped = bitmap != nullptr && height < width;
    const int sourceWidth = width;
    const int sourceHeight = height;
    if (flipped)
        std::swap(width, height);

    const int padding = m_CharacterPadding;
    const int spacing = m_CharacterSpacing;
    vert = Rectf(vert.x - padding, vert.y + padding, vert.width + 2 * padding, vert.height - 2 * padding);

    int texelX = 0;
    int texelY = 0;
    if (!m_Packer.Place(width + spacing + 2 * padding, height + spacing + 2 * padding, m_TexWidth, m_TexHeight, texelX,
                        texelY))
        return false;

    // The texels are laid out for the device only: without one nothing reads them.
    Texture2D* const texture = bitmap != nullptr && IsGfxDeviceAvailable() ? AsTexture2D(GetTexture()) : nullptr;
    if (texture != nullptr)
        UploadGlyph(*texture, bitmap, sourceWidth, sourceHeight, pitch, flipped, texelX + padding, texelY + padding);
    const float texWidth = static_cast<float>(m_TexWidth);
    const float texHeight = static_cast<float>(m_TexHeight);
    const Rectf uv(static_cast<float>(texelX) / texWidth, static_cast<float>(texelY + height + 2 * padding) / texHeight,
                   static_cast<float>(width + 2 * padding) / texWidth, -static_cast<float>(height + 2 * padding) / texHeight);
    AddCharacterInfo(uv, vert, advance, code, flipped, size, style);
    return true;
}
