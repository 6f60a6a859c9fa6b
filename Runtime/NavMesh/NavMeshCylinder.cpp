/*
 * Derives a default cylinder from a game object's local bounds, measuring from the object's origin
 * to the upper side of the bounds on each axis. Centred bounds with extents (0.5, 1, 0.3) give
 * radius 0.5, height 2 and base offset 1.
 */
#include "Runtime/NavMesh/NavMeshCylinder.h"

#include <algorithm>

#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Scene/GameObject.h"

NavMeshCylinder CylinderAroundBounds(Tamso::GameObject* gameObject)
{
    NavMeshCylinder cylinder;
    AABB bounds;
    if (gameObject == nullptr || !CalculateLocalAABB(*gameObject, bounds))
        return cylinder;
    const Vector3f& c = bounds.GetCenter();
    const Vector3f& e = bounds.GetExtent();
    cylinder.radius = std::max(c.x + e.x, c.z + e.z);
    cylinder.height = 2.0f * (c.y + e.y);
    cylinder.baseOffset = c.y + e.y;
    return cylinder;
}
