#include "Runtime/Dynamics/DynamicsInternalCalls.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace
{
constexpr float kShortestSweepDirection = 1e-5f;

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
    const ScriptingArrayPtr array =
        CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "RaycastHit"), static_cast<int>(hits.size()));
    ScriptingRaycastHit* const elements = GetScriptingArrayElements<ScriptingRaycastHit>(array);
    for (size_t i = 0; i < hits.size(); ++i)
        ToScriptingRaycastHit(hits[i], elements[i]);
    return array;
}

bool RigidbodySweepTest(ScriptingObjectPtr self, const Vector3f& direction, ScriptingRaycastHit& hit, float distance)
{
    StoreScriptingReference(hit.collider, nullptr);
    const float length = Magnitude(direction);
    if (!(length > kShortestSweepDirection))
        return false;
    RaycastHit found;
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

bool ColliderRaycast(const ScriptingObjectArg<Collider>& collider, const Ray& ray, ScriptingRaycastHit& hit, float maxDistance)
{
    StoreScriptingReference(hit.collider, nullptr);
    RaycastHit found;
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
    if (own != shared)
        self.SetMaterial(PPtr<PhysicMaterial>(own->GetInstanceID()));
    return own;
}

void RaycastHitTextureCoordinate(Vector2f& result, const ScriptingObjectArg<Collider>&, const Vector2f&, const Vector3f&, int, int)
{
    result = Vector2f(0.0f, 0.0f);
}

void CreateDynamicsMaterial(const ScriptingObjectArg<PhysicMaterial>& wrapper, const ScriptingStringArg& name)
{
    PhysicMaterial& material =
        *static_cast<PhysicMaterial*>(Object::Produce(ClassID(PhysicMaterial), 0, kMemBaseObject, kCreateObjectDefault));
    material.Reset();
    material.AwakeAfterLoad(kDefaultAwakeFromLoad);
    material.SetName(name.c_str());
    BindScriptingWrapper(wrapper.GetWrapper(), &material);
}
