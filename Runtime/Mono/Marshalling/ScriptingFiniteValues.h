#pragma once

#include <cmath>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// The values a script hands to internal calls marked [finite] (Tools/BindingGenerator): a number
// that is not finite, or a value struct holding one, is refused with an error naming the member
// and the call does nothing. Engines below take them for distances, rates and weights that NaN
// and infinity turn into hangs and aborts.

inline bool IsFiniteScriptValue(float value)
{
    return std::isfinite(value);
}

inline bool IsFiniteScriptValue(double value)
{
    return std::isfinite(value);
}

inline bool IsFiniteScriptValue(const Vector2f& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}

inline bool IsFiniteScriptValue(const Vector3f& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

inline bool IsFiniteScriptValue(const Vector4f& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) && std::isfinite(value.w);
}

inline bool IsFiniteScriptValue(const Quaternionf& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) && std::isfinite(value.w);
}

inline bool IsFiniteScriptValue(const ColorRGBAf& value)
{
    return std::isfinite(value.r) && std::isfinite(value.g) && std::isfinite(value.b) && std::isfinite(value.a);
}

// Logs "<member>: a value that is not a finite number is refused".
void ReportNonFiniteScriptValue(const char* member);
