#pragma once

#include <cstdint>

// The 80-byte record through which a texture environment reaches the device.
struct TextureRecord
{
    int textureID;
    int propertyIndex;
    float mipBias;
    uint32_t flags;  // bits 0-3 dimension, bits 4-7 texture-coordinate generation, bit 8 identity matrix
    float matrix[16];

    int Dimension() const { return static_cast<int>(flags & 0xF); }
    int TexGen() const { return static_cast<int>((flags >> 4) & 0xF); }
    bool IdentityMatrix() const { return (flags & 0x100) != 0; }
};
static_assert(sizeof(TextureRecord) == 80);
