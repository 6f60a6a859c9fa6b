#pragma once

#include "Runtime/Math/Vector3.h"

// Vector helpers built on rotations; angles are radians.

// Normalizes u (else (1, 0, 0)) and makes v a unit vector perpendicular to it.
void OrthoNormalize(Vector3f& u, Vector3f& v);
// As above, then makes w a unit vector perpendicular to both.
void OrthoNormalize(Vector3f& u, Vector3f& v, Vector3f& w);
// A unit vector perpendicular to n.
Vector3f OrthoNormalVector(const Vector3f& n);
// Moves current towards target by at most maxDistanceDelta.
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistanceDelta);
// Turns current towards target by at most maxRadiansDelta and changes its length by at most
// maxMagnitudeDelta.
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta);
// Spherical interpolation of direction with linear interpolation of length.
Vector3f VectorSlerp(const Vector3f& a, const Vector3f& b, float t);
// The unit vector along v computed without overflow or underflow, with the inverse length;
// (0, 1, 0) and 0 when every component is below 1e-5.
Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength);
