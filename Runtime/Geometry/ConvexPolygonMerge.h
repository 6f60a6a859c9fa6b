#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/dynamic_array.h"

// Merges counter-clockwise triangles over shared vertex indices into convex polygons of at most
// maxVertices (3 or more): two polygons sharing an edge join while the result stays convex.
// Writes maxVertices indices per polygon, padded with -1; returns the polygon count.
int MergeTrianglesIntoConvexPolygons(const Vector2f* vertices, const int* triangles, int triangleCount, int maxVertices,
                                     dynamic_array<int>& polygons);
