#pragma once

#include "Bindings/PhysicsRecordConversion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingBindings.h"

class Collider;

// The bodies of the managed Physics class's queries. A query direction not longer than 1e-5
// finds nothing (false, or an empty array); any other is made a unit vector. The hit record's
// collider is cleared before anything else.

bool PhysicsRaycast(const Vector3f& origin, const Vector3f& direction, ScriptingRaycastHit& hit, float distance,
                    int layerMask);
bool PhysicsCapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                        ScriptingRaycastHit& hit, float distance, int layerMask);
bool PhysicsRaycastTest(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask);
ScriptingArrayPtr PhysicsRaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask);
// At most 128 hits.
ScriptingArrayPtr PhysicsCapsuleCastAll(const Vector3f& point1, const Vector3f& point2, float radius,
                                        const Vector3f& direction, float distance, int layerMask);
// An array of the managed class of the Collider class ID.
ScriptingArrayPtr PhysicsOverlapSphere(const Vector3f& position, float radius, int layerMask);
// Raises for a missing collider.
void PhysicsIgnoreCollision(const ScriptingObjectArg<Collider>& collider1, const ScriptingObjectArg<Collider>& collider2,
                            bool ignore);
