#pragma once

#include "Runtime/Geometry/OutlineGenerator.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

// The rectangle around the bounds of every path; false when there are none.
bool GetOutlinesBounds(const OutlinePaths& paths, Rectf& bounds);

// Triangulates the paths (non-zero winding) into vertices and three indices per triangle, every
// tessellated vertex rounded to whole numbers and shared by the triangles at its position;
// leaves both outputs untouched when there are no paths.
void TessellateOutlines(const OutlinePaths& paths, dynamic_array<Vector2f>& vertices, dynamic_array<int>& indices);
