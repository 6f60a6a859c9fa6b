/*
 * Moves compressed images as whole 4 x 4 blocks without decoding them. Both functions turn pixel
 * sizes into block counts and address tightly packed block rows.
 */
#include "Runtime/Graphics/Image/CompressedBlockCopy.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image/ImageSizes.h"

namespace
{
int BlockCount(int pixels)
{
    // Rounds up, as a partly filled block is still stored whole: 5 pixels take 2 blocks. Sizes of
    // zero or less take none.
    return pixels > 0 ? (pixels + 3) / 4 : 0;
}
} // namespace

void CopyCompressedBlocks(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, bool clearRest)
{
    const size_t blockBytes = static_cast<size_t>(GetCompressedBlockBytes(format));
    const size_t sourceRowBytes = BlockCount(sourceWidth) * blockBytes;
    const size_t destinationRowBytes = BlockCount(destinationWidth) * blockBytes;
    const size_t copiedBytes = std::min(sourceRowBytes, destinationRowBytes);
    const int destinationRows = BlockCount(destinationHeight);
    const int copiedRows = std::min(BlockCount(sourceHeight), destinationRows);
    for (int row = 0; row < copiedRows; ++row)
    {
        uint8_t* to = destination + row * destinationRowBytes;
        std::memcpy(to, source + row * sourceRowBytes, copiedBytes);
        // Clears the blocks to the right of the copied ones; the rows below are cleared after the
        // loop.
        if (clearRest)
            std::memset(to + copiedBytes, 0, destinationRowBytes - copiedBytes);
    }
    if (clearRest && copiedRows < destinationRows)
        std::memset(destination + copiedRows * destinationRowBytes, 0, (destinationRows - copiedRows) * destinationRowBytes);
}

void ExpandDXT1BlocksToDXT5(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                            int destinationWidth)
{
    // The destination must be at least as wide and high in blocks as the source, since nothing is
    // clipped here.
    const int blocksPerRow = BlockCount(sourceWidth);
    const size_t destinationRowBytes = static_cast<size_t>(BlockCount(destinationWidth)) * 16;
    for (int row = 0; row < BlockCount(sourceHeight); ++row)
    {
        uint8_t* to = destination + row * destinationRowBytes;
        for (int block = 0; block < blocksPerRow; ++block, to += 16, source += 8)
        {
            // With equal alpha endpoints of 255, index 7 decodes to 255, so all-ones bytes mean
            // opaque. The colour half is copied unchanged.
            std::memset(to, 0xFF, 8);
            std::memcpy(to + 8, source, 8);
        }
    }
}
