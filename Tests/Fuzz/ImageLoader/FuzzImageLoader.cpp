// Feeds arbitrary bytes to the image loader (JPEG, then PNG, then the placeholder) and to
// the block decoders of compressed textures. Besides the raw bytes, the input is also read
// as the header and chunks of a PNG file whose checksums and compressed data are made
// valid, so that the fuzzer reaches the pixel transformations past libpng's checks.
#include <cstddef>
#include <cstdint>
#include <vector>
#include <zlib.h>

#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Texture/DXTDecoder.h"
#include "Runtime/Graphics/Texture/ETCDecoder.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Support/SilentConsole.h"

namespace
{
// An image buffer target that keeps decoded pictures small enough for quick runs.
class SmallImageTarget : public ImageDecodeTarget
{
public:
    bool PrepareImage(int width, int height, TextureFormat format, ImageRef& image) override
    {
        if (width <= 0 || height <= 0 || width > 512 || height > 512)
            return false;
        ImageBufferDecodeTarget target(m_Buffer);
        return target.PrepareImage(width, height, format, image);
    }

private:
    ImageBuffer m_Buffer;
};

void PutChunk(std::vector<uint8_t>& file, const char* type, const uint8_t* data, size_t size)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<uint8_t>(size >> shift));
    const size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    file.insert(file.end(), data, data + size);
    const uLong crc = crc32(0, file.data() + start, static_cast<uInt>(file.size() - start));
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<uint8_t>(crc >> shift));
}

// 13 header bytes, then chunks of {kind, length, bytes}; kind 0 is image data compressed
// here, the others are stored as they come.
std::vector<uint8_t> BuildPNG(const uint8_t* data, size_t size)
{
    static const char* const kTypes[] = {"IDAT", "IDAT", "PLTE", "tRNS", "gAMA", "IEND", "bKGD", "sBIT"};
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> file(kSignature, kSignature + 8);
    PutChunk(file, "IHDR", data, 13);
    size_t at = 13;
    while (at + 2 <= size)
    {
        const int kind = data[at] % 8;
        const size_t length = std::min<size_t>(data[at + 1] * 4u, size - at - 2);
        const uint8_t* body = data + at + 2;
        at += 2 + length;
        if (kind == 0)
        {
            uLongf packedSize = compressBound(static_cast<uLong>(length));
            std::vector<uint8_t> packed(packedSize);
            compress(packed.data(), &packedSize, body, static_cast<uLong>(length));
            PutChunk(file, kTypes[kind], packed.data(), packedSize);
        }
        else
            PutChunk(file, kTypes[kind], body, length);
    }
    PutChunk(file, "IEND", nullptr, 0);
    return file;
}

void DecodeBlocks(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    const int width = 1 + data[0] % 64;
    const int height = 1 + data[1] % 64;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    DecodeETC2RGB(pixels.data(), data, size, width, height);
    DecodeETC2RGBA1(pixels.data(), data, size, width, height);
    DecodeETC2RGBA8(pixels.data(), data, size, width, height);
    for (const TextureFormat format : {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5})
        DecompressBlocks(format, width, height, data, size, width, height, pixels.data());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SilenceConsole();
    SmallImageTarget target;
    LoadImageFromMemory(target, data, size);
    if (size >= 13)
    {
        const std::vector<uint8_t> png = BuildPNG(data, size);
        LoadImageFromMemory(target, png.data(), png.size());
    }
    DecodeBlocks(data, size);
    return 0;
}
