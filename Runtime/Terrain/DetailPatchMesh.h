#pragma once

#include <cstdint>

struct ColorRGBA32;

// What a detail patch mesh is built from beside the database: the vertex budget of one mesh, the
// ordered-dither threshold of a sample and the colour modulation of an instance.

// One patch mesh holds at most this many vertices, so its 16-bit indices stay below it.
inline constexpr int kDetailPatchVertexBudget = 50000;

// The 8 x 8 Bayer threshold (1 to 64) of the sample at column x and row z of a patch.
int DetailDitherThreshold(int x, int z);

// How many instances a stored count gives at the density (0 to 1): the count scaled by the
// density and dithered by the sample's threshold, truncated toward zero.
int DetailInstanceCount(int storedCount, float density, int x, int z);

// destination[first + i] = source[i] x colour per channel, as (source x (colour + 1)) >> 8, so
// white leaves the source as it is.
void ModulateColors(const ColorRGBA32* source, ColorRGBA32* destination, const ColorRGBA32& color, int first,
                    int count);
