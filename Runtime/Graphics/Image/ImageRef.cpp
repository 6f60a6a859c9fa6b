/*
 * Builds views of pixel memory and passes them to the blitter as surfaces. ValidData drops the
 * pointer for an unusable size or format, so the later operations need to test only the pointer.
 * Clipping moves no pixels; it yields another view with the same row stride.
 */
#include "Runtime/Graphics/Image/ImageRef.h"

#include <algorithm>

#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/SurfaceClearAndFlip.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
BlitSurface SurfaceForImage(const ImageRef& image)
{
    PixelFormat format;
    PixelFormatForTextureFormat(format, image.GetFormat());
    BlitSurface surface;
    InitBlitSurface(surface, image.GetWidth(), image.GetHeight(), image.GetRowBytes(), format, image.GetImageData());
    return surface;
}

// Start and length of [start, start + length) cut to [0, size).
void ClipSpan(int start, int length, int size, int& clippedStart, int& clippedLength)
{
    // Start -3, length 10 and size 5 give start 0 and length 5; start 8 and length 2 give start 5
    // and length 0. The end is added up in 64 bits so that a large start plus length cannot
    // overflow.
    clippedStart = std::clamp(start, 0, size);
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(start) + length, size);
    clippedLength = static_cast<int>(std::max<int64_t>(end - clippedStart, 0));
}
} // namespace

uint8_t* ImageRef::ValidData(TextureFormat format, int width, int height, void* data)
{
    if (data == nullptr || width <= 0 || height <= 0 || !IsImageRefFormat(format))
        return nullptr;
    return static_cast<uint8_t*>(data);
}

// Format and size are kept even when the pointer is dropped, so a positive width does not prove
// that there are pixels.
ImageRef::ImageRef(TextureFormat format, int width, int height, int rowBytes, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes), m_Data(ValidData(format, width, height, data))
{
}

void ClipImageRef(ImageRef& out, const ImageRef& image, int x, int y, int width, int height)
{
    int clippedX, clippedY, clippedWidth, clippedHeight;
    ClipSpan(x, width, image.GetWidth(), clippedX, clippedWidth);
    ClipSpan(y, height, image.GetHeight(), clippedY, clippedHeight);
    uint8_t* data = nullptr;
    if (image.GetImageData() != nullptr && clippedWidth > 0 && clippedHeight > 0)
        data = image.GetRowPtr(clippedY) + clippedX * TextureFormatBytesPerPixel(image.GetFormat());
    // The stride stays that of the whole image, since the rows of the cut are still that far
    // apart.
    out = ImageRef(image.GetFormat(), clippedWidth, clippedHeight, image.GetRowBytes(), data);
}

void BlitImage(const ImageRef& destination, const ImageRef& source, int scaleMode)
{
    if (destination.GetImageData() == nullptr || source.GetImageData() == nullptr)
        return;
    BlitSurfaces(SurfaceForImage(destination), SurfaceForImage(source), scaleMode);
}

void FlipImageY(const ImageRef& image)
{
    if (image.GetImageData() != nullptr)
        FlipSurfaceRows(SurfaceForImage(image));
}
