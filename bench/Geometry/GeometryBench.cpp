/*
 * Times two geometry routines on generated input: turning a triangle list into strips, and turning
 * an image's alpha into an outline mesh. The input is built once per run, outside the timed loop,
 * while the stripifier or outline generator is created afresh in each iteration, so no state
 * carries over.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Geometry/OutlineGenerator.h"
#include "Runtime/Geometry/OutlineMesh.h"
#include "Runtime/Geometry/TriangleStripifier.h"
#include "Runtime/Threads/Thread.h"
#include "bench/Support/EngineMemory.h"

// The strip of a grid mesh (rate in faces per second) and the tight mesh of a round sprite
// (rate in pixels per second).
namespace
{
std::vector<uint32_t> GridMesh(uint32_t side)
{
    std::vector<uint32_t> list;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
        {
            // A row holds side + 1 vertices, so c lies directly across from a in the next row.
            // With side 2 the first cell has a = 0, b = 1, c = 3, d = 4 and yields triangles 0 1 4
            // and 0 4 3.
            const uint32_t a = y * (side + 1) + x, b = a + 1, c = a + side + 1, d = c + 1;
            list.insert(list.end(), {a, b, d, a, d, c});
        }
    return list;
}

std::vector<ColorRGBA32> RoundSprite(int side)
{
    std::vector<ColorRGBA32> pixels(size_t(side) * side);
    const float centre = float(side) / 2.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float d = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre);
            // Keeps a ring between 0.3 and 0.9 of the radius, then cuts 8-pixel blocks out along
            // every seventh diagonal, which gives the outlines an inner edge and stepped corners.
            // For side 64 the ring runs from 9.6 to 28.8 pixels.
            const bool solid = d < centre * 0.9f && !(d < centre * 0.3f) && (x / 8 + y / 8) % 7 != 0;
            pixels[size_t(y) * side + x] = ColorRGBA32(255, 255, 255, solid ? 255 : 0);
        }
    return pixels;
}

void BM_StripifyGrid(benchmark::State& state)
{
    StartEngineMemory();
    const std::vector<uint32_t> list = GridMesh(uint32_t(state.range(0)));
    // Borrows the list's storage, so the list must outlive the loop. A side of 32 gives 2,048
    // faces.
    const StripifierCreateInfo info = {uint32_t(list.size() / 3), list.data(), nullptr};
    for (auto _ : state)
    {
        TriangleStripifier stripifier;
        StripifierResult result;
        if (!stripifier.Init(info) || !stripifier.Compute(result))
            state.SkipWithError("stripifier failed");
        benchmark::DoNotOptimize(result.stripLengths[0]);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(info.faceCount));
}
BENCHMARK(BM_StripifyGrid)->Arg(32)->Arg(128);

void BM_SpriteOutlineMesh(benchmark::State& state)
{
    StartEngineMemory();
    const int side = int(state.range(0));
    const std::vector<ColorRGBA32> pixels = RoundSprite(side);
    for (auto _ : state)
    {
        OutlineGenerator generator;
        generator.Generate(pixels.data(), side, side, -1.0f, 0, 1, 1, 1.0f, 1);
        dynamic_array<Vector2f> vertices(kMemTempAlloc);
        dynamic_array<int> indices(kMemTempAlloc);
        TessellateOutlines(generator.GetPaths(), vertices, indices);
        benchmark::DoNotOptimize(indices.size());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}
BENCHMARK(BM_SpriteOutlineMesh)->Arg(64)->Arg(256);
}
