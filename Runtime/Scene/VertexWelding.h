#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// What besides the position must agree for two vertices to merge: floats within 1e-6, ints
// exactly.
struct WeldVertexAttributes
{
    float floats[4];
    int ints[4];
};

// Merges vertices of equal position (and matching attributes when there are any) of a mesh
// with 16-bit indices: the kept vertices are compacted in place in their first order and the
// indices rewritten; remap is scratch memory. Returns true when at least one vertex was merged.
// Meshes that 16-bit indices cannot address (more than 65,536 vertices), indices beyond the
// vertices and attribute arrays of another length are refused with an error, unchanged.
bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<WeldVertexAttributes>& attributes,
                  dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
