/*
 * Fills the six planes in FrustumPlane order, since axis * 2 + side numbers them: axis 1 with side
 * 1 gives 3, the top plane r3 - r1.
 */
#include "Runtime/Math/ProjectionPlanes.h"

void ExtractProjectionPlanes(const Matrix4x4f& m, Plane outPlanes[6])
{
    for (int axis = 0; axis < 3; ++axis)
    {
        for (int side = 0; side < 2; ++side)
        {
            const float sign = side == 0 ? 1.0f : -1.0f;
            Plane& plane = outPlanes[axis * 2 + side];
            plane.SetABCD(m.Get(3, 0) + sign * m.Get(axis, 0), m.Get(3, 1) + sign * m.Get(axis, 1),
                          m.Get(3, 2) + sign * m.Get(axis, 2), m.Get(3, 3) + sign * m.Get(axis, 3));
            plane.Normalize();
        }
    }
}
