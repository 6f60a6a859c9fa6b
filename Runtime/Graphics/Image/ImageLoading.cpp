/*
 * Tries the two decoders in turn and, when both fail, paints a small fixed picture into the same
 * target, while still returning false.
 */
#include <cstring>

#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kPlaceholderSize = 8;

// A red question mark on white, rows in storage order (the first row is the bottom).
constexpr char kPlaceholderRows[kPlaceholderSize][kPlaceholderSize + 1] = {
    "WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW",
};

void WritePlaceholder(ImageDecodeTarget& target)
{
    ImageRef image;
    // Asks for the shape again, because a decoder that failed midway may have left the target with
    // the shape of its own picture.
    if (!target.PrepareImage(kPlaceholderSize, kPlaceholderSize, kTexFormatRGB24, image))
        return;
    for (int y = 0; y < kPlaceholderSize; ++y)
    {
        uint8_t* out = image.GetRowPtr(y);
        for (int x = 0; x < kPlaceholderSize; ++x, out += 3)
        {
            // Red is (255, 0, 0) and white (255, 255, 255), so the first channel is the same for
            // both.
            const bool red = kPlaceholderRows[y][x] == 'R';
            out[0] = 255;
            out[1] = red ? 0 : 255;
            out[2] = red ? 0 : 255;
        }
    }
}
} // namespace

bool LoadImageFromMemory(ImageDecodeTarget& target, const void* data, size_t size)
{
    // The second decoder runs only if the first returned false.
    if (DecodeJPEGIntoImage(target, data, size) || DecodePNGIntoImage(target, data, size))
        return true;
    WritePlaceholder(target);
    ErrorString("Could not load image: the data is neither a decodable JPEG nor PNG; using the placeholder image");
    return false;
}
