// Blits of a 1024 x 1024 image against a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/ImageBuffer.h"
#include "Runtime/Graphics/TextureFormat.h"

namespace
{
constexpr int kBlitSide = 1024;

// The product i * 131 alone repeats every 256 bytes; adding i >> 10 shifts the pattern once per
// kilobyte. Byte 0 is 0, while byte 1,024 is 134,145 cut to eight bits, which is 1.
void FillPattern(const ImageRef& image)
{
    const size_t bytes = static_cast<size_t>(image.GetRowBytes()) * image.GetHeight();
    uint8_t* data = image.GetImageData();
    for (size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<uint8_t>(i * 131 + (i >> 10));
}

void BlitBetween(benchmark::State& state, int sourceFormat, int destinationFormat)
{
    ImageBuffer source(kBlitSide, kBlitSide, static_cast<TextureFormat>(sourceFormat));
    ImageBuffer destination(kBlitSide, kBlitSide, static_cast<TextureFormat>(destinationFormat));
    FillPattern(source);
    for (auto _ : state)
    {
        BlitImage(destination, source, 0);
        benchmark::DoNotOptimize(destination.GetImageData());
        benchmark::ClobberMemory();
    }
    // Throughput counts source bytes, whatever the destination's pixel size, so that it compares
    // with a memcpy of the same source.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.GetRowBytes()) * kBlitSide);
}

void BM_BlitRGBA32ToRGB565(benchmark::State& state)
{
    BlitBetween(state, kTexFormatRGBA32, kTexFormatRGB565);
}
BENCHMARK(BM_BlitRGBA32ToRGB565);

void BM_BlitARGB4444ToRGBA32(benchmark::State& state)
{
    BlitBetween(state, kTexFormatARGB4444, kTexFormatRGBA32);
}
BENCHMARK(BM_BlitARGB4444ToRGBA32);

// The same source bytes copied with memcpy: the bound for any blit of them.
void BM_Memcpy(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> source(bytes, 1), destination(bytes);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), bytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
// The sizes are those of the two blit sources: 4 MiB for four bytes per pixel (RGBA32) and 2 MiB
// for two (ARGB4444).
BENCHMARK(BM_Memcpy)->Arg(kBlitSide * kBlitSide * 4)->Arg(kBlitSide * kBlitSide * 2);
} // namespace
