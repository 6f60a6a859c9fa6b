#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

// Conversions between indexed triangle lists and triangle strips. A strip of n indices holds
// n - 2 candidate triangles, candidate i using indices i, i + 1, i + 2; a candidate with two
// equal indices is degenerate: it joins strip pieces and draws nothing. Expanding a strip emits
// (s[i], s[i+1], s[i+2]) for a candidate at an even position and (s[i+1], s[i], s[i+2]) at an
// odd one, degenerate candidates counted, so every triangle keeps the winding of the first.

// The list (three indices a triangle; extra indices are ignored) as one strip. False, with out
// empty, for an empty list or when the stripifier refuses the list or makes other than one strip.
bool Stripify(const uint32_t* triangles, size_t indexCount, dynamic_array<uint32_t>& out);

// Non-degenerate candidates; none for a strip shorter than 3.
size_t CountTrianglesInStrip(const uint16_t* strip, size_t count);
size_t CountTrianglesInStrip32(const uint32_t* strip, size_t count);

// Write exactly 3 x CountTrianglesInStrip indices into the caller's buffer.
void Destripify(const uint16_t* strip, size_t count, uint16_t* triangles);
void DestripifyTo32(const uint16_t* strip, size_t count, uint32_t* triangles);
void Destripify32(const uint32_t* strip, size_t count, uint32_t* triangles);

// The array grows by the strip's triangles; what it held stays in front.
void AppendStripTriangles(const uint16_t* strip, size_t count, dynamic_array<uint32_t>& triangles);
void AppendStripTriangles32(const uint32_t* strip, size_t count, dynamic_array<uint32_t>& triangles);
