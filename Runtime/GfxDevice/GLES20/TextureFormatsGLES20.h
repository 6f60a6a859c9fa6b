#pragma once

#include <GLES2/gl2.h>

#include "Runtime/Graphics/TextureFormat.h"

// How the GLES2 device hands each texture format to GL.
struct TextureFormatGLES20
{
    GLenum linearFormat;  // 0: GL cannot take the format
    GLenum srgbFormat;
    GLenum type;          // 0 for compressed formats
    TextureFormat fallbackFormat;  // the format to convert to when GL cannot take it
};

// The row of a texture format number; numbers outside 0..59 get the empty row (fallback RGBA32).
const TextureFormatGLES20& GetTextureFormatGLES20(TextureFormat format);

// The format an upload sends to GL: the format itself when the GPU takes it, else its
// fallback. A block-compressed format the GPU lacks is decompressed first, with a console
// warning naming its family.
struct TextureUploadFormat
{
    TextureFormat format;
    bool compressed;  // sent with glCompressedTexImage2D
    bool decompress;  // decoded on the CPU into RGBA32 first
};
TextureUploadFormat ResolveUploadFormat(TextureFormat format);

// The internal format and byte size of one compressed level; internalFormat 0 when the format
// has no compressed GL format.
struct CompressedUploadFormat
{
    GLenum internalFormat;
    int imageSize;
};
CompressedUploadFormat GetCompressedUploadFormat(TextureFormat format, bool srgb, int width, int height);

// Colour spaces 1 and 2 select the sRGB column.
inline bool UsesSRGBColumn(int colorSpace)
{
    return colorSpace == 1 || colorSpace == 2;
}
