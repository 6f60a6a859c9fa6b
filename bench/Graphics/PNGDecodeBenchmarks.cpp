// Decoding a 1024 x 1024 PNG through the engine's decoder against libpng alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <png.h>
#include <vector>

#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
constexpr int kDecodeSide = 1024;

// A smooth picture with some noise, encoded once by the engine's encoder.
const dynamic_array<uint8_t>& TestFile()
{
    // Built on the first call and shared by both decoders, so they read identical bytes and the
    // encoding stays outside the timed loops.
    static const dynamic_array<uint8_t> file = [] {
        ImageBuffer image(kDecodeSide, kDecodeSide, kTexFormatRGBA32);
        uint32_t noise = 1;
        for (int y = 0; y < kDecodeSide; ++y)
        {
            uint8_t* row = image.GetRowPtr(y);
            for (int x = 0; x < kDecodeSide; ++x, row += 4)
            {
                noise = noise * 1664525u + 1013904223u;
                row[0] = static_cast<uint8_t>(x / 4);
                row[1] = static_cast<uint8_t>(y / 4);
                // The noise adds 0 to 3. In the far corner 2,046 / 8 + 3 is 258, which the cast
                // wraps to 2.
                row[2] = static_cast<uint8_t>((x + y) / 8 + ((noise >> 28) & 3));
                row[3] = 255;
            }
        }
        dynamic_array<uint8_t> bytes;
        EncodeImageToPNG(image, bytes);
        return bytes;
    }();
    return file;
}

void BM_PNGDecodeEngine(benchmark::State& state)
{
    const dynamic_array<uint8_t>& file = TestFile();
    ImageBuffer buffer;
    ImageBufferDecodeTarget target(buffer);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodePNGIntoImage(target, file.data(), file.size()));
    // Counts decoded pixel bytes, not compressed file bytes, as the libpng benchmark does, so the
    // two rates compare.
    state.SetBytesProcessed(state.iterations() * int64_t(kDecodeSide) * kDecodeSide * 4);
}
BENCHMARK(BM_PNGDecodeEngine)->Unit(benchmark::kMillisecond);

struct Reader
{
    const uint8_t* next;
    size_t remaining;
};

// libpng calls this whenever it needs input. The cursor lives in the Reader registered with
// png_set_read_fn, and advancing it makes the next call continue where this one stopped.
void ReadBytes(png_structp png, png_bytep data, png_size_t length)
{
    Reader& reader = *static_cast<Reader*>(png_get_io_ptr(png));
    std::memcpy(data, reader.next, length);
    reader.next += length;
    reader.remaining -= length;
}

// libpng with no transformations into one buffer, rows in file order.
void BM_PNGDecodeLibpngAlone(benchmark::State& state)
{
    const dynamic_array<uint8_t>& file = TestFile();
    // Without transformations libpng writes the file's own pixel layout; four bytes per pixel is
    // the room for 8-bit RGBA.
    std::vector<uint8_t> pixels(size_t(kDecodeSide) * kDecodeSide * 4);
    std::vector<png_bytep> rows(kDecodeSide);
    for (int y = 0; y < kDecodeSide; ++y)
        rows[y] = pixels.data() + size_t(y) * kDecodeSide * 4;
    for (auto _ : state)
    {
        // A read struct serves one pass over a stream, so it is made anew, and the Reader goes
        // back to the file's first byte. This setup is part of the measured time.
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        Reader reader{file.data(), file.size()};
        png_set_read_fn(png, &reader, &ReadBytes);
        png_read_info(png, info);
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kDecodeSide) * kDecodeSide * 4);
}
BENCHMARK(BM_PNGDecodeLibpngAlone)->Unit(benchmark::kMillisecond);
} // namespace
