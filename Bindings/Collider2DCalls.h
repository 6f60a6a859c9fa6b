#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Utilities/dynamic_array.h"

class EdgeCollider2D;
class PhysicsMaterial2D;
class PolygonCollider2D;

// The bodies of the managed 2D collider and material calls that do more than forward.

dynamic_array<Vector2f> EdgeCollider2DGetPoints(EdgeCollider2D& edge);
// Fewer than two points (a null array has none) are logged and refused.
void EdgeCollider2DSetPoints(EdgeCollider2D& edge, const ScriptingArrayArg<Vector2f>& points);
// Empty without a path.
dynamic_array<Vector2f> PolygonCollider2DGetPoints(PolygonCollider2D& polygon);
void PolygonCollider2DSetPoints(PolygonCollider2D& polygon, const ScriptingArrayArg<Vector2f>& points);
// Raises the index-out-of-range exception for a path that does not exist.
dynamic_array<Vector2f> PolygonCollider2DGetPath(PolygonCollider2D& polygon, int index);
void PolygonCollider2DSetPath(PolygonCollider2D& polygon, int index, const ScriptingArrayArg<Vector2f>& points);
// Refuses, logged, fewer than three sides and a scale axis of 0 or less.
void PolygonCollider2DCreatePrimitive(PolygonCollider2D& polygon, int sides, const Vector2f& scale, const Vector2f& offset);
// A new material with the default surface, named `name` (empty for null), as the object of `wrapper`.
void CreatePhysicsMaterial2D(const ScriptingObjectArg<PhysicsMaterial2D>& wrapper, const ScriptingStringArg& name);
