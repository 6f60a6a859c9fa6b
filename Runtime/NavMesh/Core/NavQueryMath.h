#pragma once

#include <cmath>

// Small vector helpers of the mesh queries, on 3-component float arrays.

inline void NavCopy3(float* out, const float* a)
{
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}

inline float NavDot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// out = a + d × s
inline void NavMad3(float* out, const float* a, const float* d, float s)
{
    out[0] = a[0] + d[0] * s;
    out[1] = a[1] + d[1] * s;
    out[2] = a[2] + d[2] * s;
}

// out = a + (b − a) × t
inline void NavLerp3(float* out, const float* a, const float* b, float t)
{
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}

inline float NavDistance3D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline float NavClamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The unit normal (dz, 0, −dx) of the ground-plane edge a → b; zero for a degenerate edge.
inline void NavWallNormal(float* out, const float* a, const float* b)
{
    const float dx = b[0] - a[0];
    const float dz = b[2] - a[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    out[0] = length > 0.0f ? dz / length : 0.0f;
    out[1] = 0.0f;
    out[2] = length > 0.0f ? -dx / length : 0.0f;
}

// The vertices of a polygon copied into consecutive triples; returns the count.
template<class Tile, class Poly>
int NavGatherPolyVerts(const Tile* tile, const Poly* poly, float* verts)
{
    const int count = poly->vertCount;
    for (int i = 0; i < count; ++i)
        NavCopy3(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    return count;
}
