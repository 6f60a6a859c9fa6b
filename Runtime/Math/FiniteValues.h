#pragma once

#include <cmath>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// Whether a number, or every component of a value, is finite (neither infinite nor NaN). The
// engines below the scripts refuse what fails it before NaN reaches a solver, a mixer or a peer.

inline bool IsFinite(float value)
{
    return std::isfinite(value);
}

inline bool IsFinite(double value)
{
    return std::isfinite(value);
}

inline bool IsFinite(const Vector2f& value)
{
    return IsFinite(value.x) && IsFinite(value.y);
}

inline bool IsFinite(const Vector3f& value)
{
    return IsFinite(value.x) && IsFinite(value.y) && IsFinite(value.z);
}

inline bool IsFinite(const Vector4f& value)
{
    return IsFinite(value.x) && IsFinite(value.y) && IsFinite(value.z) && IsFinite(value.w);
}

inline bool IsFinite(const Quaternionf& value)
{
    return IsFinite(value.x) && IsFinite(value.y) && IsFinite(value.z) && IsFinite(value.w);
}

inline bool IsFinite(const ColorRGBAf& value)
{
    return IsFinite(value.r) && IsFinite(value.g) && IsFinite(value.b) && IsFinite(value.a);
}

inline bool IsFinite(const Plane& plane)
{
    return IsFinite(plane.normal) && IsFinite(plane.distance);
}
