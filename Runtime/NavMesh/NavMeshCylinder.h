#pragma once

namespace Tamso
{
class GameObject;
}

// The upright cylinder an agent or obstacle takes from its game object's local bounds when it is
// reset, in the object's local units (metres at scale 1).
struct NavMeshCylinder
{
    float radius = 0.5f;
    float height = 2.0f;
    // From the object's origin down to the cylinder's base.
    float baseOffset = 0.0f;
};

// The cylinder around the bounds: radius the larger of the x and z reaches, height twice the y
// reach, base offset the y reach; the default cylinder when there is no object or it has no
// bounds.
NavMeshCylinder CylinderAroundBounds(Tamso::GameObject* gameObject);
