#pragma once

#include "Runtime/Graphics/Image/ImageRef.h"

// An image that owns its pixel block: height * rowBytes + 16 spare bytes, 16-byte aligned,
// allocated only for an uncompressed format and a positive size. rowBytes is always
// width * bytes per pixel.
class ImageBuffer : public ImageRef
{
public:
    ImageBuffer() = default;
    ImageBuffer(int width, int height, TextureFormat format);
    ~ImageBuffer();
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    // Takes the new shape. The old block is kept when it is at least as large (exactSize
    // false) or exactly as large (exactSize true); contents are not preserved.
    void Reinit(int width, int height, TextureFormat format, bool exactSize);

    // Replaces the contents with the source converted to the new shape; the source may be
    // this buffer.
    void ConvertFrom(const ImageRef& source, int width, int height, TextureFormat format, int scaleMode);

    // ConvertFrom itself when the shape differs.
    void ReformatIfNeeded(int width, int height, TextureFormat format, int scaleMode);

private:
    static uint8_t* Allocate(int width, int height, TextureFormat format);
    static void Free(uint8_t* block);
    void SetShape(int width, int height, TextureFormat format, uint8_t* block);
};
