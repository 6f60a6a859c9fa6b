#pragma once

#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// A non-owning description of one texture image; row 0 is the bottom of the picture. The
// data pointer is kept only for a positive size and an uncompressed format (1 to 8, 13,
// 37); every operation on an image without data does nothing.
class ImageRef
{
public:
    ImageRef() = default;
    ImageRef(TextureFormat format, int width, int height, int rowBytes, void* data);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Data; }
    uint8_t* GetRowPtr(int row) const { return m_Data + static_cast<intptr_t>(row) * m_RowBytes; }

protected:
    static uint8_t* ValidData(TextureFormat format, int width, int height, void* data);

    TextureFormat m_Format{};  // 0: no image
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Data = nullptr;
};

// The part of the image inside the rectangle, sharing its pixels; a rectangle reaching past
// an edge is cut at that edge.
void ClipImageRef(ImageRef& out, const ImageRef& image, int x, int y, int width, int height);

// Converts the source into the destination through the blitter (scaleMode 0: at the same
// size, clipped to the common area; 2: scaled to the destination size).
void BlitImage(const ImageRef& destination, const ImageRef& source, int scaleMode);

// Reverses the order of the rows in place.
void FlipImageY(const ImageRef& image);
