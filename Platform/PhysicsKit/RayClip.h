#pragma once

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/PhysicsTypes.h"

namespace PhysicsKit
{
// The part [enter, leave] of the ray from origin along direction, up to maxDistance, inside the
// box grown by the margin on every side; false when it misses. In double precision, so that a
// ray of any length keeps its precision near the box.
inline bool ClipRayToBounds(const Vector3f& origin, const Vector3f& direction, double maxDistance, const Bounds& bounds,
                            double margin, double& enter, double& leave)
{
    enter = 0.0;
    leave = maxDistance;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double o = origin[axis];
        const double d = direction[axis];
        const double low = bounds.min[axis] - margin;
        const double high = bounds.max[axis] + margin;
        if (std::fabs(d) < 1e-12)
        {
            if (o < low || o > high)
                return false;
            continue;
        }
        double t1 = (low - o) / d;
        double t2 = (high - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave)
            return false;
    }
    return true;
}
}
