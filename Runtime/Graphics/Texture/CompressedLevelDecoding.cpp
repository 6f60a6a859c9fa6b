/*
 * Picks the CPU decoder for one compressed level by its format and passes back its success or
 * failure. The output has the level's own size, with no cropping. The DXT and ETC decoders are
 * given the source size, whereas the PVRTC one is not, so its bound is checked and logged here.
 */
#include "Runtime/Graphics/Texture/CompressedLevelDecoding.h"

#include "Runtime/Graphics/Texture/DXTDecoder.h"
#include "Runtime/Graphics/Texture/ETCDecoder.h"
#include "Runtime/Graphics/Texture/PVRTCDecoder.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

bool DecodeCompressedLevel(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                           uint8_t* rgba)
{
    switch (format)
    {
        case kTexFormatDXT1:
        case kTexFormatDXT3:
        case kTexFormatDXT5:
            // The destination has the level's size, hence the repeated pair.
            return DecompressBlocks(format, width, height, source, sourceSize, width, height, rgba);
        // ETC1 data is also valid ETC2 RGB data, so one decoder serves both.
        case kTexFormatETC_RGB4:
        case kTexFormatETC2_RGB:
            return DecodeETC2RGB(rgba, source, sourceSize, width, height);
        case kTexFormatETC2_RGBA1:
            return DecodeETC2RGBA1(rgba, source, sourceSize, width, height);
        case kTexFormatETC2_RGBA8:
            return DecodeETC2RGBA8(rgba, source, sourceSize, width, height);
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
        {
            const bool twoBits = format <= kTexFormatPVRTC_RGBA2;
            // Computed ahead of the checks because the message prints it, even when the image size
            // is what gets refused.
            const size_t needed = PVRTCImageBytes(width, height, twoBits);
            if (source == nullptr || width <= 0 || height <= 0 || sourceSize < needed)
            {
                ErrorString(FormatString("Cannot decode PVRTC image data: %zu bytes for a %dx%d image that needs %zu",
                                         sourceSize, width, height, needed)
                                .c_str());
                return false;
            }
            DecodePVRTC(source, width, height, twoBits, rgba);
            return true;
        }
        default:
            ErrorString(FormatString("Cannot decompress texture format %d on the CPU", format).c_str());
            return false;
    }
}
