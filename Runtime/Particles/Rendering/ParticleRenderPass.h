#pragma once

#include <cstddef>

#include "Runtime/Utilities/dynamic_array.h"

class ParticleArrays;
class ParticleSystem;
struct ParticleRenderData;

// The render-data pass over particles [from, to): each particle's colour and size, tinted and
// scaled by the enabled colour and size modules, and its sheet position while the sheet
// animation is on. The first pass that needs sheet positions sizes frameStorage to the render
// data's count (zeroes before from) and points the render data at it; with the animation off,
// an existing frame array is zeroed over the range.
void FillRenderData(const ParticleSystem& system, const ParticleArrays& particles, ParticleRenderData& renderData,
                    size_t from, size_t to, dynamic_array<float>& frameStorage);

// The sheet's tile counts: 1 by 1 unless the sheet animation is on.
void GetUVTiles(const ParticleSystem& system, int& tilesX, int& tilesY);
