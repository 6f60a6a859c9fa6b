/*
 * Merges duplicate vertices in one pass over a chained hash table keyed by position. Input is
 * checked before anything is written; then each vertex is either mapped to an equal kept one or
 * moved down to the next free slot, and remap records the result for rewriting the indices. The
 * overload without attributes passes an empty array, which switches the attribute comparison off.
 */
#include "Runtime/Scene/VertexWelding.h"

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Utilities/Log.h"

namespace
{
const size_t kMaxIndexedVertices = 65536;

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The hash drops the top bit, so that 0.0 and -0.0 (which compare equal) share a bucket.
uint32_t Bucket(const Vector3f& position, uint32_t mask)
{
    // The multipliers are odd, so a flipped sign bit in a component changes only the top bit of
    // the sum, which the next line clears.
    uint32_t h = Bits(position.x) + 11u * Bits(position.y) - 17u * Bits(position.z);
    h &= 0x7FFFFFFFu;
    return (h ^ (h >> 22) ^ (h >> 12)) & mask;
}

bool SameAttributes(const WeldVertexAttributes& a, const WeldVertexAttributes& b)
{
    for (int k = 0; k < 4; ++k)
    {
        // Written as a negated "less than" so that a NaN difference counts as unequal.
        if (!(std::fabs(a.floats[k] - b.floats[k]) < 1e-6f) || a.ints[k] != b.ints[k])
            return false;
    }
    return true;
}

bool CheckWeldInput(size_t vertexCount, size_t attributeCount, const dynamic_array<uint16_t>& indices)
{
    if (vertexCount > kMaxIndexedVertices)
    {
        ErrorString("Cannot weld a mesh of " + std::to_string(vertexCount) +
                    " vertices: 16-bit indices address at most 65536; the mesh is left unwelded");
        return false;
    }
    if (attributeCount != 0 && attributeCount != vertexCount)
    {
        ErrorString("Cannot weld a mesh whose vertex attributes do not match its vertices");
        return false;
    }
    // Each index is later used to look up remap, which has one element per vertex.
    for (const uint16_t index : indices)
    {
        if (index >= vertexCount)
        {
            ErrorString("Cannot weld a mesh with an index beyond its vertices");
            return false;
        }
    }
    return true;
}
}

bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<WeldVertexAttributes>& attributes,
                  dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    const size_t n = vertices.size();
    if (!CheckWeldInput(n, attributes.size(), indices))
        return false;
    const bool withAttributes = !attributes.empty();

    // A power of two lets the mask replace a modulo: 5 vertices get 8 buckets and mask 7. An empty
    // mesh gets one bucket.
    size_t bucketCount = 1;
    while (bucketCount < n)
        bucketCount *= 2;
    // One allocation holds the chain heads followed by the links; -1 ends a chain.
    dynamic_array<int> chains(bucketCount + n, -1, kMemTempAlloc);
    int* const heads = chains.data();
    int* const links = chains.data() + bucketCount;
    remap.resize_uninitialized(n);

    size_t kept = 0;
    // Slots below kept hold finished vertices. As kept never exceeds j, writing slot kept cannot
    // destroy a vertex still to be read. For positions A, B, A, C with equal attributes, remap
    // becomes 0, 1, 0, 2 and C moves to slot 2.
    for (size_t j = 0; j < n; ++j)
    {
        const Vector3f position = vertices[j];
        const uint32_t bucket = Bucket(position, static_cast<uint32_t>(bucketCount - 1));
        int match = heads[bucket];
        while (match != -1 && !(vertices[match] == position && (!withAttributes || SameAttributes(attributes[match], attributes[j]))))
            match = links[match];
        if (match != -1)
        {
            remap[j] = static_cast<uint16_t>(match);
            continue;
        }
        remap[j] = static_cast<uint16_t>(kept);
        vertices[kept] = position;
        if (withAttributes)
            attributes[kept] = attributes[j];
        links[kept] = heads[bucket];
        heads[bucket] = static_cast<int>(kept);
        ++kept;
    }

    // Nothing merged means that remap is the identity, so the indices are already right.
    if (kept == n)
        return false;
    vertices.resize_uninitialized(kept);
    if (withAttributes)
        attributes.resize_uninitialized(kept);
    for (uint16_t& index : indices)
        index = remap[index];
    return true;
}

bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap)
{
    dynamic_array<WeldVertexAttributes> noAttributes(kMemDynamicArray);
    return WeldVertices(vertices, noAttributes, indices, remap);
}
