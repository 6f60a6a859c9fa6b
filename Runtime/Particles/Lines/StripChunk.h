#pragma once

#include "Runtime/Geometry/StripVertices.h"

class DynamicVBO;
class MinMaxAABB;

// Writes the ribbon of the world-space points (at least 2) into the dynamic buffer as one
// triangle-strip chunk of camera-space vertices, with the colour table (null for the start and
// end colours) and the camera's world-to-camera matrix; the bounds grow by the points. False,
// with nothing written, when the buffer has no chunk to give.
bool WriteStripChunk(DynamicVBO& vbo, const LineParameters& settings, const Vector3f* points, int count,
                     const ColorRGBA32* colorTable, const Matrix4x4f& worldToCamera, MinMaxAABB& bounds);
