/*
 * Tests a world box against the range in which a camera can see shadows.
 */
#include "Runtime/Camera/Culling/ShadowCullData.h"

#include "Runtime/Math/Intersection.h"

bool IsObjectWithinShadowRange(const ShadowCullData& data, const AABB& box)
{
    if (!data.useSphereCulling)
        return IntersectAABBPlaneBounds(box, &data.shadowCullPlanes[kPlaneFrustumFar], 1);
    // A centre inside the sphere settles it cheaply; otherwise the box may still reach in from
    // outside.
    if (SqrMagnitude(box.GetCenter() - data.shadowCullCenter) < data.shadowCullSquareRadius)
        return true;
    return IntersectAABBSphere(box, Sphere(data.shadowCullCenter, data.shadowCullRadius));
}
