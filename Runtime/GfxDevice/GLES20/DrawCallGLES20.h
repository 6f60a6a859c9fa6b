#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VBO.h"

// The steps every GLES2 draw shares.

// What the next draw's primitives are, for the fixed-function program key.
void SetDrawTopologyGLES20(GfxPrimitiveType topology);
// Whether the vertex data feeds the colour input.
void SetVertexColorsPresentGLES20(bool present);
// One draw call of the primitives and vertices, and the host ticks it took.
void CountDrawCallGLES20(int primitives, int vertices, int64_t ticks);
