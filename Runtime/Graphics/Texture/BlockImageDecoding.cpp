/*
 * Validates the source of a 4 x 4 block image before decoding and logs the reason for a refusal.
 */
#include "Runtime/Graphics/Texture/BlockImageDecoding.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

bool CheckBlockSource(const char* formatName, int width, int height, size_t blockBytes, const uint8_t* source,
                      size_t sourceSize)
{
    // Must come first: a negative size would become a huge size_t below.
    if (width < 0 || height < 0)
    {
        ErrorString(FormatString("Cannot decode %s image data: invalid image size %dx%d", formatName, width, height).c_str());
        return false;
    }
    // Partial blocks count whole: 5x5 pixels at 8 bytes a block need 2 * 2 * 8 = 32. An empty
    // image needs 0 and passes with a null source.
    const size_t needed = ((static_cast<size_t>(width) + 3) / 4) * ((static_cast<size_t>(height) + 3) / 4) * blockBytes;
    if (sourceSize < needed || (needed > 0 && source == nullptr))
    {
        ErrorString(FormatString("Cannot decode %s image data: %zu bytes for a %dx%d image that needs %zu", formatName,
                                 sourceSize, width, height, needed)
                        .c_str());
        return false;
    }
    return true;
}
