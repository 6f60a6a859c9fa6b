/*
 * Turns PVRTC blocks into RGBA32 pixels in two stages. DecodePVRTC sizes the block grid, then one
 * of the ReadModulation functions fills a buffer with the mixing weight of each pixel, which must
 * be complete before the pixel loop starts. That loop unpacks two colours from each of the four
 * surrounding blocks, blends each set with Lerp4 and mixes the two results by the pixel's weight.
 * Block lookups wrap at the edges, so opposite sides of the image influence each other.
 */
#include "Runtime/Graphics/Texture/PVRTCDecoder.h"

#include <algorithm>

#include "Runtime/Math/MortonIndex.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
struct Colour
{
    int r, g, b, a; // 8 bits each
};

struct BlockGrid
{
    int blocksX;
    int blocksY;
    int blockWidth;
    int blockHeight;
};

int Expand(int value, int bits)
{
    // Replicates the top bits into the low ones, so the largest value becomes 255.
    int result = value << (8 - bits);
    // Three bits need two rounds: 5 (binary 101) starts as 10100000, becomes 10110100 after the
    // shift by 3 and 10110110, or 182, after the shift by 6.
    for (int shift = bits; shift < 8; shift += bits)
        result |= result >> shift;
    return result & 0xFF;
}

// Colour A lives in the low half of the colour word (its lowest bit is the mode flag), colour
// B in the high half; the top bit of each half picks opaque 5-5-5 (A: 5-5-4) or translucent
// 3-4-4-4 (A: 3-4-4-3).
Colour ColourA(uint32_t word)
{
    // The mode flag takes bit 0, so blue starts at bit 1 and is one bit narrower than in ColourB.
    const uint32_t half = word & 0xFFFF;
    if (half & 0x8000)
        return {Expand((half >> 10) & 0x1F, 5), Expand((half >> 5) & 0x1F, 5), Expand((half >> 1) & 0xF, 4), 255};
    return {Expand((half >> 8) & 0xF, 4), Expand((half >> 4) & 0xF, 4), Expand((half >> 1) & 0x7, 3),
            Expand((half >> 12) & 0x7, 3)};
}

Colour ColourB(uint32_t word)
{
    const uint32_t half = word >> 16;
    if (half & 0x8000)
        return {Expand((half >> 10) & 0x1F, 5), Expand((half >> 5) & 0x1F, 5), Expand(half & 0x1F, 5), 255};
    return {Expand((half >> 8) & 0xF, 4), Expand((half >> 4) & 0xF, 4), Expand(half & 0xF, 4),
            Expand((half >> 12) & 0x7, 3)};
}

// Brings an index into 0 to count - 1 for a positive count. The remainder keeps the sign of value,
// so -1 with count 4 stays -1 until 4 is added to make 3.
int Wrap(int value, int count)
{
    const int result = value % count;
    return result < 0 ? result + count : result;
}

// Byte position of an 8-byte block: modulation word first, colour word 4 bytes later. Callers may
// pass coordinates just outside the grid, because they are wrapped before the Morton index is
// taken.
size_t BlockOffset(const BlockGrid& grid, int bx, int by)
{
    return static_cast<size_t>(MortonIndex(Wrap(bx, grid.blocksX), Wrap(by, grid.blocksY),
                                           static_cast<uint32_t>(grid.blocksX), static_cast<uint32_t>(grid.blocksY))) *
           8;
}

// Builds the word from single bytes, lowest first, so neither alignment nor host byte order
// matters. The top byte is cast first because shifting it as an int could reach the sign bit.
uint32_t ReadWord(const uint8_t* at)
{
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// Modulation of every pixel of the block-aligned image as a weight of colour B in eighths;
// -1 marks a punch-through pixel (half way, fully transparent).
void ReadModulation4(const uint8_t* source, const BlockGrid& grid, dynamic_array<int>& weights)
{
    static const int kStandard[4] = {0, 3, 5, 8};
    static const int kPunchThrough[4] = {0, 4, -1, 8};
    const int imageWidth = grid.blocksX * 4;
    for (int by = 0; by < grid.blocksY; ++by)
        for (int bx = 0; bx < grid.blocksX; ++bx)
        {
            const uint8_t* block = source + BlockOffset(grid, bx, by);
            const uint32_t modulation = ReadWord(block);
            const int* table = (ReadWord(block + 4) & 1) ? kPunchThrough : kStandard;
            // Two bits per pixel, row by row from the low end: pixel (1, 2) of a block uses bits
            // 18 and 19.
            for (int py = 0; py < 4; ++py)
                for (int px = 0; px < 4; ++px)
                    weights[(by * 4 + py) * imageWidth + bx * 4 + px] = table[(modulation >> (2 * (py * 4 + px))) & 3];
        }
}

// Fills the weights for 8 x 4 blocks. The first pass writes the stored weights and marks the gaps
// in fills, where 0xFF means already final; the second averages the gaps from their neighbours.
// Unlike ReadModulation4 it never yields -1.
void ReadModulation2(const uint8_t* source, const BlockGrid& grid, dynamic_array<int>& weights)
{
    static const int kStored[4] = {0, 3, 5, 8};
    enum Fill
    {
        kFillAverage,
        kFillHorizontal,
        kFillVertical
    };
    const int imageWidth = grid.blocksX * 8;
    const int imageHeight = grid.blocksY * 4;
    dynamic_array<uint8_t> fills(static_cast<size_t>(imageWidth) * imageHeight, uint8_t(0xFF), kMemTempAlloc);
    for (int by = 0; by < grid.blocksY; ++by)
        for (int bx = 0; bx < grid.blocksX; ++bx)
        {
            const uint8_t* block = source + BlockOffset(grid, bx, by);
            uint32_t modulation = ReadWord(block);
            if (!(ReadWord(block + 4) & 1))
            {
                // One bit per pixel: colour A or colour B.
                for (int p = 0; p < 32; ++p)
                    weights[(by * 4 + p / 8) * imageWidth + bx * 8 + p % 8] = ((modulation >> p) & 1) ? 8 : 0;
                continue;
            }
            // Two bits for every other pixel in a checkerboard; the low bit of the first entry
            // picks how the others are filled (with the low bit of entry 10 choosing the axis).
            Fill fill = kFillAverage;
            if (modulation & 1)
                fill = (modulation & (1u << 20)) ? kFillVertical : kFillHorizontal;
            modulation &= ~1u;
            if (fill != kFillAverage)
                modulation &= ~(1u << 20);
            int entry = 0;
            for (int py = 0; py < 4; ++py)
                for (int px = 0; px < 8; ++px)
                {
                    const size_t at = static_cast<size_t>(by * 4 + py) * imageWidth + bx * 8 + px;
                    if (((px + py) & 1) == 0)
                        weights[at] = kStored[(modulation >> (2 * entry++)) & 3];
                    else
                        fills[at] = static_cast<uint8_t>(fill);
                }
        }
    // Runs only after every block is read, since a gap at a block edge looks into the next block.
    // Block sizes are even, so the checkerboard continues across blocks and wrapped edges, and the
    // direct neighbours of a gap are final weights. The order of this loop therefore does not
    // affect the result.
    for (int y = 0; y < imageHeight; ++y)
        for (int x = 0; x < imageWidth; ++x)
        {
            const size_t at = static_cast<size_t>(y) * imageWidth + x;
            if (fills[at] == 0xFF)
                continue;
            const int left = weights[y * imageWidth + Wrap(x - 1, imageWidth)];
            const int right = weights[y * imageWidth + Wrap(x + 1, imageWidth)];
            const int up = weights[Wrap(y - 1, imageHeight) * imageWidth + x];
            const int down = weights[Wrap(y + 1, imageHeight) * imageWidth + x];
            if (fills[at] == kFillHorizontal)
                weights[at] = (left + right + 1) / 2;
            else if (fills[at] == kFillVertical)
                weights[at] = (up + down + 1) / 2;
            else
                weights[at] = (left + right + up + down + 2) / 4;
        }
}

// Bilinear blend in integers. fx and fy run from 0 to edge - 1, so the four weights add up to
// edgeX * edgeY and one rounded division at the end is enough. On a 4 x 4 block with 0 on the
// left, 255 on the right, fx 2 and fy 0, this gives (510 * 4 + 8) / 16 = 128.
int Lerp4(int c00, int c10, int c01, int c11, int fx, int fy, int edgeX, int edgeY)
{
    const int top = c00 * (edgeX - fx) + c10 * fx;
    const int bottom = c01 * (edgeX - fx) + c11 * fx;
    const int total = edgeX * edgeY;
    return (top * (edgeY - fy) + bottom * fy + total / 2) / total;
}
} // namespace

namespace
{
// Partial blocks round up, so width 10 with 4-pixel blocks gives 3 columns. Sizing and decoding
// share this grid, which keeps PVRTCImageBytes in step with what DecodePVRTC reads.
BlockGrid MakeGrid(int width, int height, bool twoBitsPerPixel)
{
    const int blockWidth = twoBitsPerPixel ? 8 : 4;
    return {std::max(2, (width + blockWidth - 1) / blockWidth), std::max(2, (height + 3) / 4), blockWidth, 4};
}
} // namespace

size_t PVRTCImageBytes(int width, int height, bool twoBitsPerPixel)
{
    const BlockGrid grid = MakeGrid(width, height, twoBitsPerPixel);
    return static_cast<size_t>(grid.blocksX) * grid.blocksY * 8;
}

void DecodePVRTC(const uint8_t* source, int width, int height, bool twoBitsPerPixel, uint8_t* rgba)
{
    const BlockGrid grid = MakeGrid(width, height, twoBitsPerPixel);
    const int imageWidth = grid.blocksX * grid.blockWidth;
    const int imageHeight = grid.blocksY * grid.blockHeight;
    // Covers the block-aligned image because the readers write whole blocks; the loop below uses
    // only its width x height corner.
    dynamic_array<int> weights(static_cast<size_t>(imageWidth) * imageHeight, 0, kMemTempAlloc);
    if (twoBitsPerPixel)
        ReadModulation2(source, grid, weights);
    else
        ReadModulation4(source, grid, weights);

    // The colours are a low-resolution image with one texel at the centre of each block;
    // every pixel blends the four block centres around it.
    const int halfX = grid.blockWidth / 2;
    const int halfY = grid.blockHeight / 2;
    for (int y = 0; y < height; ++y)
    {
        const int sy = y - halfY;
        // Integer division would turn -2 / 4 into 0, so positions before the first block centre
        // get -1 explicitly. With 4-pixel blocks, y = 0 gives sy = -2, by = -1 and fy = 2, half
        // way between the last block row and the first.
        const int by = sy >= 0 ? sy / grid.blockHeight : -1;
        const int fy = sy - by * grid.blockHeight;
        for (int x = 0; x < width; ++x)
        {
            const int sx = x - halfX;
            const int bx = sx >= 0 ? sx / grid.blockWidth : -1;
            const int fx = sx - bx * grid.blockWidth;
            const uint32_t w00 = ReadWord(source + BlockOffset(grid, bx, by) + 4);
            const uint32_t w10 = ReadWord(source + BlockOffset(grid, bx + 1, by) + 4);
            const uint32_t w01 = ReadWord(source + BlockOffset(grid, bx, by + 1) + 4);
            const uint32_t w11 = ReadWord(source + BlockOffset(grid, bx + 1, by + 1) + 4);
            const Colour a[4] = {ColourA(w00), ColourA(w10), ColourA(w01), ColourA(w11)};
            const Colour b[4] = {ColourB(w00), ColourB(w10), ColourB(w01), ColourB(w11)};
            auto blend = [&](int Colour::*channel, const Colour* c) {
                return Lerp4(c[0].*channel, c[1].*channel, c[2].*channel, c[3].*channel, fx, fy, grid.blockWidth,
                             grid.blockHeight);
            };
            const Colour lowA = {blend(&Colour::r, a), blend(&Colour::g, a), blend(&Colour::b, a), blend(&Colour::a, a)};
            const Colour lowB = {blend(&Colour::r, b), blend(&Colour::g, b), blend(&Colour::b, b), blend(&Colour::a, b)};
            const int weight = weights[static_cast<size_t>(y) * imageWidth + x];
            // A punch-through pixel still gets a colour, from an even mix of 4 eighths, while its
            // alpha becomes 0 below.
            const int mix = weight < 0 ? 4 : weight;
            uint8_t* out = rgba + (static_cast<size_t>(y) * width + x) * 4;
            out[0] = static_cast<uint8_t>((lowA.r * (8 - mix) + lowB.r * mix + 4) / 8);
            out[1] = static_cast<uint8_t>((lowA.g * (8 - mix) + lowB.g * mix + 4) / 8);
            out[2] = static_cast<uint8_t>((lowA.b * (8 - mix) + lowB.b * mix + 4) / 8);
            out[3] = weight < 0 ? 0 : static_cast<uint8_t>((lowA.a * (8 - mix) + lowB.a * mix + 4) / 8);
        }
    }
}
