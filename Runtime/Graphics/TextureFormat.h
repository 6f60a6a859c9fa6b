#pragma once

// Texture format numbers as stored in serialized textures and handed to the device; stored as
// int, so a number read from a file may lie outside the enum (TextureFormatIsValid tells).
enum TextureFormat : int
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatRGBAFloat = 6, // four 32-bit floats
    kTexFormatRGB565 = 7,
    kTexFormatRGB24Alternate = 8, // same layout as RGB24
    kTexFormatAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatBGRA32 = 37,
    kTexFormatUnstoredFirst = 38, // 38 to 40: compressed formats whose images take no bytes
    kTexFormatUnstoredLast = 40,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGBA_12x12 = 59
};

enum RenderTextureFormat : int
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatCountOfCodes = 21
};

// Valid codes are 1..13 and 30..59.
bool TextureFormatIsValid(TextureFormat format);
// 10..12 and 30..59 except 37.
bool TextureFormatIsCompressed(TextureFormat format);

// Bytes per pixel of an uncompressed format; 0 for compressed and unknown numbers.
int TextureFormatBytesPerPixel(TextureFormat format);
// The largest bytes per pixel of any format.
constexpr int MaxTextureFormatBytesPerPixel()
{
    return 16;
}

// Edge of the pixel blocks image sizes are raised to: 4 for 10..12, 34..36 and 41..47, else 1.
int TextureFormatBlockEdge(TextureFormat format);
// Smallest edge a compressed mip level is decoded at (16 for PVRTC 2-bit, 8 for PVRTC 4-bit).
int TextureFormatMinEdge(TextureFormat format);

// Bytes per pixel of the colour surface of a render-texture format; 0 for unknown codes.
int RenderTextureFormatBytesPerPixel(int format);
// The depth format 1 and the shadow-map format 3.
bool RTFormatIsDepth(int format);
// Formats that need a device capability to be filtered: 1, 2, 3, 13 and 15.
bool RTFormatNeedsFilterCapability(int format);

// width * bytes per pixel.
int GetRowBytesFromWidthAndFormat(int width, TextureFormat format);

// True for the numbers an image can hold uncompressed pixels of: 1 to 8, 13 and 37.
bool IsImageRefFormat(TextureFormat format);

// True for the DXT formats 10 to 12.
bool IsDXTFormat(TextureFormat format);

// True for the block-compressed formats other than DXT: 30 to 36 and 38 to 59.
bool IsOtherCompressedFormat(TextureFormat format);
