/*
 * Computes the storage size of single images and mip chains. ImageSize chooses the formula by
 * format: whole 4 x 4 blocks, bits per pixel with a minimum side, larger square blocks, or plain
 * bytes per pixel. Chains add up its results over sides that halve down to 1. Sums are kept in 64
 * bits and narrowed to 32 only on return.
 */
#include "Runtime/Graphics/Image/ImageSizes.h"

#include <algorithm>

#include "Runtime/Graphics/TextureFormat.h"

namespace
{
int64_t BlocksOf4(int n)
{
    // Rounds up to whole blocks: a side of 5 gives (5 + 3) / 4 = 2.
    return ((static_cast<int64_t>(n) + 3) / 4) & 0x3FFFFFFF;
}

// Square block sides of the two groups of six 16-byte block formats from 48 on.
constexpr int kSquareBlockSides[6] = {4, 5, 6, 8, 10, 12};

int64_t BlocksOf(int n, int side)
{
    if (side == 4)
        return BlocksOf4(n);
    const double blocks = side == 8 ? n * (1.0 / 8.0) : static_cast<double>(n) / side;
    // Adding slightly less than 1 before truncating rounds up but leaves exact counts alone: 10 /
    // 5 stays 2, while 11 / 5 = 2.2 becomes 3.
    return static_cast<int64_t>(blocks + 0.99999994);
}

int64_t ImageSize(int width, int height, TextureFormat format)
{
    switch (format)
    {
        case kTexFormatDXT1:
        case kTexFormatATC_RGB4:
            return BlocksOf4(width) * BlocksOf4(height) * 8;
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8:
            return BlocksOf4(width) * BlocksOf4(height) * 16;
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            // Small images are charged at the minimum of 16 x 8: a 4 x 4 one takes (16 * 2 * 8 +
            // 7) / 8 = 32 bytes.
            return (static_cast<int64_t>(std::max(width, 16)) * 2 * std::max(height, 8) + 7) / 8;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            return (static_cast<int64_t>(std::max(width, 8)) * 4 * std::max(height, 8) + 7) / 8;
        case kTexFormatETC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
            return (static_cast<int64_t>(std::max(width, 4)) * 4 * std::max(height, 4) + 7) / 8;
        case kTexFormatEAC_RG:
        case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGBA8:
            return (static_cast<int64_t>(std::max(width, 4)) * 8 * std::max(height, 4) + 7) / 8;
        default:
            break;
    }
    if (format >= kTexFormatUnstoredFirst && format <= kTexFormatUnstoredLast)
        return 0;
    if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
    {
        // The remainder maps both groups of six onto one table, so the seventh format has side 4
        // again.
        const int side = kSquareBlockSides[(format - kTexFormatASTC_RGB_4x4) % 6];
        return BlocksOf(width, side) * BlocksOf(height, side) * 16;
    }
    return static_cast<int64_t>(height) * width * TextureFormatBytesPerPixel(format);
}
} // namespace

int32_t CalculateImageSize(int width, int height, TextureFormat format)
{
    return static_cast<int32_t>(ImageSize(width, height, format));
}

int CalculateMipCount(int width, int height, int depth)
{
    // The 1 in the list keeps zero away from __builtin_clz, whose result is undefined for it. A
    // largest side of 300 has its top bit at index 8 and gives 9 levels.
    const uint32_t largest = static_cast<uint32_t>(std::max({width, height, depth, 1}));
    return 1 + (31 - __builtin_clz(largest));
}

int CalculateMipLevelSide(int side, int level)
{
    // Shifting an int by 32 or more is undefined, hence the cut at 31.
    return std::max(1, side >> std::min(level, 31));
}

int32_t CalculateMipChainSize(int width, int height, TextureFormat format, int levels)
{
    if (width == 0 || height == 0 || levels <= 0)
        return 0;
    int64_t total = 0;
    // Each level is sized by itself because small levels still fill a whole block: 8 x 8 DXT1 with
    // 4 levels takes 32 + 8 + 8 + 8 = 56 bytes.
    for (int level = 0; level < levels; ++level)
        total += ImageSize(CalculateMipLevelSide(width, level), CalculateMipLevelSide(height, level), format);
    return static_cast<int32_t>(total);
}

int32_t CalculateFullMipChainSize(int width, int height, TextureFormat format)
{
    return CalculateMipChainSize(width, height, format, CalculateMipCount(width, height, 1));
}

int GetCompressedBlockBytes(TextureFormat format)
{
    switch (format)
    {
        case kTexFormatDXT1:
        case kTexFormatETC_RGB4:
        case kTexFormatATC_RGB4:
        case kTexFormatEAC_R:
        case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB:
        case kTexFormatETC2_RGBA1:
            return 8;
        default:
            return 16;
    }
}
