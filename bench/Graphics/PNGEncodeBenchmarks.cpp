// Encoding a 640 x 960 screenshot through the engine's PNG encoder, against the 16.7 ms of a
// frame at 60 Hz. The encoded file is decoded once and must give back the same pixels.
#include <benchmark/benchmark.h>


#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/Image/ImageDecoding.h"
#include "Runtime/Graphics/Image/PNGEncoding.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 960;

// A rendered-looking frame: flat sky, shaded floor, a few dithered objects.
void DrawScreenshot(ImageBuffer& image)
{
    uint32_t noise = 1;
    for (int y = 0; y < kHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int x = 0; x < kWidth; ++x, row += 4)
        {
            noise = noise * 1664525u + 1013904223u;
            const bool object = ((x / 80) + (y / 120)) % 3 == 0;
            row[0] = static_cast<uint8_t>(y < kHeight / 2 ? 90 : 40 + y / 8);
            row[1] = static_cast<uint8_t>(object ? 200 - x / 8 + ((noise >> 29) & 3) : 120 + x / 16);
            row[2] = static_cast<uint8_t>(y < kHeight / 2 ? 220 : (x + y) / 12);
            row[3] = 255;
        }
    }
}

bool DecodesToTheSamePixels(const ImageBuffer& image, const dynamic_array<uint8_t>& file)
{
    ImageBuffer decoded;
    ImageBufferDecodeTarget target(decoded);
    if (!DecodePNGIntoImage(target, file.data(), file.size()) || decoded.GetWidth() != kWidth || decoded.GetHeight() != kHeight)
        return false;
    // The decoder gives ARGB.
    for (int y = 0; y < kHeight; ++y)
    {
        const uint8_t* in = image.GetRowPtr(y);
        const uint8_t* out = decoded.GetRowPtr(y);
        for (int x = 0; x < kWidth * 4; x += 4)
            if (out[x] != in[x + 3] || out[x + 1] != in[x] || out[x + 2] != in[x + 1] || out[x + 3] != in[x + 2])
                return false;
    }
    return true;
}

void BM_PNGEncodeScreenshot(benchmark::State& state)
{
    ImageBuffer image(kWidth, kHeight, kTexFormatRGBA32);
    DrawScreenshot(image);
    dynamic_array<uint8_t> file;
    for (auto _ : state)
    {
        file.clear();
        EncodeImageToPNG(image, file);
        benchmark::DoNotOptimize(file.data());
    }
    if (!DecodesToTheSamePixels(image, file))
        state.SkipWithError("the encoded screenshot does not decode to the same pixels");
    state.counters["bytes"] = static_cast<double>(file.size());
    state.counters["frameBudgetMs"] = 16.7;
}
BENCHMARK(BM_PNGEncodeScreenshot)->Unit(benchmark::kMillisecond);
} // namespace
