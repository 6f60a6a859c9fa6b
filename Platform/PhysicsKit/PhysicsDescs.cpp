/*
 * Checks descriptions before objects are built from them, answering only yes or no and changing
 * nothing. An actor's check runs those of its shapes and its body, and each kind of shape applies
 * the common ShapeDesc rules first, then its own. The comparisons are written so that NaN fails
 * them.
 */
#include "Platform/PhysicsKit/PhysicsDescs.h"

#include <cmath>

namespace PhysicsKit
{
namespace
{
bool IsUnitRotation(const Quaternionf& q)
{
    // Compares the squared length, so lengths from about 0.9995 to 1.0005 pass and small rounding
    // errors are tolerated.
    return std::fabs(SqrMagnitude(q) - 1.0f) < 1e-3f;
}
}

bool MaterialDesc::IsValid() const
{
    return std::isfinite(dynamicFriction) && std::isfinite(staticFriction) && std::isfinite(restitution) &&
           std::isfinite(dynamicFrictionV) && std::isfinite(staticFrictionV) && IsFinite(dirOfAnisotropy) &&
           IsCombineMode(frictionCombineMode) && IsCombineMode(restitutionCombineMode);
}

bool BodyDesc::IsValid() const
{
    if (!IsFinite(massLocalPose) || !IsUnitRotation(massLocalPose.rotation) || !IsFinite(massSpaceInertia) ||
        !IsFinite(linearVelocity) || !IsFinite(angularVelocity))
        return false;
    // The negated test refuses NaN along with negative masses; infinity needs the second test.
    if (!(mass >= 0.0f) || !std::isfinite(mass))
        return false;
    // A body with zero mass may leave its inertia at zero; a given mass needs positive inertia
    // about all three axes.
    if (mass > 0.0f && !(massSpaceInertia.x > 0.0f && massSpaceInertia.y > 0.0f && massSpaceInertia.z > 0.0f))
        return false;
    return linearDamping >= 0.0f && angularDamping >= 0.0f && wakeUpCounter >= 0.0f && solverIterationCount >= 1;
}

bool ActorDesc::IsValid() const
{
    if (!IsFinite(globalPose) || !IsUnitRotation(globalPose.rotation) || group >= 32)
        return false;
    for (const ShapeDesc* shape : shapes)
    {
        // Null is ruled out here, which lets the later loop over the shapes use them directly.
        if (shape == nullptr || !shape->IsValid())
            return false;
    }
    if (body == nullptr)
        return true;
    if (!body->IsValid())
        return false;
    // Without a mass of its own the body takes it from its solid shapes.
    if (body->mass == 0.0f)
    {
        if (!(density > 0.0f))
            return false;
        // Triggers do not count as solid, so an actor with triggers alone, or with no shapes, is
        // refused here.
        bool hasSolidShape = false;
        for (const ShapeDesc* shape : shapes)
            hasSolidShape = hasSolidShape || (shape->flags & kShapeFlagTrigger) == 0;
        return hasSolidShape;
    }
    return true;
}

bool ShapeDesc::IsValid() const
{
    return IsFinite(localPose) && IsUnitRotation(localPose.rotation) && group < 32;
}

bool BoxShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && IsFinite(dimensions) && dimensions.x >= 0.0f && dimensions.y >= 0.0f &&
           dimensions.z >= 0.0f;
}

bool SphereShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && std::isfinite(radius) && radius > 0.0f;
}

bool CapsuleShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && std::isfinite(radius) && radius > 0.0f && std::isfinite(height) && height >= 0.0f;
}

bool ConvexShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && meshData != nullptr;
}

bool TriangleMeshShapeDesc::IsValid() const
{
    return ShapeDesc::IsValid() && meshData != nullptr;
}

bool HeightFieldShapeDesc::IsValid() const
{
    const auto positive = [](float value) { return std::isfinite(value) && value > 0.0f; };
    return ShapeDesc::IsValid() && heightField != nullptr && positive(heightScale) && positive(rowScale) &&
           positive(columnScale);
}

bool SimpleTriangleMesh::IsValid() const
{
    if (points == nullptr || triangles == nullptr || pointCount == 0 || triangleCount == 0)
        return false;
    // Indices count from zero: with 8 points, 7 passes and 8 fails.
    for (uint32_t i = 0; i < triangleCount * 3; ++i)
    {
        if (triangles[i] >= pointCount)
            return false;
    }
    for (uint32_t i = 0; i < pointCount; ++i)
    {
        if (!IsFinite(points[i]))
            return false;
    }
    return true;
}
}
