#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Platform/Media/MediaTime.h"

// One frame of 32-bit BGRA pixels, top row first, rows bytesPerRow apart. Frames are shared
// between the decoder or camera that makes them and the textures that show them; the lock
// guards the pixels while one side writes and the other reads.
class PixelBuffer
{
public:
    PixelBuffer(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    int BytesPerRow() const { return m_Width * 4; }

    // The pixels while the buffer is locked.
    uint8_t* BaseAddress() { return m_Pixels.data(); }
    const uint8_t* BaseAddress() const { return m_Pixels.data(); }
    uint8_t* Row(int y) { return m_Pixels.data() + static_cast<size_t>(y) * BytesPerRow(); }
    const uint8_t* Row(int y) const { return m_Pixels.data() + static_cast<size_t>(y) * BytesPerRow(); }

    std::unique_lock<std::mutex> Lock() const { return std::unique_lock<std::mutex>(m_Lock); }

private:
    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
    mutable std::mutex m_Lock;
};

typedef std::shared_ptr<PixelBuffer> PixelBufferRef;

// Null for a size of zero or less.
PixelBufferRef CreatePixelBuffer(int width, int height);

// A frame with the time it is shown at.
struct SampleBuffer
{
    PixelBufferRef image;
    MediaTime presentationTime;
};
