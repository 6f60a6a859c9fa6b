#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Sphere.h"

// Intersection and distance tests. Planes count a point as inside when
// dot(normal, p) + distance >= 0; a frustum is six planes (left, right, bottom, top, near, far).

// Strict: touching boxes do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Inclusive: touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
// Strict: a sphere touching the box does not intersect it.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);

// False as soon as the whole box lies behind one of the planes.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int count);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Tests plane k only when bit k of mask is set.
bool IntersectAABBPlaneBoundsMask(const AABB& box, const Plane* planes, uint32_t mask);
// The first count planes (all six for a frustum) through IntersectAABBPlaneBoundsMask.
bool TestPlanesAABB(const Plane* planes, int count, const AABB& box);
// How far the point lies behind the nearest plane that it is behind; 0 when in front of all.
float PointDistanceOutsidePlanes(const Vector3f& point, const Plane* planes, int count);

// Slab test. On success tEnter and tExit are the ray parameters where it enters and leaves
// the box (tEnter < 0 when the origin is inside); on failure nothing is written. A direction
// component of 0 keeps the ray only when the origin lies within that slab.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tEnter, float& tExit);
bool IntersectRayAABB(const Ray& ray, const AABB& box, float& tEnter);
// False for a direction parallel to the plane; otherwise t is written and the result is t > 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& t);
// The crossing point of the segment a-b with the plane, if it lies on the segment.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint);

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
