#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/SimdFloat4.h"
#include "Runtime/Math/Vector3.h"

// A box of positions grown as x, y and z lanes, each lane as Min and Max of Vector3f would grow
// it, from the empty box (+infinity to -infinity); the fourth lane is never read. Held in a local,
// it stays in registers. Positions taken in the same order with the same operands give the same
// bits, a position that is not a number included.
struct SimdBox
{
    void Take(Simd::float4 position)
    {
        low = Simd::Min(low, position);
        high = Simd::Max(high, position);
    }
    Vector3f Lowest() const
    {
        Vector3f corner;
        Simd::Store3(corner.GetPtr(), low);
        return corner;
    }
    Vector3f Highest() const
    {
        Vector3f corner;
        Simd::Store3(corner.GetPtr(), high);
        return corner;
    }
    // The box as it stands; the caller knows whether it took any position.
    AABB Bounds() const { return AABB(MinMaxAABB(Lowest(), Highest())); }

    Simd::float4 low = Simd::Splat(Vector3f::infinityVec.x);
    Simd::float4 high = Simd::Splat(-Vector3f::infinityVec.x);
};

// The box of count positions read in order from first, stride bytes apart, each read as four
// floats (so the fourth float of a position must be readable).
inline SimdBox BoxOfPositions(const uint8_t* first, size_t stride, uint32_t count)
{
    SimdBox box;
    for (uint32_t v = 0; v < count; ++v, first += stride)
        box.Take(Simd::Load(reinterpret_cast<const float*>(first)));
    return box;
}
