#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/TextureFormat.h"

// Decodes one compressed level of width x height pixels into RGBA32 rows of width pixels:
// DXT1, DXT3 and DXT5, ETC1 (as ETC2 colour blocks), the three ETC2 formats and PVRTC. Other formats
// and refused sources are logged; nothing is written and false is returned.
bool DecodeCompressedLevel(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                           uint8_t* rgba);
