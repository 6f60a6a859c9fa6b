#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/Graphics/Image/ImageRef.h"
#include "Runtime/Utilities/dynamic_array.h"

// Appends the image as PNG to the output: RGB for RGB24 and RGB565 images, RGBA for every
// other format, the image's last row first. True when the output is not empty.
bool EncodeImageToPNG(const ImageRef& image, dynamic_array<uint8_t>& output);

// Encodes the image and writes it to the file; false when either step fails.
bool EncodeImageToPNGFile(const ImageRef& image, std::string_view path);
