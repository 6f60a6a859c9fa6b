/*
 * Decodes ETC2 colour blocks and EAC alpha blocks into RGBA pixels. The three image functions
 * differ only in the kind they pass to DecodeImage, which checks the source and has each block
 * decoded into an ETC2BlockPixels tile before copying it out. DecodeETC2Block reads the block as
 * one 64-bit word and finds its mode from bit 33 and from base colours that leave the 5-bit range.
 * The mode decoders number pixels column by column, and TileEntry turns that into the row-by-row
 * tile order.
 */
#include "Runtime/Graphics/Texture/ETCDecoder.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Texture/BlockImageDecoding.h"

namespace
{
// The standard's tables: intensity modifiers (a, b) per codeword, T/H distances, EAC modifiers.
constexpr int kIntensityModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};
// Indexed by the 3-bit distance number that T and H blocks assemble from scattered bits.
constexpr int kDistances[8] = {3, 6, 11, 16, 23, 32, 41, 64};
constexpr int kAlphaModifiers[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11}, {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10}, {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},  {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},  {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// The pixel index that means transparent in a punch-through block whose opaque bit is clear.
constexpr int kTransparentIndex = 2;

uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// Extracts bits high down to low, both included, so Bits(word, 39, 37) is a 3-bit value. The range
// must be narrower than 64 bits, or the mask's shift would be undefined.
int Bits(uint64_t word, int high, int low)
{
    return static_cast<int>((word >> low) & ((uint64_t(1) << (high - low + 1)) - 1));
}

// Two's complement in 3 bits: 0 to 3 stay, 4 to 7 become -4 to -1.
int SignExtend3(int value)
{
    return value >= 4 ? value - 8 : value;
}

// Like its siblings below, repeats the high bits in the low ones so the largest input gives 255;
// here 10 becomes 170.
int Extend4(int value)
{
    return (value << 4) | value;
}

int Extend5(int value)
{
    return (value << 3) | (value >> 2);
}

int Extend6(int value)
{
    return (value << 2) | (value >> 4);
}

int Extend7(int value)
{
    return (value << 1) | (value >> 6);
}

uint8_t Clamp255(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// The 2-bit index of the standard's pixel i (numbered column by column).
int PixelIndex(uint64_t word, int i)
{
    // The two bits of an index lie 16 apart in the word: the high bit in bits 16 to 31, the low
    // bit in bits 0 to 15.
    return static_cast<int>((((word >> (16 + i)) & 1) << 1) | ((word >> i) & 1));
}

// Entry of the tile for the standard's pixel i.
int TileEntry(int i)
{
    // Pixel 1 lies below pixel 0, so it maps to entry 4, while pixel 4 starts the second column
    // and maps to entry 1.
    return (i & 3) * 4 + (i >> 2);
}

// Plain ints, because modifiers and distances may push a channel below 0 or above 255 until
// SetPixel clamps it.
struct Color
{
    int r, g, b;
};

void SetPixel(ETC2BlockPixels& pixels, int i, const Color& color)
{
    uint8_t* rgb = pixels.rgb[TileEntry(i)];
    rgb[0] = Clamp255(color.r);
    rgb[1] = Clamp255(color.g);
    rgb[2] = Clamp255(color.b);
}

// Clears the colour as well as the alpha, so a transparent pixel is black.
void SetTransparent(ETC2BlockPixels& pixels, int i)
{
    const int entry = TileEntry(i);
    std::memset(pixels.rgb[entry], 0, 3);
    pixels.alpha[entry] = 0;
}

// Individual and differential modes: two sub-blocks with a base colour and codeword each.
void DecodeSubBlocks(uint64_t word, const Color& first, const Color& second, bool punchThrough, ETC2BlockPixels& pixels)
{
    const bool flip = (word >> 32) & 1;
    // Bit 33 has this meaning only in punch-through blocks; elsewhere it selected the mode and the
    // block counts as opaque.
    const bool opaque = !punchThrough || ((word >> 33) & 1);
    const int codewords[2] = {Bits(word, 39, 37), Bits(word, 36, 34)};
    for (int i = 0; i < 16; ++i)
    {
        const int row = i & 3;
        const int column = i >> 2;
        // With flip set the sub-blocks are the upper and lower halves, otherwise the left and
        // right halves.
        const int sub = flip ? (row >= 2) : (column >= 2);
        const int index = PixelIndex(word, i);
        if (!opaque && index == kTransparentIndex)
        {
            SetTransparent(pixels, i);
            continue;
        }
        const int* modifiers = kIntensityModifiers[codewords[sub]];
        int modifier;
        // A block with transparency gives up the small modifier: index 0 is the bare base colour,
        // and 1 and 3 keep the large step up and down.
        if (!opaque && index == 0)
            modifier = 0;
        else
            modifier = (index & 1) ? modifiers[1] : modifiers[0];
        // The low index bit picks the size and the high bit the sign: codeword 0 gives +2, +8, -2
        // and -8 for indices 0 to 3.
        if (index & 2)
            modifier = -modifier;
        const Color& base = sub ? second : first;
        SetPixel(pixels, i, Color{base.r + modifier, base.g + modifier, base.b + modifier});
    }
}

// T and H modes: four paint colours picked directly by the pixel indices.
void DecodePaintColors(uint64_t word, const Color (&paint)[4], bool punchThrough, ETC2BlockPixels& pixels)
{
    const bool opaque = !punchThrough || ((word >> 33) & 1);
    for (int i = 0; i < 16; ++i)
    {
        const int index = PixelIndex(word, i);
        if (!opaque && index == kTransparentIndex)
            SetTransparent(pixels, i);
        else
            SetPixel(pixels, i, paint[index]);
    }
}

Color Offset(const Color& color, int distance)
{
    return Color{color.r + distance, color.g + distance, color.b + distance};
}

void DecodeTMode(uint64_t word, bool punchThrough, ETC2BlockPixels& pixels)
{
    // Red is split around bit 58, which belongs to the red difference whose overflow selected this
    // mode.
    const Color first{Extend4((Bits(word, 60, 59) << 2) | Bits(word, 57, 56)), Extend4(Bits(word, 55, 52)),
                      Extend4(Bits(word, 51, 48))};
    const Color second{Extend4(Bits(word, 47, 44)), Extend4(Bits(word, 43, 40)), Extend4(Bits(word, 39, 36))};
    // Bit 33 is left out of the distance number because it is the differential or opaque bit.
    const int distance = kDistances[(Bits(word, 35, 34) << 1) | Bits(word, 32, 32)];
    // The order matters, as pixel indices select directly: the first colour stands alone, the
    // second appears brighter, plain and darker.
    const Color paint[4] = {first, Offset(second, distance), second, Offset(second, -distance)};
    DecodePaintColors(word, paint, punchThrough, pixels);
}

void DecodeHMode(uint64_t word, bool punchThrough, ETC2BlockPixels& pixels)
{
    const int r1 = Bits(word, 62, 59);
    const int g1 = (Bits(word, 58, 56) << 1) | Bits(word, 52, 52);
    const int b1 = (Bits(word, 51, 51) << 3) | Bits(word, 49, 47);
    const int r2 = Bits(word, 46, 43);
    const int g2 = Bits(word, 42, 39);
    const int b2 = Bits(word, 38, 35);
    // The lowest bit of the distance number is not stored but follows from the order of the two
    // colours, compared as 12-bit numbers before expansion. Colours 0x321 and 0x123 give 1;
    // exchanged, they give 0 and thus another distance.
    const int ordering = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
    const int distance = kDistances[(Bits(word, 34, 34) << 2) | (Bits(word, 32, 32) << 1) | ordering];
    const Color first{Extend4(r1), Extend4(g1), Extend4(b1)};
    const Color second{Extend4(r2), Extend4(g2), Extend4(b2)};
    const Color paint[4] = {Offset(first, distance), Offset(first, -distance), Offset(second, distance),
                            Offset(second, -distance)};
    DecodePaintColors(word, paint, punchThrough, pixels);
}

// Planar mode: a colour gradient from an origin, a horizontal and a vertical colour; always opaque.
void DecodePlanarMode(uint64_t word, ETC2BlockPixels& pixels)
{
    const Color origin{Extend6(Bits(word, 62, 57)), Extend7((Bits(word, 56, 56) << 6) | Bits(word, 54, 49)),
                       Extend6((Bits(word, 48, 48) << 5) | (Bits(word, 44, 43) << 3) | Bits(word, 41, 39))};
    const Color horizontal{Extend6((Bits(word, 38, 34) << 1) | Bits(word, 32, 32)), Extend7(Bits(word, 31, 25)),
                           Extend6(Bits(word, 24, 19))};
    const Color vertical{Extend6(Bits(word, 18, 13)), Extend7(Bits(word, 12, 6)), Extend6(Bits(word, 5, 0))};
    // The horizontal and vertical colours belong to positions 4 pixels from the origin, just
    // outside the tile. With o = 0, h = 255 and v = 0, column 3 gives (765 + 2) >> 2 = 191. Steep
    // gradients can go negative or beyond 255, hence the clamping below.
    auto channel = [](int o, int h, int v, int x, int y) { return (x * (h - o) + y * (v - o) + 4 * o + 2) >> 2; };
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            uint8_t* rgb = pixels.rgb[row * 4 + column];
            rgb[0] = Clamp255(channel(origin.r, horizontal.r, vertical.r, column, row));
            rgb[1] = Clamp255(channel(origin.g, horizontal.g, vertical.g, column, row));
            rgb[2] = Clamp255(channel(origin.b, horizontal.b, vertical.b, column, row));
        }
    }
}

bool OutsideFiveBits(int value)
{
    return value < 0 || value > 31;
}

// Each alpha is the base plus a table modifier times the multiplier: base 100, multiplier 2 and
// modifier -15 give 70. A multiplier of 0 makes the whole block equal to the base.
void DecodeAlphaBlock(const uint8_t* block, uint8_t alpha[16])
{
    const uint64_t word = ReadBigEndian64(block);
    const int base = Bits(word, 63, 56);
    const int multiplier = Bits(word, 55, 52);
    const int* modifiers = kAlphaModifiers[Bits(word, 51, 48)];
    for (int i = 0; i < 16; ++i)
    {
        // Pixel 0 has the highest 3 bits of the 48-bit index field, bits 47 to 45, and pixel 15
        // the lowest.
        const int index = static_cast<int>((word >> (45 - 3 * i)) & 7);
        alpha[TileEntry(i)] = Clamp255(base + modifiers[index] * multiplier);
    }
}

enum ImageKind
{
    kImageRGB,
    kImageRGBA1,
    kImageRGBA8
};

bool DecodeImage(ImageKind kind, uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height)
{
    const size_t blockBytes = kind == kImageRGBA8 ? 16 : 8;
    if (!CheckBlockSource("ETC2", width, height, blockBytes, source, sourceSize))
        return false;
    // The image size serves for both source and destination, which makes the output rows tightly
    // packed.
    DecodeBlockImage(source, blockBytes, width, height, destination, width, height, [kind](const uint8_t* block, RGBABlock& out) {
        ETC2BlockPixels pixels;
        if (kind == kImageRGBA8)
        {
            // The alpha half comes first in the block but must be decoded second, since
            // DecodeETC2Block fills the tile's alpha with 255.
            DecodeETC2Block(block + 8, kETC2Opaque, pixels);
            DecodeAlphaBlock(block, pixels.alpha);
        }
        else
            DecodeETC2Block(block, kind == kImageRGBA1 ? kETC2PunchThrough : kETC2Opaque, pixels);
        for (int i = 0; i < 16; ++i)
        {
            std::memcpy(out[i], pixels.rgb[i], 3);
            out[i][3] = pixels.alpha[i];
        }
    });
    return true;
}
} // namespace

void DecodeETC2Block(const uint8_t* block, ETC2AlphaMode mode, ETC2BlockPixels& pixels)
{
    const uint64_t word = ReadBigEndian64(block);
    const bool punchThrough = mode == kETC2PunchThrough;
    // The mode decoders touch alpha only for transparent pixels, so it has to start opaque.
    std::memset(pixels.alpha, 255, sizeof(pixels.alpha));

    // Individual mode: two independent 4-bit colours. Punch-through blocks have no such mode, as
    // bit 33 is their opaque flag.
    if (!punchThrough && ((word >> 33) & 1) == 0)
    {
        const Color first{Extend4(Bits(word, 63, 60)), Extend4(Bits(word, 55, 52)), Extend4(Bits(word, 47, 44))};
        const Color second{Extend4(Bits(word, 59, 56)), Extend4(Bits(word, 51, 48)), Extend4(Bits(word, 43, 40))};
        DecodeSubBlocks(word, first, second, false, pixels);
        return;
    }

    const int r = Bits(word, 63, 59);
    const int g = Bits(word, 55, 51);
    const int b = Bits(word, 47, 43);
    // The second colour is a signed step from the first. A sum outside 0 to 31 is no colour but an
    // escape to another mode: r = 30 with step 3 gives 33 and selects T.
    const int r2 = r + SignExtend3(Bits(word, 58, 56));
    const int g2 = g + SignExtend3(Bits(word, 50, 48));
    const int b2 = b + SignExtend3(Bits(word, 42, 40));
    // Red is tested before green and green before blue; once one overflows, the later channels'
    // sums mean nothing, because their bits hold other data.
    if (OutsideFiveBits(r2))
        DecodeTMode(word, punchThrough, pixels);
    else if (OutsideFiveBits(g2))
        DecodeHMode(word, punchThrough, pixels);
    else if (OutsideFiveBits(b2))
        DecodePlanarMode(word, pixels);
    else
        DecodeSubBlocks(word, Color{Extend5(r), Extend5(g), Extend5(b)}, Color{Extend5(r2), Extend5(g2), Extend5(b2)},
                        punchThrough, pixels);
}

bool DecodeETC2RGB(uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height)
{
    return DecodeImage(kImageRGB, destination, source, sourceSize, width, height);
}

bool DecodeETC2RGBA1(uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height)
{
    return DecodeImage(kImageRGBA1, destination, source, sourceSize, width, height);
}

bool DecodeETC2RGBA8(uint8_t* destination, const uint8_t* source, size_t sourceSize, int width, int height)
{
    return DecodeImage(kImageRGBA8, destination, source, sourceSize, width, height);
}
