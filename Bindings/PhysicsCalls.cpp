/*
 * Carries out the managed 3D physics queries by handing them to the physics manager and converting
 * what comes back. The casts first turn the direction into a unit vector and give up early if it
 * has none, so the manager sees only directions that passed this test. Single-hit casts write the
 * caller's record, the others return a flag or a new managed array.
 */
#include "Bindings/PhysicsCalls.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Dynamics/Collider.h"
#include "Bindings/DynamicsCalls.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace
{
// Compared with the length itself, not with its square.
constexpr float kShortestDirection = 1e-5f;

// The unit direction; false when the direction is too short to have one.
bool Normalized(const Vector3f& direction, Vector3f& unit)
{
    const float length = Magnitude(direction);
    // The negated comparison also refuses a NaN length, which a plain "less or equal" test would
    // let through. A direction of (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
    if (!(length > kShortestDirection))
        return false;
    unit = direction / length;
    return true;
}

// Goes through the same conversion as real results, so a script gets an array of the usual type
// with length 0 and need not test for null.
ScriptingArrayPtr EmptyHitArray()
{
    return ToManagedRaycastHitArray(dynamic_array<RaycastHit>(kMemTempAlloc));
}
}

bool PhysicsRaycast(const Vector3f& origin, const Vector3f& direction, ScriptingRaycastHit& hit, float distance, int layerMask)
{
    // Cleared before the early returns, so that a record reused from an earlier call does not
    // still name that call's collider after a miss. The other fields keep their values.
    StoreScriptingReference(hit.collider, nullptr);
    Vector3f unit;
    if (!Normalized(direction, unit))
        return false;
    // The hit is received in a native record and converted only on success.
    RaycastHit found;
    if (!GetPhysicsManager().Raycast(Ray(origin, unit), distance, found, static_cast<uint32_t>(layerMask)))
        return false;
    ToScriptingRaycastHit(found, hit);
    return true;
}

bool PhysicsCapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                        ScriptingRaycastHit& hit, float distance, int layerMask)
{
    StoreScriptingReference(hit.collider, nullptr);
    Vector3f unit;
    if (!Normalized(direction, unit))
        return false;
    RaycastHit found;
    // Only the direction is normalized; the end points and the radius are passed on as given.
    if (!GetPhysicsManager().CapsuleCast(point1, point2, radius, unit, distance, found, static_cast<uint32_t>(layerMask)))
        return false;
    ToScriptingRaycastHit(found, hit);
    return true;
}

bool PhysicsRaycastTest(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask)
{
    Vector3f unit;
    if (!Normalized(direction, unit))
        return false;
    // No hit record is involved, so nothing is converted and no wrapper is created.
    return GetPhysicsManager().RaycastTest(Ray(origin, unit), distance, static_cast<uint32_t>(layerMask));
}

ScriptingArrayPtr PhysicsRaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask)
{
    Vector3f unit;
    if (!Normalized(direction, unit))
        return EmptyHitArray();
    return ToManagedRaycastHitArray(GetPhysicsManager().RaycastAll(Ray(origin, unit), distance, static_cast<uint32_t>(layerMask)));
}

ScriptingArrayPtr PhysicsCapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                        const Vector3f& direction, float distance, int layerMask)
{
    Vector3f unit;
    if (!Normalized(direction, unit))
        return EmptyHitArray();
    return ToManagedRaycastHitArray(
        GetPhysicsManager().CapsuleCastAll(point1, point2, radius, unit, distance, static_cast<uint32_t>(layerMask)));
}

ScriptingArrayPtr PhysicsOverlapSphere(const Vector3f& position, float radius, int layerMask)
{
    const dynamic_array<Collider*>& colliders =
        GetPhysicsManager().OverlapSphere(position, radius, static_cast<uint32_t>(layerMask));
    const ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingClassForClassIDChecked(ClassID(Collider)), static_cast<int>(colliders.size()));
    // A collider without a managed wrapper gets one here, so an overlap can create as many managed
    // objects as it finds colliders.
    for (size_t i = 0; i < colliders.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), GetOrCreateScriptingWrapper(colliders[i]));
    return array;
}

void PhysicsIgnoreCollision(const ScriptingObjectArg<Collider>& collider1, const ScriptingObjectArg<Collider>& collider2,
                            bool ignore)
{
    // Both colliders are resolved before the manager is called, so if either is missing the call
    // raises without having changed the pair.
    Collider& first = collider1.GetOrThrow();
    Collider& second = collider2.GetOrThrow();
    GetPhysicsManager().IgnoreCollision(first, second, ignore);
}
