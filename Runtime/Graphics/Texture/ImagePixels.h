#pragma once

#include <cstdint>

#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Math/Color.h"

// Single-pixel and rectangle access to texture images as float or 8-bit colours, behind the
// script calls GetPixel, SetPixel, GetPixelBilinear, GetPixels and SetPixels. Coordinates
// outside the image are clamped to the edge or, without clamp, repeated. Misuse is logged
// as an error and leaves the pixels untouched; float reads of unsupported formats give
// opaque white.

// Writes Alpha8, RGB24, RGBA32, ARGB32 or RGB565 pixels.
void SetPixelInImage(const ImageRef& image, int x, int y, bool clamp, const ColorRGBAf& color);

// Reads any uncompressed format of 8 to 32 bits and DXT1, DXT3, DXT5.
ColorRGBA32 GetPixel32FromImage(const uint8_t* data, int width, int height, TextureFormat format, bool clamp, int x,
                                int y);

// Bilinear sample at (u * width, v * height); texel (i, j) sits at integer coordinates.
ColorRGBAf GetPixelBilinearFromImage(const uint8_t* data, int width, int height, TextureFormat format, bool clamp,
                                     float u, float v);

// Whether a block of positive size lies inside a width x height image; logs "Width and height
// must be positive" or "Texture rectangle is out of bounds (...)" when not. Sums in 64 bits.
bool CheckReadBlockInImage(int width, int height, int x, int y, int blockWidth, int blockHeight);

// The rectangle's colours row by row, blockWidth per row, after CheckReadBlockInImage.
bool GetPixelsFromImage(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* colors);

// Writes the rectangle from colours given row by row.
bool SetPixelsInImage(uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                      int blockHeight, int arraySize, const ColorRGBAf* colors);

// Sets the colour channels (bit 0) and alpha (bit 1) of every pixel.
void ClearImage(const ImageRef& image, const ColorRGBA32& color, int channelFlags);
