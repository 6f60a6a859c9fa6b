/*
 * Extends the valid rows to the right first and then copies the last of them, by now full width,
 * downwards, so the bottom right area gets the corner pixel.
 */
#include "Runtime/Graphics/Image/ImageEdgePadding.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/TextureFormat.h"

void PadImageByEdgeReplication(const ImageRef& image, int validWidth, int validHeight)
{
    if (image.GetImageData() == nullptr || validWidth < 1 || validHeight < 1)
        return;
    const int width = image.GetWidth();
    // Without the clamp, edge and lastValidRow could point outside the image.
    validWidth = std::min(validWidth, width);
    validHeight = std::min(validHeight, image.GetHeight());
    const int bytes = TextureFormatBytesPerPixel(image.GetFormat());
    for (int y = 0; y < validHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        // With validWidth 5 and 4 bytes per pixel, edge is byte 16 of the row.
        const uint8_t* edge = row + (validWidth - 1) * bytes;
        for (int x = validWidth; x < width; ++x)
            std::memcpy(row + x * bytes, edge, bytes);
    }
    const uint8_t* lastValidRow = image.GetRowPtr(validHeight - 1);
    for (int y = validHeight; y < image.GetHeight(); ++y)
        std::memcpy(image.GetRowPtr(y), lastValidRow, static_cast<size_t>(width) * bytes);
}
