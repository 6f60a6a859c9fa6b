/*
 * Decodes PVRTC and ETC2 images to RGBA32 and fits them to a destination of another size by
 * cropping. When both sizes agree the decoder writes straight into the destination. Otherwise the
 * whole image goes to a temporary buffer and the rows and columns both sizes share are copied, so
 * a failed decode on that path leaves the destination untouched. DXT and ETC1 are not accepted
 * here.
 */
#include "Runtime/Graphics/Texture/CompressedImageDecoding.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Image/ImageSizes.h"
#include "Runtime/Graphics/Texture/ETCDecoder.h"
#include "Runtime/Graphics/Texture/PVRTCDecoder.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
bool DecodeFullImage(TextureFormat format, int width, int height, const uint8_t* source, uint8_t* rgba)
{
    // Derived from size and format, not measured: the caller must supply that many bytes.
    const size_t sourceSize = static_cast<size_t>(CalculateImageSize(width, height, format));
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
        {
            // Relies on the 2-bit formats being numbered before the 4-bit ones.
            const bool twoBits = format <= kTexFormatPVRTC_RGBA2;
            // DecodePVRTC takes no source size, so the bound is checked here.
            if (PVRTCImageBytes(width, height, twoBits) > sourceSize)
                return false;
            DecodePVRTC(source, width, height, twoBits, rgba);
            return true;
        }
        case kTexFormatETC2_RGB:
            return DecodeETC2RGB(rgba, source, sourceSize, width, height);
        case kTexFormatETC2_RGBA1:
            return DecodeETC2RGBA1(rgba, source, sourceSize, width, height);
        case kTexFormatETC2_RGBA8:
            return DecodeETC2RGBA8(rgba, source, sourceSize, width, height);
        default:
            return false;
    }
}

bool IsDecodable(TextureFormat format)
{
    return (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4) ||
           (format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8);
}
} // namespace

bool DecodeCompressedImage(TextureFormat format, int width, int height, const uint8_t* source, int destinationWidth,
                           int destinationHeight, uint8_t* destination)
{
    if (!IsDecodable(format) || width <= 0 || height <= 0 || destinationWidth <= 0 || destinationHeight <= 0)
        return false;
    if (destinationWidth == width && destinationHeight == height)
        return DecodeFullImage(format, width, height, source, destination);
    dynamic_array<uint8_t> decoded(static_cast<size_t>(width) * height * 4, kMemTempAlloc);
    if (!DecodeFullImage(format, width, height, source, decoded.data()))
        return false;
    const int columns = std::min(width, destinationWidth);
    const int rows = std::min(height, destinationHeight);
    // From 8x8 into 5x5, five rows of 20 bytes move from a 32-byte stride to a 20-byte one. A
    // larger destination keeps its old pixels outside the copied area.
    for (int row = 0; row < rows; ++row)
        std::memcpy(destination + static_cast<size_t>(row) * destinationWidth * 4,
                    decoded.data() + static_cast<size_t>(row) * width * 4, static_cast<size_t>(columns) * 4);
    return true;
}
