/*
 * Manages the heap block behind an image and the shape that describes it. Reinit changes the shape
 * and reuses the block when it can, without converting pixels; ConvertFrom and ReformatIfNeeded
 * blit the picture into a new block. Each path ends in SetShape, which records shape and pointer
 * together.
 */
#include "Runtime/Graphics/Image/ImageBuffer.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// The measure two shapes are compared by when a block is reused.
int64_t ShapeMeasure(int height, int rowBytes, TextureFormat format)
{
    return TextureFormatBytesPerPixel(format) + static_cast<int64_t>(height) * rowBytes;
}

constexpr int kSpareBytes = 16;
} // namespace

uint8_t* ImageBuffer::Allocate(int width, int height, TextureFormat format)
{
    // An empty size or an unsupported format gives no block.
    if (width <= 0 || height <= 0 || !IsImageRefFormat(format))
        return nullptr;
    // Widening to size_t first keeps the product out of int arithmetic.
    const size_t size = static_cast<size_t>(height) * width * TextureFormatBytesPerPixel(format) + kSpareBytes;
    return static_cast<uint8_t*>(TAMSO_MALLOC_ALIGNED(kMemNewDelete, size, 16));
}

void ImageBuffer::Free(uint8_t* block)
{
    TAMSO_FREE(kMemNewDelete, block);
}

ImageBuffer::ImageBuffer(int width, int height, TextureFormat format)
{
    SetShape(width, height, format, Allocate(width, height, format));
}

ImageBuffer::~ImageBuffer()
{
    Free(m_Data);
}

void ImageBuffer::SetShape(int width, int height, TextureFormat format, uint8_t* block)
{
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
    m_Data = ValidData(format, width, height, block);
}

void ImageBuffer::Reinit(int width, int height, TextureFormat format, bool exactSize)
{
    const int64_t oldMeasure = ShapeMeasure(m_Height, m_RowBytes, m_Format);
    const int64_t newMeasure = ShapeMeasure(height, GetRowBytesFromWidthAndFormat(width, format), format);
    // The old measure comes from the recorded shape, not the block's real capacity: after
    // shrinking in place, growing back allocates again.
    const bool reuse = m_Data != nullptr && ValidData(format, width, height, m_Data) != nullptr &&
                       (exactSize ? oldMeasure == newMeasure : oldMeasure >= newMeasure);
    uint8_t* block = m_Data;
    if (!reuse)
    {
        Free(m_Data);
        block = Allocate(width, height, format);
    }
    SetShape(width, height, format, block);
}

void ImageBuffer::ConvertFrom(const ImageRef& source, int width, int height, TextureFormat format, int scaleMode)
{
    // The source may be this very buffer, as in ReformatIfNeeded, so the old block must live until
    // the blit is done.
    uint8_t* block = Allocate(width, height, format);
    BlitImage(ImageRef(format, width, height, GetRowBytesFromWidthAndFormat(width, format), block), source, scaleMode);
    Free(m_Data);
    SetShape(width, height, format, block);
}

void ImageBuffer::ReformatIfNeeded(int width, int height, TextureFormat format, int scaleMode)
{
    if (width != m_Width || height != m_Height || format != m_Format)
        ConvertFrom(*this, width, height, format, scaleMode);
}
