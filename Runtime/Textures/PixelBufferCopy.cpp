/*
 * Copies a locked camera frame into CPU texture memory, flipped vertically. The size goes out
 * first, so a caller refused for want of a destination or a fitting one still learns what to
 * allocate.
 */
#include "Runtime/Textures/PixelBufferCopy.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Textures/Texture.h"

namespace
{
bool IsPositivePowerOfTwo(int value)
{
    return value > 0 && IsPowerOfTwo(value);
}
}

bool CopyPixelBufferToImage(const PixelBuffer& frame, unsigned& width, unsigned& height,
                            const VideoImageDestination& destination)
{
    width = static_cast<unsigned>(frame.Width());
    height = static_cast<unsigned>(frame.Height());
    if (destination.pixels == nullptr)
        return false;
    // Where only power-of-two sizes are allowed, a 640-pixel frame asks for rows of 641, and a
    // 512-pixel one for 512.
    const int rowLength = frame.Width() + (!IsPositivePowerOfTwo(frame.Width()) && !NPOTTexturesAllowed(false) ? 1 : 0);
    if (rowLength != destination.rowLength || frame.Height() > destination.rows)
        return false;
    const size_t pitch = static_cast<size_t>(GetRowBytesFromWidthAndFormat(rowLength, kTexFormatARGB32));
    // The smaller row size keeps memcpy inside both the frame's row and the destination's.
    const size_t copy = std::min(static_cast<size_t>(frame.BytesPerRow()), pitch);
    std::unique_lock<std::mutex> lock = frame.Lock();
    uint8_t* out = reinterpret_cast<uint8_t*>(destination.pixels);
    for (int y = 0; y < frame.Height(); ++y)
        std::memcpy(out + static_cast<size_t>(y) * pitch, frame.Row(frame.Height() - 1 - y), copy);
    return true;
}
