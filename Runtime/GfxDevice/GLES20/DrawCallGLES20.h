#pragma once

#include <cstdint>

// The steps every GLES2 draw shares.

// What the next draw's primitives are (GfxPrimitiveType), for the fixed-function program key.
void SetDrawTopologyGLES20(int topology);
// Whether the vertex data feeds the colour input.
void SetVertexColorsPresentGLES20(bool present);
// One draw call of the primitives and vertices, and the host ticks it took.
void CountDrawCallGLES20(int primitives, int vertices, int64_t ticks);
