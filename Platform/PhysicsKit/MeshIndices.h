#pragma once

#include <cstdint>
#include <cstring>

namespace PhysicsKit
{
// A corner of a triangle of a mesh description: three 16- or 32-bit indices a triangle,
// triangles stride bytes apart.
inline uint32_t TriangleCorner(const void* triangles, uint32_t stride, bool sixteenBit, uint32_t triangle, uint32_t corner)
{
    const uint8_t* const row = static_cast<const uint8_t*>(triangles) + static_cast<size_t>(triangle) * stride;
    if (sixteenBit)
    {
        uint16_t index;
        std::memcpy(&index, row + corner * sizeof(uint16_t), sizeof(index));
        return index;
    }
    uint32_t index;
    std::memcpy(&index, row + corner * sizeof(uint32_t), sizeof(index));
    return index;
}
}
