#pragma once

#include <cstdint>

#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/Math/Vector2.h"

class Sprite;

// Replaces the polygon's paths with the sprite's outline in sprite-local units, traced with the
// detail, alpha tolerance and hole detection and never with the sprite's own extrude, then moves
// every point by the offset. The polygon may be left without paths; false when the sprite has no
// pixels to trace.
bool GeneratePolygonFromSprite(Polygon2D& polygon, const Sprite& sprite, const Vector2f& offset, float detail,
                               int32_t alphaTolerance, bool holeDetection);
