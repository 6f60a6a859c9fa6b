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
}

Vector3f RigidbodyClosestPointOnBounds(Rigidbody& self, const Vector3f& position)
{
    Vector3f closest(0.0f, 0.0f, 0.0f);
    float squaredDistance = 0.0f;
    self.ClosestPointOnBounds(position, closest, squaredDistance);
    return closest;
}

bool RigidbodySweepTest(ScriptingObjectPtr self, const Vector3f& direction, ScriptingRaycastHit& hit, float)
{
    StoreScriptingReference(hit.collider, nullptr);
    if (!(Magnitude(direction) > kShortestSweepDirection))
        return false;
    ScriptingObjectToNativeOrThrow<Rigidbody>(self);
    return false;
}

ScriptingArrayPtr RigidbodySweepTestAll(ScriptingObjectPtr self, const Vector3f& direction, float)
{
    if (Magnitude(direction) > kShortestSweepDirection)
        ScriptingObjectToNativeOrThrow<Rigidbody>(self);
    return CreateScriptingArray(FindScriptingBindingClass("TamsoEngine", "RaycastHit"), 0);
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
