#include "Runtime/GfxDevice/GLES20/TextureReadbackGLES20.h"

#include "Runtime/GfxDevice/GLES20/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/TextureFormatsGLES20.h"
#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
bool IsReadableImageFormat(int format)
{
    return format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
           format == kTexFormatARGB32 || format == kTexFormatRGB565;
}

bool RectangleFits(const ImageRef& image, int width, int height, int destX, int destY)
{
    if (destX >= 0 && destY >= 0 && width >= 0 && height >= 0 &&
        static_cast<int64_t>(destX) + width <= image.GetWidth() && static_cast<int64_t>(destY) + height <= image.GetHeight())
        return true;
    ErrorString(FormatString("Read-back rectangle %dx%d at (%d, %d) does not fit into the %dx%d image", width, height,
                             destX, destY, image.GetWidth(), image.GetHeight())
                    .c_str());
    return false;
}
}

bool ReadbackImageGLES(const ImageRef& image, int x, int y, int width, int height, int destX, int destY)
{
    const int format = image.GetFormat();
    if (image.GetImageData() == nullptr || !IsReadableImageFormat(format) ||
        !RectangleFits(image, width, height, destX, destY))
        return false;
    if (width == 0 || height == 0)
        return true;
    const GLES2Api& gl = GetGLES2Api();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int bytesPerPixel = GetBytesPerPixel(format);
    GLint readFormat = 0;
    GLint readType = 0;
    gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    const TextureFormatGLES20& row = GetTextureFormatGLES20(format);
    const bool direct = row.linearFormat != 0 && static_cast<GLenum>(readFormat) == row.linearFormat &&
                        static_cast<GLenum>(readType) == row.type && width == image.GetWidth() &&
                        image.GetRowBytes() == width * bytesPerPixel;
    if (direct)
    {
        gl.ReadPixels(x, y, width, height, row.linearFormat, row.type, image.GetRowPtr(destY) + destX * bytesPerPixel);
        return true;
    }
    dynamic_array<uint8_t> pixels(static_cast<size_t>(width) * height * 4, kMemTempAlloc);
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ImageRef destination;
    ClipImageRef(destination, image, destX, destY, width, height);
    BlitImage(destination, ImageRef(kTexFormatRGBA32, width, height, width * 4, pixels.data()), 0);
    return true;
}
