/*
 * Computes the bytes of built-in textures, one callback per pixel. FalloffPixel and
 * AttenuationPixel write one byte and the other pixel functions four, so the bytesPerPixel given
 * to FillPixels must suit the function. Results depend at most on position and size, except for
 * the rotation texels: they advance one shared generator and so depend on how many were drawn
 * before.
 */
#include "Runtime/Graphics/Texture/BuiltinTexturePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Used for the random-rotation texture and nothing else.
RotationRandom s_RotationRandom;

void SetRGBA(uint8_t* pixel, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = a;
}

// Rounds to nearest: 0.5 gives 128. Expects 0 to 1, since converting a float that does not fit the
// byte is undefined.
uint8_t UnitToByte(float value)
{
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

// Clamped at 0; above 1 gives 255.
uint8_t ClampedUnitToByte(float value)
{
    value = std::max(value, 0.0f);
    return value > 1.0f ? 255 : UnitToByte(value);
}
}

void FillPixels(uint8_t* data, int width, int height, int bytesPerPixel, BuiltinPixelFunction function)
{
    uint8_t* pixel = data;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x, pixel += bytesPerPixel)
            function(pixel, x, y, width, height);
    }
}

void BumpPixel(uint8_t* pixel, int, int, int, int)
{
    SetRGBA(pixel, 127, 127, 255, 127);
}

void WhitePixel(uint8_t* pixel, int, int, int, int)
{
    SetRGBA(pixel, 255, 255, 255, 255);
}

void BlackPixel(uint8_t* pixel, int, int, int, int)
{
    SetRGBA(pixel, 0, 0, 0, 0);
}

void RedPixel(uint8_t* pixel, int, int, int, int)
{
    SetRGBA(pixel, 255, 0, 0, 0);
}

void GreyPixel(uint8_t* pixel, int, int, int, int)
{
    SetRGBA(pixel, 127, 127, 127, 127);
}

void DefaultGreyPixel(uint8_t* pixel, int, int, int, int)
{
    SetRGBA(pixel, 128, 128, 128, 128);
}

void GreyscaleRampPixel(uint8_t* pixel, int x, int, int, int)
{
    // Keeps the low 8 bits, so the ramp restarts at x = 256.
    const uint8_t value = static_cast<uint8_t>(x);
    SetRGBA(pixel, value, value, value, value);
}

void FalloffPixel(uint8_t* pixel, int x, int y, int width, int height)
{
    // Both sizes must be at least 2, or a half is 0 and gets divided by. At width 8, x = 0 gives
    // dx = -1, which alone brings the result to 0.
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const float dx = static_cast<float>(x - halfWidth) / static_cast<float>(halfWidth);
    const float dy = static_cast<float>(y - halfHeight) / static_cast<float>(halfHeight);
    *pixel = UnitToByte(1.0f - std::min(1.0f, dx * dx + dy * dy));
}

float LightAttenuation(float t)
{
    if (t > 1.0f)
        return 0.0f;
    const float value = 1.0f / (1.0f + 25.0f * t);
    if (t < 0.64f)
        return value;
    // The factor is 1 at t = 0.64, so the curve has no step there; at 0.82 it is 0.5 and turns
    // about 0.047 into 0.023.
    return value * (1.0f - (t - 0.64f) / 0.36f);
}

void AttenuationPixel(uint8_t* pixel, int x, int, int, int)
{
    *pixel = UnitToByte(LightAttenuation(static_cast<float>(x) / 1024.0f));
}

void RandomRotationPixel(uint8_t* pixel, int, int, int, int)
{
    s_RotationRandom.NextRotationTexel(pixel);
}

uint32_t RotationRandom::Next()
{
    uint32_t t = m_X ^ (m_X << 11);
    t ^= t >> 8;
    const uint32_t value = m_W ^ (m_W >> 19) ^ t;
    m_X = m_Y;
    m_Y = m_Z;
    m_Z = m_W;
    m_W = value;
    return value;
}

void RotationRandom::NextRotationTexel(uint8_t* rgba)
{
    const uint32_t scaleBits = 0x34000001u;
    float scale;
    // Copying the bits gives the exact float and avoids an aliasing violation.
    std::memcpy(&scale, &scaleBits, sizeof(scale));
    const float r = static_cast<float>(Next() & 0x7FFFFFu) * scale;
    const float angle = r * 6.2831855f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Cosine and sine are mapped from -1..1 to 0..1; angle 0 gives (255, 128, 128, 255). The clamp
    // absorbs rounding beyond that range.
    const uint8_t red = ClampedUnitToByte(c / 2.0f + 0.5f);
    SetRGBA(rgba, red, ClampedUnitToByte(-s / 2.0f + 0.5f), ClampedUnitToByte(s / 2.0f + 0.5f), red);
}
