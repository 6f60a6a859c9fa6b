/*
 * Reads a PNG's dimensions from its first 24 bytes without decoding the picture.
 */
#include "Platform/Social/PngSize.h"

#include <cstring>

namespace
{
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", width, height.
constexpr size_t kHeaderEnd = 24;

uint32_t BigEndian(const uint8_t* bytes)
{
    // Bytes 0, 0, 1, 0 give 256. The casts keep a high first byte from being shifted into an int's
    // sign bit.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}
}

std::optional<PngSize> ReadPngSize(const uint8_t* bytes, size_t size)
{
    // The length test must come first, as the comparisons and reads reach byte 23.
    if (bytes == nullptr || size < kHeaderEnd || std::memcmp(bytes, kSignature, sizeof(kSignature)) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const uint32_t width = BigEndian(bytes + 16);
    const uint32_t height = BigEndian(bytes + 20);
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu)
        return std::nullopt;
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}
