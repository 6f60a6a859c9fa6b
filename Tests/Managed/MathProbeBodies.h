#pragma once

#include "Runtime/Math/Vector3.h"

// The native half of the probe of MathProbe.bindings.

// The vector the probe received last.
inline Vector3f& LastReceivedVector()
{
    static Vector3f received(0.0F, 0.0F, 0.0F);
    return received;
}

inline void ReceiveVector(Vector3f& vector)
{
    LastReceivedVector() = vector;
    vector = Vector3f(vector.z, vector.y, vector.x);
}
