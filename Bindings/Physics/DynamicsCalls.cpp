/*
 * Carries out the physics calls of scripts: ray, capsule, sweep and overlap queries, ground hits,
 * texture coordinates, materials, cloth coefficients and ignored collider pairs. The Physics
 * queries that take a direction turn it into a unit vector, ask the physics manager and copy the
 * native hits into managed records; the rigidbody sweeps do the same through the body. Single hits
 * are copied by ToScriptingRaycastHit, and lists by ToManagedRaycastHitArray, which calls it for
 * each element. A direction too short to normalise is answered as a miss without running the
 * query.
 */
#include "Bindings/Physics/DynamicsCalls.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr float kShortestSweepDirection = 1e-5f;

// Takes the wrapper from the caller, so that ColliderRaycast can pass on the one it was given
// instead of looking it up from the native collider.
void StoreHit(const RaycastHit& hit, ScriptingObjectPtr colliderWrapper, ScriptingRaycastHit& result)
{
    result.point = hit.point;
    result.normal = hit.normal;
    result.faceID = static_cast<int32_t>(hit.faceIndex);
    result.distance = hit.distance;
    result.uv = hit.uv;
    StoreScriptingReference(result.collider, colliderWrapper);
}
}

Vector3f RigidbodyClosestPointOnBounds(Rigidbody& self, const Vector3f& position)
{
    Vector3f closest(0.0f, 0.0f, 0.0f);
    // The native call also reports the squared distance; it is not passed on to the script.
    float squaredDistance = 0.0f;
    self.ClosestPointOnBounds(position, closest, squaredDistance);
    return closest;
}

void ToScriptingRaycastHit(const RaycastHit& hit, ScriptingRaycastHit& result)
{
    StoreHit(hit, GetOrCreateScriptingWrapper(hit.collider), result);
}

ScriptingArrayPtr ToManagedRaycastHitArray(const dynamic_array<RaycastHit>& hits)
{
    // No hits give an array of length 0 rather than null, so a script can loop over the result
    // without a null check.
    const ScriptingArrayPtr array =
        CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "RaycastHit"), static_cast<int>(hits.size()));
    ScriptingRaycastHit* const elements = GetScriptingArrayElements<ScriptingRaycastHit>(array);
    for (size_t i = 0; i < hits.size(); ++i)
        ToScriptingRaycastHit(hits[i], elements[i]);
    return array;
}

bool RigidbodySweepTest(ScriptingObjectPtr self, const Vector3f& direction, ScriptingRaycastHit& hit, float distance)
{
    // Cleared first so that a miss cannot leave the collider of an earlier hit in the caller's
    // record. The other fields keep their old values on a miss, so the return value has to be
    // checked before they are read.
    StoreScriptingReference(hit.collider, nullptr);
    const float length = Magnitude(direction);
    // Written as a negated comparison so that a NaN length is refused too; a plain "length <=
    // limit" would let it through.
    if (!(length > kShortestSweepDirection))
        return false;
    RaycastHit found;
    // Dividing by the length keeps the direction's size out of the sweep: (0, 0, 5) is swept as
    // (0, 0, 1), and distance is passed on unscaled.
    if (!ScriptingObjectToNativeOrThrow<Rigidbody>(self)->SweepTest(direction / length, distance, found))
        return false;
    ToScriptingRaycastHit(found, hit);
    return true;
}

ScriptingArrayPtr RigidbodySweepTestAll(ScriptingObjectPtr self, const Vector3f& direction, float distance)
{
    const float length = Magnitude(direction);
    if (!(length > kShortestSweepDirection))
        return ToManagedRaycastHitArray(dynamic_array<RaycastHit>(kMemTempAlloc));
    return ToManagedRaycastHitArray(ScriptingObjectToNativeOrThrow<Rigidbody>(self)->SweepTestAll(direction / length, distance));
}

// Field by field, the collider through the write barrier.
bool WheelColliderGetGroundHit(WheelCollider& self, ScriptingWheelHit& hit)
{
    // Filled natively first, so a false return leaves the managed record as the caller passed it.
    WheelHit found;
    if (!self.GetGroundHit(found))
        return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.forwardDir = found.forwardDir;
    hit.sidewaysDir = found.sidewaysDir;
    hit.force = found.force;
    hit.forwardSlip = found.forwardSlip;
    hit.sidewaysSlip = found.sidewaysSlip;
    // A hit without a collider stores a null reference instead of asking for a wrapper.
    StoreScriptingReference(hit.collider, found.collider != nullptr ? GetOrCreateScriptingWrapper(found.collider) : nullptr);
    return true;
}

bool ColliderRaycast(const ScriptingObjectArg<Collider>& collider, const Ray& ray, ScriptingRaycastHit& hit, float maxDistance)
{
    StoreScriptingReference(hit.collider, nullptr);
    RaycastHit found;
    // The ray goes on as it was given; unlike the Physics queries, this call does not normalise
    // its direction.
    if (!collider.GetOrThrow().Raycast(ray, maxDistance, found))
        return false;
    StoreHit(found, collider.GetWrapper(), hit);
    return true;
}

Vector3f ColliderClosestPointOnBounds(Collider& self, const Vector3f& position)
{
    Vector3f closest(0.0f, 0.0f, 0.0f);
    float squaredDistance = 0.0f;
    self.ClosestPointOnBounds(position, closest, squaredDistance);
    return closest;
}

PhysicMaterial* ColliderOwnMaterial(Collider& self)
{
    PhysicMaterial* const shared = self.GetMaterial();
    PhysicMaterial* const own = PhysicMaterial::InstantiateForCollider(shared, &self);
    // A different pointer means a new instance was made. Storing it on the collider lets the next
    // call find it through GetMaterial; without that, changes made to the returned material would
    // not reach the collider.
    if (own != shared)
        self.SetMaterial(PPtr<PhysicMaterial>(own->GetInstanceID()));
    return own;
}

Vector2f CalculateRaycastTexCoord(const Collider* collider, const Vector2f& uv, const Vector3f& point, int faceIndex,
                                  int uvSet)
{
    const Vector2f none(0.0f, 0.0f);
    if (collider == nullptr)
        return none;
    // A terrain works from the hit point alone; uv, faceIndex and uvSet play no part in its
    // result.
    if (Object::IsDerivedFromClassID(collider->GetClassID(), ClassID(TerrainCollider)))
        return static_cast<const TerrainCollider*>(collider)->TextureCoordinateAt(point);
    if (!Object::IsDerivedFromClassID(collider->GetClassID(), ClassID(MeshCollider)))
        return none;
    const Mesh* const mesh = static_cast<const MeshCollider*>(collider)->GetSharedMesh();
    uint32_t corners[3];
    // The sign is tested before the cast, since -1 would otherwise become face 4294967295.
    // GetTriangle then fills corners, or returns false for a face the mesh lacks.
    if (mesh == nullptr || faceIndex < 0 || !mesh->GetTriangle(static_cast<uint32_t>(faceIndex), corners))
        return none;
    for (const uint32_t corner : corners)
    {
        // The corners index the coordinates below without a further check, so each must lie within
        // the vertex count first.
        if (corner >= mesh->GetVertexCount())
            return none;
    }
    const uint32_t channels = mesh->GetAvailableChannels();
    int set;
    // Only the value 1 asks for the second set; any other, such as 2, reads set 0.
    if (uvSet == 1 && (channels & ChannelBit(kShaderChannelTexCoord1)) != 0)
        set = 1;
    else if ((channels & ChannelBit(kShaderChannelTexCoord0)) != 0)
        set = 0;
    else
        return none;
    const StridedIterator<Vector2f> coordinates = mesh->GetUvBegin(set);
    // With uv (0.25, 0.5) the weights are 0.25, 0.25 and 0.5, so corners at (0, 0), (1, 0) and (0,
    // 1) give (0.25, 0.5).
    return coordinates[corners[0]] * (1.0f - uv.x - uv.y) + coordinates[corners[1]] * uv.x + coordinates[corners[2]] * uv.y;
}

void RaycastHitTextureCoordinate(Vector2f& result, const ScriptingObjectArg<Collider>& collider, const Vector2f& uv,
                                 const Vector3f& point, int face, int uvSet)
{
    // The collider is not resolved with GetOrThrow here, because a null one has a defined result
    // of (0, 0).
    result = CalculateRaycastTexCoord(collider, uv, point, face, uvSet);
}

void CreateDynamicsMaterial(const ScriptingObjectArg<PhysicMaterial>& wrapper, const ScriptingStringArg& name)
{
    PhysicMaterial& material =
        *static_cast<PhysicMaterial*>(Object::Produce(ClassID(PhysicMaterial), 0, kMemBaseObject, kCreateObjectDefault));
    // The defaults are set before the object is awakened, and the managed wrapper is bound last,
    // when the material is complete and named.
    material.Reset();
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    material.SetName(name.c_str());
    BindScriptingWrapper(wrapper.GetWrapper(), &material);
}

void SkinnedClothSetCoefficients(Tamso::SkinnedCloth& self, const ScriptingArrayArg<Tamso::ClothConstrainCoefficients>& coefficients)
{
    // SetCoefficients receives only a pointer, so this is where the length is checked. With 100
    // stored coefficients, an array of 99 is refused whole rather than applied in part.
    if (coefficients.size() != self.GetCoefficients().size())
    {
        ErrorString("Number of coefficients must match number of vertices!");
        return;
    }
    self.SetCoefficients(coefficients.data());
}

namespace
{
constexpr float kShortestDirection = 1e-5f;

// The unit direction; false when the direction is too short to have one.
bool Normalized(const Vector3f& direction, Vector3f& unit)
{
    const float length = Magnitude(direction);
    // A NaN length fails this test as well. unit is not written on false, so callers must return
    // before using it.
    if (!(length > kShortestDirection))
        return false;
    unit = direction / length;
    return true;
}

ScriptingArrayPtr EmptyHitArray()
{
    return ToManagedRaycastHitArray(dynamic_array<RaycastHit>(kMemTempAlloc));
}
}

bool PhysicsRaycast(const Vector3f& origin, const Vector3f& direction, ScriptingRaycastHit& hit, float distance, int layerMask)
{
    // Comes before the direction check, so even a refused direction leaves no old collider in the
    // record.
    StoreScriptingReference(hit.collider, nullptr);
    Vector3f unit;
    if (!Normalized(direction, unit))
        return false;
    RaycastHit found;
    // The cast keeps the mask's bits: a script's -1 becomes a mask with all 32 bits set.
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
    // Only the direction is normalised; the end points and the radius go on as given.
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
    // Answers only yes or no, so no hit record is filled and no collider wrapper is needed.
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
    // The array's element class is the one for Collider itself, so box, mesh and other colliders
    // fit in the same array. An overlap with nothing gives length 0.
    const ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingClassForClassIDChecked(ClassID(Collider)), static_cast<int>(colliders.size()));
    for (size_t i = 0; i < colliders.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), GetOrCreateScriptingWrapper(colliders[i]));
    return array;
}

void PhysicsIgnoreCollision(const ScriptingObjectArg<Collider>& collider1, const ScriptingObjectArg<Collider>& collider2,
                            bool ignore)
{
    // Both colliders are resolved before the manager is called, so a missing second one raises
    // without changing anything for the first.
    Collider& first = collider1.GetOrThrow();
    Collider& second = collider2.GetOrThrow();
    GetPhysicsManager().IgnoreCollision(first, second, ignore);
}
