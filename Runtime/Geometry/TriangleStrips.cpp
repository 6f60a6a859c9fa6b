/*
 * Converts between triangle lists and triangle strips. Stripify hands the list to a
 * TriangleStripifier and copies out its single strip; the other direction slides a three-index
 * window along the strip, skips windows with a repeated index and writes the rest as triangles.
 * The 16-bit and 32-bit entry points share the same templates.
 */
#include "Runtime/Geometry/TriangleStrips.h"

#include "Runtime/Geometry/TriangleStripifier.h"

namespace
{
template<class Index>
bool IsDegenerate(Index a, Index b, Index c)
{
    return a == b || b == c || a == c;
}

template<class Index>
size_t CountTriangles(const Index* strip, size_t count)
{
    size_t triangles = 0;
    // Written as i + 2 < count because count - 2 would wrap for a strip shorter than two.
    for (size_t i = 0; i + 2 < count; ++i)
    {
        if (!IsDegenerate(strip[i], strip[i + 1], strip[i + 2]))
            ++triangles;
    }
    return triangles;
}

template<class Index, class Out>
void Expand(const Index* strip, size_t count, Out* out)
{
    for (size_t i = 0; i + 2 < count; ++i)
    {
        const Index a = strip[i];
        const Index b = strip[i + 1];
        const Index c = strip[i + 2];
        if (IsDegenerate(a, b, c))
            continue;
        // The window index i decides the winding, with skipped windows counted too: 0 1 2 3 gives
        // (0, 1, 2), then (2, 1, 3).
        const bool odd = (i & 1) != 0;
        out[0] = static_cast<Out>(odd ? b : a);
        out[1] = static_cast<Out>(odd ? a : b);
        out[2] = static_cast<Out>(c);
        out += 3;
    }
}

template<class Index>
void Append(const Index* strip, size_t count, dynamic_array<uint32_t>& triangles)
{
    // Counting first gives the exact size that Expand fills, so no uninitialized element is left.
    const size_t added = CountTriangles(strip, count) * 3;
    if (added != 0)
        Expand(strip, count, triangles.append_uninitialized(added));
}
}

bool Stripify(const uint32_t* triangles, size_t indexCount, dynamic_array<uint32_t>& out)
{
    out.clear_dealloc();
    if (indexCount == 0)
        return false;
    TriangleStripifier stripifier;
    const StripifierCreateInfo info{static_cast<uint32_t>(indexCount / 3), triangles, nullptr};
    StripifierResult result{};
    if (!stripifier.Init(info) || !stripifier.Compute(result) || result.stripCount != 1)
        return false;
    // The strip belongs to the stripifier, which is destroyed on return, so it is copied.
    out.assign(result.stripIndices, result.stripIndices + result.stripLengths[0]);
    return true;
}

size_t CountTrianglesInStrip(const uint16_t* strip, size_t count)
{
    return CountTriangles(strip, count);
}

size_t CountTrianglesInStrip32(const uint32_t* strip, size_t count)
{
    return CountTriangles(strip, count);
}

// The caller provides room for three indices per triangle counted by CountTrianglesInStrip.
void Destripify(const uint16_t* strip, size_t count, uint16_t* triangles)
{
    Expand(strip, count, triangles);
}

void DestripifyTo32(const uint16_t* strip, size_t count, uint32_t* triangles)
{
    Expand(strip, count, triangles);
}

void Destripify32(const uint32_t* strip, size_t count, uint32_t* triangles)
{
    Expand(strip, count, triangles);
}

void AppendStripTriangles(const uint16_t* strip, size_t count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}

void AppendStripTriangles32(const uint32_t* strip, size_t count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}
