#pragma once

#include "Bindings/Physics/PhysicsRecordConversion.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Utilities/dynamic_array.h"

class Collider;
class PhysicMaterial;
class Rigidbody;
class WheelCollider;
namespace Tamso
{
class SkinnedCloth;
struct ClothConstrainCoefficients;
}

// Hand-written bodies of the internal calls of Bindings/Physics/Dynamics.bindings: the bodies,
// joints, colliders and cloth, and the managed Physics class's queries.

// The managed copy of a hit: the record with the collider's managed wrapper in its last field.
void ToScriptingRaycastHit(const RaycastHit& hit, ScriptingRaycastHit& result);
// A managed RaycastHit array of the hits, in order.
ScriptingArrayPtr ToManagedRaycastHitArray(const dynamic_array<RaycastHit>& hits);

Vector3f RigidbodyClosestPointOnBounds(Rigidbody& self, const Vector3f& position);
// A direction not longer than 1e-5 finds nothing without resolving the receiver; otherwise the
// receiver is resolved (raising when it is gone) and every solid shape of the body is swept.
bool RigidbodySweepTest(ScriptingObjectPtr self, const Vector3f& direction, ScriptingRaycastHit& hit, float distance);
ScriptingArrayPtr RigidbodySweepTestAll(ScriptingObjectPtr self, const Vector3f& direction, float distance);

// The collider's own ray test; raises for a missing collider. The hit's collider field is
// cleared first.
bool WheelColliderGetGroundHit(WheelCollider& self, ScriptingWheelHit& hit);
bool ColliderRaycast(const ScriptingObjectArg<Collider>& collider, const Ray& ray, ScriptingRaycastHit& hit, float maxDistance);
Vector3f ColliderClosestPointOnBounds(Collider& self, const Vector3f& position);
// The collider's own instance of its material, made and stored at the first read.
PhysicMaterial* ColliderOwnMaterial(Collider& self);

// The texture coordinate of a ray hit at point: on a mesh collider, the hit triangle's coordinates
// of the set (set 1 falls back to set 0 on a mesh without it) weighted by (1 - u - v, u, v); on a
// terrain collider, where the point lies over the terrain (both sets alike). (0, 0) for other
// colliders, a face the mesh does not have or a mesh without coordinates.
Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& uv, const Vector3f& point, int faceIndex,
                                  int uvSet);
void RaycastHitTextureCoordinate(Vector2f& result, const ScriptingObjectArg<Collider>& collider, const Vector2f& uv,
                                 const Vector3f& point, int face, int uvSet);

// Copies and applies an array of one coefficient per stored coefficient; another length logs
// "Number of coefficients must match number of vertices!" and keeps the stored ones.
void SkinnedClothSetCoefficients(Tamso::SkinnedCloth& self, const ScriptingArrayArg<Tamso::ClothConstrainCoefficients>& coefficients);

// A new material with the defaults, named (empty without a name), bound to the managed object.
void CreateDynamicsMaterial(const ScriptingObjectArg<PhysicMaterial>& wrapper, const ScriptingStringArg& name);

// The managed Physics class's queries. A query direction not longer than 1e-5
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
