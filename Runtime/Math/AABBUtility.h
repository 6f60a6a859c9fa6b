#pragma once

#include "Runtime/Math/AABB.h"

class Matrix4x4f;
struct Quaternionf;

// The point of the box nearest to point and its squared distance; inside or on the surface
// closest is the point itself and the distance 0.
void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& outClosest, float& outSqrDistance);
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);

// The box around the transformed box: the center by the affine part, each output extent
// |m(i,0) ex| + |m(i,1) ey| + |m(i,2) ez|.
void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out);
void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
void InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// The box around the eight corners transformed by the affine part (no division by w).
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& m, AABB& out);
