#include "Runtime/Textures/TextureImageLoading.h"

#include <cstring>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Texture/BuiltinTexturePixels.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Shapes the texture for the picture, reusing its pixel memory when size and format already
// match, and copies the picture into level 0 of its first image.
bool CopyIntoTexture(Texture2D& texture, const ImageRef& picture)
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const TextureFormat format = static_cast<TextureFormat>(picture.GetFormat());
    const bool sameShape = texture.GetPixelWidth() == width && texture.GetPixelHeight() == height &&
                           texture.GetTextureFormat() == format && texture.GetRawImageData() != nullptr;
    if (!sameShape && !texture.AllocateImage(width, height, format, texture.UsesMipMaps() ? Texture2D::kMipmapMask : 0, 1))
        return false;
    ImageRef image;
    if (!texture.GetWriteImageRef(image, 0, 0))
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * TextureFormatBytesPerPixel(format);
    for (int y = 0; y < height; ++y)
        std::memcpy(image.GetRowPtr(y), picture.GetRowPtr(y), rowBytes);
    return true;
}

bool DecodeImage(Texture2D& texture, const void* data, size_t size, ImageBuffer& picture)
{
    ImageBufferDecodeTarget target(picture);
    if (DecodeJPEGIntoImage(target, data, size) || DecodePNGIntoImage(target, data, size))
        return true;
    ErrorStringWithID("Could not load the image into the texture: the data is neither a decodable JPEG nor PNG",
                      texture.GetInstanceID());
    return false;
}

// The placeholder's 8 x 8 RGB24 pixels in storage order (row 0 is the bottom of the picture):
// a red question mark on white.
const char* const kPlaceholderRows[kPlaceholderSide] = {"...RR...", "...RR...", "........", "...RR...",
                                                        "....RR..", ".RR..RR.", ".RR..RR.", "..RRRR.."};

void PlaceholderPixel(uint8_t* pixel, int x, int y, int, int)
{
    const bool red = kPlaceholderRows[y][x] == 'R';
    pixel[0] = 255;
    pixel[1] = red ? 0 : 255;
    pixel[2] = red ? 0 : 255;
}

bool LoadDecodedImage(Texture2D& texture, const ImageBuffer& picture, bool compressRequest, bool markNonReadable)
{
    // A device that compresses on load would get a DXT1 (JPEG) or DXT5 (PNG) texture; there is
    // no compressor to fill it, so such a load is refused.
    if (compressRequest && GetGraphicsCaps().textureLoadOption)
        return false;
    if (!CopyIntoTexture(texture, picture))
        return false;
    if (markNonReadable)
    {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageAndMipmaps();
    return true;
}
}

bool LoadImageIntoTexture(Texture2D& texture, const void* data, size_t size, bool compressRequest, bool markNonReadable)
{
    // The picture is decoded aside first, so that a file that fails half-way leaves the
    // texture untouched.
    ImageBuffer picture;
    return DecodeImage(texture, data, size, picture) &&
           LoadDecodedImage(texture, picture, compressRequest, markNonReadable);
}

bool LoadImageOrPlaceholderIntoTexture(Texture2D& texture, const void* data, size_t size, bool compressRequest)
{
    ImageBuffer picture;
    if (DecodeImage(texture, data, size, picture))
        return LoadDecodedImage(texture, picture, compressRequest, false);
    if (texture.AllocateImage(kPlaceholderSide, kPlaceholderSide, kTexFormatRGB24, 0, 1))
    {
        FillPixels(texture.GetRawImageData(), kPlaceholderSide, kPlaceholderSide, 3, &PlaceholderPixel);
        texture.UpdateImageAndMipmaps();
    }
    return false;
}

bool DecodeImageIntoTexture(Texture2D& texture, const void* data, size_t size)
{
    ImageBuffer picture;
    if (!DecodeImage(texture, data, size, picture) || !CopyIntoTexture(texture, picture))
        return false;
    texture.RebuildMipMaps();
    return true;
}
