/*
 * Answers size and class questions about texture and render texture format codes, without any
 * state. Several class tests compare a code against a range, so they rest on the numeric order of
 * the enum values: a new code placed inside a range joins that class by itself.
 */
#include "Runtime/Graphics/TextureFormat.h"

int TextureFormatBytesPerPixel(TextureFormat format)
{
    switch (format)
    {
        case kTexFormatAlpha8:
            return 1;
        case kTexFormatARGB4444:
        case kTexFormatRGB565:
        case kTexFormatAlpha16:
        case kTexFormatRGBA4444:
            return 2;
        case kTexFormatRGB24:
        case kTexFormatRGB24Alternate:
            return 3;
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatBGRA32:
            return 4;
        case kTexFormatRGBAFloat:
            return 16;
        // Compressed formats end up here, so GetRowBytesFromWidthAndFormat returns 0 for them too.
        default:
            return 0;
    }
}

int GetRowBytesFromWidthAndFormat(int width, TextureFormat format)
{
    return width * TextureFormatBytesPerPixel(format);
}

bool IsImageRefFormat(TextureFormat format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGB24Alternate) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

bool IsDXTFormat(TextureFormat format)
{
    return format >= kTexFormatDXT1 && format <= kTexFormatDXT5;
}

bool IsOtherCompressedFormat(TextureFormat format)
{
    // BGRA32 is taken out by name, so it does not count as compressed even if its code falls
    // inside the range.
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatASTC_RGBA_12x12 && format != kTexFormatBGRA32;
}

bool TextureFormatIsValid(TextureFormat format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGBA4444) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatASTC_RGBA_12x12);
}

bool TextureFormatIsCompressed(TextureFormat format)
{
    return IsDXTFormat(format) || IsOtherCompressedFormat(format);
}

int TextureFormatBlockEdge(TextureFormat format)
{
    const bool fourByFour = IsDXTFormat(format) || (format >= kTexFormatETC_RGB4 && format <= kTexFormatATC_RGBA8) ||
                            (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8);
    return fourByFour ? 4 : 1;
}

int TextureFormatMinEdge(TextureFormat format)
{
    // PVRTC needs at least two blocks per axis: two of 8 pixels make 16 here, two of 4 make 8
    // below.
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    return TextureFormatBlockEdge(format);
}

int RenderTextureFormatBytesPerPixel(int format)
{
    // Indexed by format code, so the entries must stay in the order of the codes.
    static const int kBytes[kRTFormatCountOfCodes] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
    return format >= 0 && format < kRTFormatCountOfCodes ? kBytes[format] : 0;
}

bool RTFormatIsDepth(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

bool RTFormatNeedsFilterCapability(int format)
{
    // Builds on RTFormatIsDepth, so a format added there changes this answer as well.
    return RTFormatIsDepth(format) || format == kRTFormatARGBHalf || format == 13 || format == 15;
}
