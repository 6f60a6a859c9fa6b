#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// Appends one triangle for every window of three consecutive strip indices whose three indices
// all differ: (s[i], s[i+1], s[i+2]) for a window starting at an even position, (s[i+1], s[i],
// s[i+2]) at an odd one, so that every triangle keeps the strip's winding.
void AppendStripAsTriangles(const uint16_t* strip, size_t count, dynamic_array<uint32_t>& triangles);

// The triangles AppendStripAsTriangles appends for the strip.
size_t CountStripTriangles(const uint16_t* strip, size_t count);
