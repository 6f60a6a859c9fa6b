/*
 * Unpacks DXT blocks into RGBA pixels. DecompressBlocks rejects an unsupported format, a source
 * that fails the block check or a negative destination size, then hands DecodeBlockImage a
 * callback that decodes one block at a time. That callback splits a block into its colour half
 * and, outside DXT1, its alpha half, each of which builds a small palette or value and picks from
 * it by per-pixel index.
 */
#include "Runtime/Graphics/Texture/DXTDecoder.h"

#include <cstring>

#include "Runtime/Graphics/Texture/BlockImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
uint32_t ReadLittleEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

// The top bits of each channel are repeated in its low bits, so full scale reaches 255: a 5-bit 31
// becomes 255 and 16 becomes 132.
void Expand565(uint32_t color, uint8_t* rgba)
{
    const uint32_t r = (color >> 11) & 31;
    const uint32_t g = (color >> 5) & 63;
    const uint32_t b = color & 31;
    rgba[0] = static_cast<uint8_t>((r << 3) | (r >> 2));
    rgba[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
    rgba[2] = static_cast<uint8_t>((b << 3) | (b >> 2));
    rgba[3] = 255;
}

// The colour half of every DXT block; DXT3 and DXT5 always use the four-colour mode.
void DecodeColorBlock(const uint8_t* block, bool allowThreeColorMode, RGBABlock& pixels)
{
    const uint32_t c0 = ReadLittleEndian(block, 2);
    const uint32_t c1 = ReadLittleEndian(block + 2, 2);
    uint8_t palette[4][4];
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    // The order of the two stored colours is itself the mode flag, so they must be compared as
    // packed 16-bit numbers, before expansion.
    const bool fourColors = c0 > c1 || !allowThreeColorMode;
    for (int channel = 0; channel < 3; ++channel)
    {
        const int a = palette[0][channel];
        const int b = palette[1][channel];
        if (fourColors)
        {
            // Integer division truncates; ends of 255 and 0 give 170 and 85.
            palette[2][channel] = static_cast<uint8_t>((2 * a + b) / 3);
            palette[3][channel] = static_cast<uint8_t>((a + 2 * b) / 3);
        }
        else
        {
            palette[2][channel] = static_cast<uint8_t>((a + b) / 2);
            palette[3][channel] = 0;
        }
    }
    palette[2][3] = 255;
    // In three-colour mode index 3 is transparent black.
    palette[3][3] = fourColors ? 255 : 0;
    const uint32_t indices = ReadLittleEndian(block + 4, 4);
    for (int i = 0; i < 16; ++i)
        std::memcpy(pixels[i], palette[(indices >> (2 * i)) & 3], 4);
}

void DecodeExplicitAlpha(const uint8_t* block, RGBABlock& pixels)
{
    for (int i = 0; i < 16; ++i)
    {
        // Even pixels take the low nibble of their byte and odd pixels the high one; times 17 maps
        // 15 to 255.
        const int nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
        pixels[i][3] = static_cast<uint8_t>(nibble * 17);
    }
}

void DecodeInterpolatedAlpha(const uint8_t* block, RGBABlock& pixels)
{
    const int a0 = block[0];
    const int a1 = block[1];
    int palette[8] = {a0, a1};
    if (a0 > a1)
    {
        // Six steps between the ends: 200 and 100 give 1300 / 7 = 185 for entry 2.
        for (int i = 1; i < 7; ++i)
            palette[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    }
    else
    {
        // Four steps only, leaving two entries for exact 0 and 255: 100 and 200 give 120 for entry
        // 2.
        for (int i = 1; i < 5; ++i)
            palette[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    // Six bytes, lowest first, form 48 bits: sixteen 3-bit indices with pixel 0 lowest.
    uint64_t indices = 0;
    for (int i = 5; i >= 0; --i)
        indices = (indices << 8) | block[2 + i];
    for (int i = 0; i < 16; ++i)
        pixels[i][3] = static_cast<uint8_t>(palette[(indices >> (3 * i)) & 7]);
}

void DecodeBlock(TextureFormat format, const uint8_t* block, RGBABlock& pixels)
{
    switch (format)
    {
        case kTexFormatDXT1:
            DecodeColorBlock(block, true, pixels);
            break;
        case kTexFormatDXT3:
            // Colour must come first, because it writes all four bytes of a pixel and the alpha
            // pass then replaces the fourth.
            DecodeColorBlock(block + 8, false, pixels);
            DecodeExplicitAlpha(block, pixels);
            break;
        default:
            DecodeColorBlock(block + 8, false, pixels);
            DecodeInterpolatedAlpha(block, pixels);
            break;
    }
}
} // namespace

bool DecompressBlocks(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                      int destinationWidth, int destinationHeight, uint8_t* destination)
{
    if (!IsDXTFormat(format))
    {
        ErrorString(FormatString("Cannot decompress texture format %d: only DXT1, DXT3 and DXT5 are supported", format).c_str());
        return false;
    }
    // DXT1 has only the 8-byte colour half; the others put 8 alpha bytes before it.
    const size_t blockBytes = format == kTexFormatDXT1 ? 8 : 16;
    if (!CheckBlockSource("DXT", width, height, blockBytes, source, sourceSize))
        return false;
    if (destinationWidth < 0 || destinationHeight < 0)
    {
        ErrorString(FormatString("Cannot decode DXT image data: invalid destination size %dx%d", destinationWidth,
                                 destinationHeight)
                        .c_str());
        return false;
    }
    DecodeBlockImage(source, blockBytes, width, height, destination, destinationWidth, destinationHeight,
                     [format](const uint8_t* block, RGBABlock& pixels) { DecodeBlock(format, block, pixels); });
    return true;
}
