#pragma once

#include <cstdint>

// The pixel contents of the textures the engine makes in code at start-up. A pixel function
// writes one pixel at its address, knowing its column x and row y in a width x height image.
typedef void (*BuiltinPixelFunction)(uint8_t* pixel, int x, int y, int width, int height);

// Calls the function for every pixel, rows from 0 up, columns left to right; pixels are
// bytesPerPixel apart with no row padding.
void FillPixels(uint8_t* data, int width, int height, int bytesPerPixel, BuiltinPixelFunction function);

// RGBA32 pixels of one colour: bump (127, 127, 255, 127), white, black (0, 0, 0, 0), red
// (255, 0, 0, 0), grey (127 in every channel) and the default grey (128 in every channel).
void BumpPixel(uint8_t* pixel, int x, int y, int width, int height);
void WhitePixel(uint8_t* pixel, int x, int y, int width, int height);
void BlackPixel(uint8_t* pixel, int x, int y, int width, int height);
void RedPixel(uint8_t* pixel, int x, int y, int width, int height);
void GreyPixel(uint8_t* pixel, int x, int y, int width, int height);
void DefaultGreyPixel(uint8_t* pixel, int x, int y, int width, int height);

// RGBA32 (x, x, x, x).
void GreyscaleRampPixel(uint8_t* pixel, int x, int y, int width, int height);

// Alpha8: 1 - min(1, dx^2 + dy^2) with dx, dy the offsets from the centre in half-sizes.
void FalloffPixel(uint8_t* pixel, int x, int y, int width, int height);

// Alpha8: the light attenuation curve at t = x / 1024.
void AttenuationPixel(uint8_t* pixel, int x, int y, int width, int height);

// The light attenuation curve: 1 / (1 + 25 t), faded linearly to 0 from t = 0.64 to 1, 0 above 1.
float LightAttenuation(float t);

// A 2 x 2 rotation by a random angle per pixel, drawn from the process-wide generator.
void RandomRotationPixel(uint8_t* pixel, int x, int y, int width, int height);

// The xorshift128 generator of the random rotations; a fresh one starts where the process-wide
// one starts at program start.
class RotationRandom
{
public:
    uint32_t Next();
    // One RGBA32 rotation texel from the next draw.
    void NextRotationTexel(uint8_t* rgba);

private:
    uint32_t m_X = 0;
    uint32_t m_Y = 1;
    uint32_t m_Z = 0x6C078966u;
    uint32_t m_W = 0x714ACB3Fu;
};
