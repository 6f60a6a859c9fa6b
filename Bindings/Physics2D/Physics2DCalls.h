#pragma once

#include <cstdint>

#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Utilities/dynamic_array.h"

class Collider2D;
class EdgeCollider2D;
class PhysicsMaterial2D;
class PolygonCollider2D;

// The managed RaycastHit2D as the runtime lays it out (sequential, in field order): 24 bytes on
// the 32-bit device, 32 here. The collider field holds a managed wrapper, stored through the
// collector's write barrier, never a native pointer.
struct ScriptingRaycastHit2D
{
    Vector2f point;
    Vector2f normal;
    float fraction;
    ScriptingObjectPtr collider;
};
static_assert(sizeof(ScriptingRaycastHit2D) == 32, "the managed RaycastHit2D's layout");

// The bodies of the managed Physics2D class's queries. Single-result hit forms leave the caller's
// zeroed record as it is when nothing is hit; "All" forms return arrays of exactly the result
// count; "NonAlloc" forms write at most the array's length of results and return how many (0 for
// a null array).

void Physics2DLinecast(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
                       ScriptingRaycastHit2D& hit);
ScriptingArrayPtr Physics2DLinecastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth,
                                       float maxDepth);
int Physics2DLinecastNonAlloc(const Vector2f& start, const Vector2f& end, const ScriptingArrayArg<ScriptingRaycastHit2D>& results,
                              int layerMask, float minDepth, float maxDepth);
void Physics2DRaycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth,
                      float maxDepth, ScriptingRaycastHit2D& hit);
ScriptingArrayPtr Physics2DRaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask,
                                      float minDepth, float maxDepth);
int Physics2DRaycastNonAlloc(const Vector2f& origin, const Vector2f& direction,
                             const ScriptingArrayArg<ScriptingRaycastHit2D>& results, float distance, int layerMask,
                             float minDepth, float maxDepth);
void Physics2DGetRayIntersection(const Ray& ray, float distance, int layerMask, ScriptingRaycastHit2D& hit);
ScriptingArrayPtr Physics2DGetRayIntersectionAll(const Ray& ray, float distance, int layerMask);
int Physics2DGetRayIntersectionNonAlloc(const Ray& ray, const ScriptingArrayArg<ScriptingRaycastHit2D>& results,
                                        float distance, int layerMask);

ScriptingObjectPtr Physics2DOverlapPoint(const Vector2f& point, int layerMask, float minDepth, float maxDepth);
ScriptingArrayPtr Physics2DOverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth);
int Physics2DOverlapPointNonAlloc(const Vector2f& point, const ScriptingObjectArrayArg<Collider2D>& results, int layerMask, float minDepth,
                                  float maxDepth);
ScriptingObjectPtr Physics2DOverlapCircle(const Vector2f& point, float radius, int layerMask, float minDepth,
                                          float maxDepth);
ScriptingArrayPtr Physics2DOverlapCircleAll(const Vector2f& point, float radius, int layerMask, float minDepth,
                                            float maxDepth);
int Physics2DOverlapCircleNonAlloc(const Vector2f& point, float radius, const ScriptingObjectArrayArg<Collider2D>& results, int layerMask,
                                   float minDepth, float maxDepth);
ScriptingObjectPtr Physics2DOverlapArea(const Vector2f& pointA, const Vector2f& pointB, int layerMask, float minDepth,
                                        float maxDepth);
ScriptingArrayPtr Physics2DOverlapAreaAll(const Vector2f& pointA, const Vector2f& pointB, int layerMask, float minDepth,
                                          float maxDepth);
int Physics2DOverlapAreaNonAlloc(const Vector2f& pointA, const Vector2f& pointB, const ScriptingObjectArrayArg<Collider2D>& results, int layerMask,
                                 float minDepth, float maxDepth);

// The 2D colliders and materials.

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
