/*
 * Fills a mip chain in place, scaling each level from the one before and writing it directly
 * behind. A flat level takes one bilinear blit; a volume level takes two per target slice, the
 * second into a scratch slice that is then averaged in. The caller's block must already have room
 * for the whole chain.
 */
#include "Runtime/Graphics/Image/MipmapGeneration.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
ImageRef Slice(uint8_t* data, int width, int height, TextureFormat format)
{
    return ImageRef(format, width, height, GetRowBytesFromWidthAndFormat(width, format), data);
}

// Scales every other slice into the next level and averages in the slice after it.
void BuildVolumeLevel(uint8_t* level, uint8_t* next, int width, int height, int depth, TextureFormat format,
                      uint8_t* scratch)
{
    const int nextWidth = std::max(1, width / 2);
    const int nextHeight = std::max(1, height / 2);
    const size_t sliceBytes = static_cast<size_t>(width) * height * TextureFormatBytesPerPixel(format);
    const size_t nextSliceBytes = static_cast<size_t>(nextWidth) * nextHeight * TextureFormatBytesPerPixel(format);
    const ImageRef scratchSlice = Slice(scratch, nextWidth, nextHeight, format);
    // Target slice j is made from slices 2j and 2j + 1. With an odd depth the last slice takes no
    // part: of 5 slices, 0 to 3 feed two targets.
    for (int j = 0; j < std::max(1, depth / 2); ++j)
    {
        uint8_t* target = next + j * nextSliceBytes;
        BlitImage(Slice(target, nextWidth, nextHeight, format), Slice(level + 2 * j * sliceBytes, width, height, format),
                  kBlitBilinearFiltering);
        BlitImage(scratchSlice, Slice(level + (2 * j + 1) * sliceBytes, width, height, format), kBlitBilinearFiltering);
        // The sum is an int, so it cannot wrap: 255 and 254 give 509 >> 1 = 254.
        for (size_t i = 0; i < nextSliceBytes; ++i)
            target[i] = static_cast<uint8_t>((target[i] + scratch[i]) >> 1);
    }
}
} // namespace

void GenerateMipmaps(uint8_t* data, int width, int height, int depth, TextureFormat format)
{
    // The largest side decides, depth included: 4 x 4 x 16 has 5 levels, and width and height stay
    // at 1 for the last three.
    const int levels = CalculateMipCount(width, height, depth);
    const int bytes = TextureFormatBytesPerPixel(format);
    OwnedBlock<uint8_t> scratch;
    if (depth >= 2)
    {
        // Sized for a slice of level 1, the largest one built, so one block serves the smaller
        // levels too.
        const size_t scratchBytes = (static_cast<size_t>(std::max(1, width / 2)) * std::max(1, height / 2) + 1) * bytes;
        scratch = TAMSO_MALLOC_OWNED(uint8_t, kMemTempAlloc, scratchBytes, 16);
    }
    uint8_t* level = data;
    for (int i = 1; i < levels; ++i)
    {
        // Uses the sides of the current level, so it has to come before they are halved below.
        uint8_t* next = level + static_cast<size_t>(width) * height * depth * bytes;
        if (depth < 2)
            BlitImage(Slice(next, std::max(1, width / 2), std::max(1, height / 2), format), Slice(level, width, height, format),
                      kBlitBilinearFiltering);
        else
            BuildVolumeLevel(level, next, width, height, depth, format, scratch.get());
        level = next;
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        depth = std::max(1, depth / 2);
    }
}
