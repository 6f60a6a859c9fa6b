#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ProceduralKit/KitPackage.h"

// The kit's pixel work: generators rendered into float images, and images encoded into the
// output formats with their mip chains.
namespace ProceduralKit
{
struct FloatImage
{
    int width = 0;
    int height = 0;
    std::vector<float> rgba;  // rows top first, four floats per pixel in 0..1

    float* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const float* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// What a generator reads: the seed, the time, its tint (1, 1, 1, 1 without one) and, for an
// image input, the image.
struct GeneratorContext
{
    int randomSeed = 0;
    float time = 0.0f;
    float tint[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const FloatImage* image = nullptr;
};

void RenderGenerator(const PackageOutput& output, const GeneratorContext& context, int width, int height,
                     FloatImage& result);

// Converts an image handed in by the caller into a float image; false for formats the kit does
// not read (the compressed ones).
bool ReadInputImage(const uint8_t* pixels, int width, int height, PixelFormat format, FloatImage& result);
size_t InputImageBytes(int width, int height, PixelFormat format);

// Levels of the full chain of a width x height image.
int FullMipCount(int width, int height);
size_t EncodedLevelBytes(int width, int height, PixelFormat format);
// Every level of the chain, back to back; levels after the first are box-filtered.
std::vector<uint8_t> EncodeMipChain(const FloatImage& image, PixelFormat format);
}
