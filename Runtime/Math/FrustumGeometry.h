#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Utilities/dynamic_array.h"

// Frustum corners, slices, convex clipping and bounding spheres for shadows and light culling.
// Frustum corners are 8 points in this order of normalized device coordinates: (-1,-1,-1),
// (1,-1,-1), (1,1,-1), (-1,1,-1), then the same four at z = 1 (corner i + 4 behind corner i).
// Polygon lists are vertices one polygon after another with a byte count per polygon.

// Corners through the inverse view-projection with division by w; a corner whose |w| is not
// above 1e-7 is the origin.
void CalculateFrustumCorners(const Matrix4x4f& inverseViewProjection, Vector3f outCorners[8]);
// Corners of the slice between the fractions nearFraction and farFraction of near-to-far.
void GetFrustumSliceCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f outCorners[8]);

// Sutherland-Hodgman clip of one polygon, keeping the part in front of the plane. outVertices
// holds up to 2 * vertexCount points; every crossing point is also appended to capPoints at
// capCount, which advances. False (outCount 0) when nothing is left or vertexCount <= 2.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, int& outCount, Vector3f* outVertices,
                        int& capCount, Vector3f* capPoints);

// Grows box by every vertex of the polygons clipped by plane and projected by m (with the
// division by w); then clamps x and y of the box to -1..1.
void CalculateProjectedPolygonBounds(const Vector3f* vertices, const uint8_t* counts, int polygonCount, const Plane& plane,
                                     const Matrix4x4f& m, MinMaxAABB& box);

// Appends the points of the frustum inside the scene box and, for each, where the ray from it
// against direction leaves the box.
void CalculateShadowFocusPoints(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& sceneBox,
                                dynamic_array<Vector3f>& out);

// A sphere around the frustum: the sphere on diameter 5-7 or 0-3 when it holds the other two
// of corners 0, 3, 5 and 7, else the sphere through all four.
void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// The sphere through four points that are not coplanar.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius);

// Apex and far square of a spot light of the given range; factor is the cotangent of half the
// spot angle.
void CalculateSpotLightCorners(float range, float factor, const Matrix4x4f& lightToWorld, Vector3f outCorners[5]);
