#pragma once

#include "Runtime/Math/Vector3.h"

// A point p is in front of (inside) the plane when dot(normal, p) + distance >= 0.
struct Plane
{
    Vector3f normal;
    float distance;

    Plane() = default;
    constexpr Plane(const Vector3f& inNormal, float inDistance) : normal(inNormal), distance(inDistance) {}
    constexpr Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}

    void SetABCD(float a, float b, float c, float d) { normal.Set(a, b, c); distance = d; }
    // A plane through point with the given unit normal.
    void SetNormalAndPosition(const Vector3f& inNormal, const Vector3f& point)
    {
        normal = inNormal;
        distance = -Dot(inNormal, point);
    }

    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }

    // Divides all four values by the length of the normal.
    void Normalize()
    {
        const float inverseLength = 1.0f / Magnitude(normal);
        normal *= inverseLength;
        distance *= inverseLength;
    }
};

// The six planes of a culling frustum, in this order.
enum FrustumPlane
{
    kPlaneFrustumLeft = 0,
    kPlaneFrustumRight,
    kPlaneFrustumBottom,
    kPlaneFrustumTop,
    kPlaneFrustumNear,
    kPlaneFrustumFar,
    kPlaneFrustumNum
};
