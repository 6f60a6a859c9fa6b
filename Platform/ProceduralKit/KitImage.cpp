/*
 * Draws generator outputs into float images, converts caller pixels to the same float form, and
 * encodes float images into bytes with all their smaller levels. Values stay floating point until
 * ToByte clamps and rounds them, so tints above 1 pass through rendering unclamped. The encoders
 * append to one shared byte vector, which is how EncodeMipChain lays the levels back to back.
 * Nothing is kept between calls, so equal arguments give equal pixels.
 */
#include "Platform/ProceduralKit/KitImage.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/MortonIndex.h"

namespace ProceduralKit
{
namespace
{
// Unsigned arithmetic wraps by definition, so the mixing is repeatable. The shifts fold high bits
// into the low ones, which matters because Lattice keeps just the low 16.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Gives a lattice point its fixed value in 0..1, both ends included. Negative coordinates are
// fine: the casts to unsigned wrap them to distinct values.
float Lattice(int x, int y, int seed)
{
    return static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(seed)) &
                              0xFFFF) /
           65535.0f;
}

// Eases t so that the slope is zero at 0 and 1, which hides the lattice lines where neighbouring
// cells meet. For example 0.25 becomes 0.0625 * 2.5 = 0.15625.
float Smooth(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

// Smooth value noise on a lattice of eight cells across the image, moved along x by the time.
float ValueNoise(float u, float v, int seed)
{
    // Floor rather than a plain cast, which would round towards zero: at u = -0.25 the cell is -1
    // and the fraction 0.75, so the noise stays continuous across zero.
    const float fx = std::floor(u);
    const float fy = std::floor(v);
    const int x = static_cast<int>(fx);
    const int y = static_cast<int>(fy);
    const float tx = Smooth(u - fx);
    const float ty = Smooth(v - fy);
    const float top = Lattice(x, y, seed) * (1.0f - tx) + Lattice(x + 1, y, seed) * tx;
    const float bottom = Lattice(x, y + 1, seed) * (1.0f - tx) + Lattice(x + 1, y + 1, seed) * tx;
    return top * (1.0f - ty) + bottom * ty;
}

// Clamps first, since converting an out-of-range float to a byte is undefined. Adding 0.5 rounds
// to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

FloatImage HalfSize(const FloatImage& source)
{
    FloatImage result;
    result.width = std::max(1, source.width / 2);
    result.height = std::max(1, source.height / 2);
    result.rgba.resize(static_cast<size_t>(result.width) * result.height * 4);
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x)
        {
            // Clamping to the last pixel matters once a side is down to 1: in a 1x4 image x0 and
            // x1 are both 0, so the pixel is counted twice and the four weights still sum to one.
            const int x0 = std::min(x * 2, source.width - 1);
            const int x1 = std::min(x * 2 + 1, source.width - 1);
            const int y0 = std::min(y * 2, source.height - 1);
            const int y1 = std::min(y * 2 + 1, source.height - 1);
            for (int c = 0; c < 4; ++c)
                result.At(x, y)[c] =
                    (source.At(x0, y0)[c] + source.At(x1, y0)[c] + source.At(x0, y1)[c] + source.At(x1, y1)[c]) * 0.25f;
        }
    return result;
}

void EncodeRGBA8(const FloatImage& image, std::vector<uint8_t>& out)
{
    for (float value : image.rgba)
        out.push_back(ToByte(value));
}

// PVRTC at 4 bits per pixel: each 4x4 block carries its average as both colours with a zero
// modulation, so the decoder's interpolation between block colours reproduces smooth images.
void EncodePVRTC4(const FloatImage& image, std::vector<uint8_t>& out)
{
    // The format needs at least two blocks each way, so a 4x4 image still takes 2x2 blocks, 32
    // bytes.
    const uint32_t blocksX = static_cast<uint32_t>(std::max(2, (image.width + 3) / 4));
    const uint32_t blocksY = static_cast<uint32_t>(std::max(2, (image.height + 3) / 4));
    // Earlier levels may already be in the vector, so block offsets count from its old end. The
    // resize also zeroes the modulation bytes, which are not written again below.
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(blocksX) * blocksY * 8, 0);
    for (uint32_t by = 0; by < blocksY; ++by)
        for (uint32_t bx = 0; bx < blocksX; ++bx)
        {
            float sum[4] = {0, 0, 0, 0};
            for (int py = 0; py < 4; ++py)
                for (int px = 0; px < 4; ++px)
                {
                    // Blocks reaching past the image repeat its last column and row, so there are
                    // always 16 samples to average, even for a 1x1 level.
                    const int x = std::min(static_cast<int>(bx * 4) + px, image.width - 1);
                    const int y = std::min(static_cast<int>(by * 4) + py, image.height - 1);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.At(x, y)[c];
                }
            int r = ToByte(sum[0] / 16.0f), g = ToByte(sum[1] / 16.0f), b = ToByte(sum[2] / 16.0f),
                a = ToByte(sum[3] / 16.0f);
            uint32_t colourA, colourB;
            // The top bit of each 16-bit colour marks it opaque and frees the alpha bits for finer
            // colour: 5 bits for red and green. Otherwise 3 bits go to alpha and 4 to red and
            // green. Colour A has one bit less of blue in both layouts, because its lowest bit is
            // the modulation mode flag and must stay 0.
            if (a == 255)
            {
                colourA = 0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | ((b >> 4) << 1);
                colourB = 0x8000u | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
            }
            else
            {
                colourA = ((a >> 5) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | ((b >> 5) << 1);
                colourB = ((a >> 5) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
            }
            const uint32_t word = colourA | (colourB << 16);
            // Blocks are stored in Morton order rather than row by row. The colour word fills
            // bytes 4 to 7, lowest byte first whatever the machine's byte order.
            uint8_t* block = &out[start + static_cast<size_t>(MortonIndex(bx, by, blocksX, blocksY)) * 8];
            for (int i = 0; i < 4; ++i)
                block[4 + i] = static_cast<uint8_t>(word >> (8 * i));
        }
}
} // namespace

// Computes each pixel as a blend of the two colours, or as a texel of the input image, then
// multiplies it by the tint. The result is resized and cleared before any reading, so it must not
// be the image that the context points at.
void RenderGenerator(const PackageOutput& output, const GeneratorContext& context, int width, int height,
                     FloatImage& result)
{
    result.width = width;
    result.height = height;
    result.rgba.assign(static_cast<size_t>(width) * height * 4, 0.0f);
    // At least 1, so that images narrower than 8 pixels do not divide by zero. At width 256 a cell
    // is 32 pixels: pixel (40, 10) lies in cell (1, 0), an odd sum, and gets colour B.
    const int cell = std::max(1, width / 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float mix = 0.0f;
            float colour[4];
            switch (output.kind)
            {
                case kGeneratorConstant: mix = 0.0f; break;
                // Dividing by width - 1 lets the last column reach colour B exactly; a single
                // column would divide by zero and takes colour A.
                case kGeneratorGradient: mix = width > 1 ? static_cast<float>(x) / (width - 1) : 0.0f; break;
                case kGeneratorChecker: mix = ((x / cell + y / cell) & 1) ? 1.0f : 0.0f; break;
                case kGeneratorValueNoise:
                    // Sampled at pixel centres, with eight lattice cells each way whatever the
                    // size, so a smaller output shows the same pattern with fewer pixels.
                    mix = ValueNoise((x + 0.5f) * 8.0f / width + context.time, (y + 0.5f) * 8.0f / height,
                                     context.randomSeed);
                    break;
                case kGeneratorImageInput: break;
            }
            for (int c = 0; c < 4; ++c)
                colour[c] = output.colourA[c] * (1.0f - mix) + output.colourB[c] * mix;
            if (output.kind == kGeneratorImageInput)
            {
                // A missing or empty image gives transparent black instead of an error.
                const FloatImage* image = context.image;
                if (image != nullptr && image->width > 0 && image->height > 0)
                {
                    // Takes the nearest texel without filtering. From a 4 wide image to an 8 wide
                    // output, x = 5 reads column 5 * 4 / 8 = 2; x stays below width, so the column
                    // stays inside the image.
                    const float* texel = image->At(x * image->width / width, y * image->height / height);
                    std::copy(texel, texel + 4, colour);
                }
                else
                    std::fill(colour, colour + 4, 0.0f);
            }
            float* pixel = result.At(x, y);
            for (int c = 0; c < 4; ++c)
                pixel[c] = colour[c] * context.tint[c];
        }
}

// Size of tightly packed rows. Zero also means that the format cannot be read, and ReadInputImage
// relies on that to refuse it.
size_t InputImageBytes(int width, int height, PixelFormat format)
{
    const size_t pixels = static_cast<size_t>(width) * height;
    switch (format)
    {
        case kPixelRGBA8: return pixels * 4;
        case kPixelRGB8: return pixels * 3;
        case kPixelL8: return pixels;
        case kPixelRGBA16: return pixels * 8;
        case kPixelRGB16: return pixels * 6;
        default: return 0;
    }
}

// The buffer carries no length, so the caller must supply at least InputImageBytes bytes. On a
// refused format or a null pointer the result is left untouched.
bool ReadInputImage(const uint8_t* pixels, int width, int height, PixelFormat format, FloatImage& result)
{
    if (pixels == nullptr || InputImageBytes(width, height, format) == 0)
        return false;
    result.width = width;
    result.height = height;
    // Filling with 1 makes the formats without alpha opaque, as their cases below never write the
    // fourth float.
    result.rgba.assign(static_cast<size_t>(width) * height * 4, 1.0f);
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i)
    {
        float* out = &result.rgba[i * 4];
        switch (format)
        {
            case kPixelRGBA8:
                for (int c = 0; c < 4; ++c)
                    out[c] = pixels[i * 4 + c] / 255.0f;
                break;
            case kPixelRGB8:
                for (int c = 0; c < 3; ++c)
                    out[c] = pixels[i * 3 + c] / 255.0f;
                break;
            case kPixelL8: out[0] = out[1] = out[2] = pixels[i] / 255.0f; break;
            case kPixelRGBA16:
            case kPixelRGB16:
            {
                const int channels = format == kPixelRGBA16 ? 4 : 3;
                for (int c = 0; c < channels; ++c)
                {
                    // Built from single bytes, low one first, so the buffer needs no 2-byte
                    // alignment. Bytes 0x00, 0x80 give 32768 / 65535, just over 0.5.
                    const uint8_t* at = pixels + (i * channels + c) * 2;
                    out[c] = static_cast<float>(at[0] | (at[1] << 8)) / 65535.0f;
                }
                break;
            }
            default: return false;
        }
    }
    return true;
}

// Halves the longer side until it reaches 1: 8x2 goes 8, 4, 2, 1, which is 4 levels. HalfSize
// holds the shorter side at 1 meanwhile.
int FullMipCount(int width, int height)
{
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side >>= 1)
        ++levels;
    return levels;
}

size_t EncodedLevelBytes(int width, int height, PixelFormat format)
{
    // Half a byte per pixel, with sides raised to 8 for the two-block minimum: 4x4 counts as 8 * 8
    // / 2 = 32 bytes.
    if (format == kPixelPVRTC4)
        return static_cast<size_t>(std::max(width, 8)) * std::max(height, 8) / 2;
    return static_cast<size_t>(width) * height * 4;
}

// Any format other than kPixelPVRTC4 is written as RGBA8, the same split that EncodedLevelBytes
// makes.
std::vector<uint8_t> EncodeMipChain(const FloatImage& image, PixelFormat format)
{
    std::vector<uint8_t> out;
    // The top level is encoded from the image itself; only the smaller levels are made.
    const FloatImage* level = &image;
    FloatImage smaller;
    const int levels = FullMipCount(image.width, image.height);
    for (int m = 0; m < levels; ++m)
    {
        if (format == kPixelPVRTC4)
            EncodePVRTC4(*level, out);
        else
            EncodeRGBA8(*level, out);
        if (m + 1 < levels)
        {
            // From the second round on, level points at smaller itself. That works because
            // HalfSize builds a separate image, and the assignment replaces the old one only after
            // it has been read.
            smaller = HalfSize(*level);
            level = &smaller;
        }
    }
    return out;
}
}
