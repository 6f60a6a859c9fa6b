#pragma once

#include "Runtime/Dynamics/ScriptingPhysicsRecords.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"

class Collider;
class PhysicMaterial;
class Rigidbody;

// The bodies of the 3D physics internal calls that are more than a forward.

Vector3f RigidbodyClosestPointOnBounds(Rigidbody& self, const Vector3f& position);
// A direction not longer than 1e-5 finds nothing without resolving the receiver; otherwise the
// receiver is resolved (raising when it is gone). The world has no sweeps yet: nothing is hit.
bool RigidbodySweepTest(ScriptingObjectPtr self, const Vector3f& direction, ScriptingRaycastHit& hit, float distance);
ScriptingArrayPtr RigidbodySweepTestAll(ScriptingObjectPtr self, const Vector3f& direction, float distance);

Vector3f ColliderClosestPointOnBounds(Collider& self, const Vector3f& position);
// The collider's own instance of its material, made and stored at the first read.
PhysicMaterial* ColliderOwnMaterial(Collider& self);

// The texture coordinate at a hit; (0, 0) for every collider without a mesh or height field,
// which are all the colliders the world has so far.
void RaycastHitTextureCoordinate(Vector2f& result, const ScriptingObjectArg<Collider>& collider, const Vector2f& uv,
                                 const Vector3f& point, int face, int uvSet);

// The calls of collider kinds the world does not build yet: no object of their class exists, so
// resolving the receiver always fails.
template<class Result>
Result RaiseForMissingColliderKind(ScriptingObjectPtr)
{
    RaiseNullExceptionEmpty();
}

// A new material with the defaults, named (empty without a name), bound to the managed object.
void CreateDynamicsMaterial(const ScriptingObjectArg<PhysicMaterial>& wrapper, const ScriptingStringArg& name);
