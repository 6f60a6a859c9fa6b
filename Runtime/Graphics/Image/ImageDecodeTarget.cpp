/*
 * Hands the decoder a view of the caller's buffer, reshaped to the picture's size, once both sides
 * are within 1 to kMaxDecodedImageSize.
 */
#include "Runtime/Graphics/Image/ImageDecodeTarget.h"

#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

bool ImageBufferDecodeTarget::PrepareImage(int width, int height, TextureFormat format, ImageRef& image)
{
    if (width <= 0 || height <= 0 || width > kMaxDecodedImageSize || height > kMaxDecodedImageSize)
    {
        ErrorString(FormatString("Image has out of range width / height (%dx%d); at most %d pixels per side are decoded",
                                 width, height, kMaxDecodedImageSize)
                        .c_str());
        return false;
    }
    // An unchanged shape skips Reinit altogether; otherwise false lets a larger old block serve a
    // smaller picture.
    if (width != m_Buffer.GetWidth() || height != m_Buffer.GetHeight() || format != m_Buffer.GetFormat())
        m_Buffer.Reinit(width, height, format, false);
    // Copies only the ImageRef part: the decoder gets a view and the buffer keeps ownership of the
    // block.
    image = m_Buffer;
    return image.GetImageData() != nullptr;
}
