/*
 * Allocates zero-filled frames of four bytes a pixel, widening the sizes before multiplying to
 * avoid int overflow.
 */
#include "Platform/Media/PixelBuffer.h"

PixelBuffer::PixelBuffer(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0)
{
}

PixelBufferRef CreatePixelBuffer(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return std::make_shared<PixelBuffer>(width, height);
}
