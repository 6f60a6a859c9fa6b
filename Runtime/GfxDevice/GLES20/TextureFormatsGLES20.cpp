/*
 * Translates engine texture formats into GLES2 upload parameters through one constant table.
 * ResolveUploadFormat comes first in an upload: it keeps a format that has both a GL entry and GPU
 * support, and otherwise names the fallback and says whether blocks must be decoded. The resulting
 * format is then looked up again, through GetCompressedUploadFormat for block data or
 * GetTextureFormatGLES20 for plain pixels. A GL format of zero means that GL has no equivalent,
 * and callers test for it before uploading.
 */
#include "Runtime/GfxDevice/GLES20/TextureFormatsGLES20.h"

#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Stands in for formats without a row; its zero linear format makes ResolveUploadFormat turn to
// RGBA32.
const TextureFormatGLES20 kNoGLFormat = {0, 0, 0, kTexFormatRGBA32};

struct FormatRow
{
    TextureFormat format;
    TextureFormatGLES20 gl;
};

// GL reads 4-4-4-4 words with red in the top bits, so ARGB4444 (alpha on top) is converted to
// RGBA4444. Format 6 holds four 32-bit floats, which no GL type of this device reads: it is
// converted too.
const FormatRow kFormatRows[] = {
    {kTexFormatAlpha8, {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, kTexFormatRGBA32}},
    {kTexFormatARGB4444, {0, 0, 0, kTexFormatRGBA4444}},
    {kTexFormatRGB24, {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, kTexFormatRGBA32}},
    {kTexFormatRGBA32, {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, kTexFormatRGBA32}},
    {kTexFormatARGB32, {0, 0, 0, kTexFormatRGBA32}},
    {kTexFormatRGB565, {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kTexFormatRGBA32}},
    {kTexFormatRGB24Alternate, {0, 0, 0, kTexFormatRGB24}},
    {kTexFormatAlpha16, {0, 0, 0, kTexFormatAlpha8}},
    {kTexFormatDXT1, {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, 0, kTexFormatRGBA32}},
    {kTexFormatDXT3, {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, kTexFormatRGBA32}},
    {kTexFormatDXT5, {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, kTexFormatRGBA32}},
    {kTexFormatRGBA4444, {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, kTexFormatRGBA32}},
    {kTexFormatPVRTC_RGB2, {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, kTexFormatRGBA32}},
    {kTexFormatPVRTC_RGBA2, {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, kTexFormatRGBA32}},
    {kTexFormatPVRTC_RGB4, {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, kTexFormatRGBA32}},
    {kTexFormatPVRTC_RGBA4, {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, kTexFormatRGBA32}},
    {kTexFormatETC_RGB4, {GL_ETC1_RGB8_OES, 0, 0, kTexFormatRGBA32}},
    {kTexFormatATC_RGB4, {GL_ATC_RGB_AMD, 0, 0, kTexFormatRGBA32}},
    {kTexFormatATC_RGBA8, {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, kTexFormatRGBA32}},
    {kTexFormatBGRA32, {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, kTexFormatRGBA32}},
};

const char* CompressedFamilyName(TextureFormat format)
{
    // The range test relies on the PVRTC values being consecutive in the enum.
    if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
        return "PVRTC";
    if (IsDXTFormat(format))
        return "DXT";
    if (format == kTexFormatETC_RGB4)
        return "ETC";
    if (format == kTexFormatATC_RGB4 || format == kTexFormatATC_RGBA8)
        return "ATC";
    return nullptr;
}

// Bytes of one compressed level as GL counts them.
int CompressedImageSize(TextureFormat format, int width, int height)
{
    // Partial blocks count as whole 4x4 blocks: 10x6 pixels take 3 * 2 = 6 blocks, which is 48
    // bytes at 8 bytes a block or 96 at 16.
    const int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    switch (format)
    {
        case kTexFormatPVRTC_RGB2:
        case kTexFormatPVRTC_RGBA2:
            // Small PVRTC levels are counted as at least 16x8 pixels at 2 bits each, so a 4x4
            // level still takes 2 * 16 * 8 / 8 = 32 bytes.
            return (2 * std::max(width, 16) * std::max(height, 8) + 7) / 8;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            // At 4 bits per pixel the minimum is 8x8, again 32 bytes.
            return (4 * std::max(width, 8) * std::max(height, 8) + 7) / 8;
        case kTexFormatDXT3:
        case kTexFormatDXT5:
        case kTexFormatATC_RGBA8:
            return blocks * 16;
        default:
            return blocks * 8;
    }
}
}

const TextureFormatGLES20& GetTextureFormatGLES20(TextureFormat format)
{
    for (const FormatRow& row : kFormatRows)
    {
        if (row.format == format)
            return row.gl;
    }
    return kNoGLFormat;
}

TextureUploadFormat ResolveUploadFormat(TextureFormat format)
{
    TextureUploadFormat result = {format, TextureFormatIsCompressed(format), false};
    const TextureFormatGLES20& gl = GetTextureFormatGLES20(format);
    const int number = format;
    // The range tests must stay in front, because the format number indexes the capability array.
    const bool supported = number >= 0 && number < kTexFormatCount && GetGraphicsCaps().supportsTextureFormat[number];
    if (gl.linearFormat > 0 && supported)
        return result;
    if (result.compressed)
    {
        // The result now describes plain pixels, so both flags change together. Compressed rows
        // all name RGBA32 as fallback, which is what the CPU decoder produces.
        result.compressed = false;
        result.decompress = true;
        if (const char* family = CompressedFamilyName(format))
            PrintConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
    }
    result.format = gl.fallbackFormat;
    return result;
}

CompressedUploadFormat GetCompressedUploadFormat(TextureFormat format, bool srgb, int width, int height)
{
    const TextureFormatGLES20& gl = GetTextureFormatGLES20(format);
    // Uncompressed rows carry a pixel type and are refused here. PVRTC, ETC and ATC rows have no
    // sRGB entry, so asking for sRGB also gives internal format 0.
    if (gl.type != 0 || !TextureFormatIsCompressed(format))
        return {0, 0};
    return {srgb ? gl.srgbFormat : gl.linearFormat, CompressedImageSize(format, width, height)};
}
