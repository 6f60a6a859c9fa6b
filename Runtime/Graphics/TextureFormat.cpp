#include "Runtime/Graphics/TextureFormat.h"

int GetBytesPerPixel(int format)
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
        default:
            return 0;
    }
}

int GetRowBytesFromWidthAndFormat(int width, int format)
{
    return width * GetBytesPerPixel(format);
}

bool IsImageRefFormat(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatRGB24Alternate) || format == kTexFormatRGBA4444 ||
           format == kTexFormatBGRA32;
}

bool IsDXTFormat(int format)
{
    return format >= kTexFormatDXT1 && format <= kTexFormatDXT5;
}

bool IsOtherCompressedFormat(int format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatASTC_RGBA_12x12 && format != kTexFormatBGRA32;
}
