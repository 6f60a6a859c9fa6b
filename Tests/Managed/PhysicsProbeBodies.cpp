/*
 * Lets managed tests step the physics and read state held by the kit objects behind the engine's
 * components. The joint, cloth and material helpers resolve their argument with GetOrThrow and
 * then cast it unchecked, so the caller must pass an object of the expected type. Readers of kit
 * values answer -1 or false when there is no kit object. Other helpers build a contact record or a
 * cloth mesh from fixed values, so that a test knows its input exactly.
 */
#include "PhysicsProbeBodies.h"

#include <vector>

#include "Platform/PhysicsKit/Cloth.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/SkinnedMeshRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Dynamics/Collider.h"
#include "Bindings/Physics/CollisionConversion.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/Rigidbody.h"

LogCapture*& RunningPhysicsTableLog()
{
    static LogCapture* capture = nullptr;
    return capture;
}

std::string PhysicsLoggedText()
{
    return RunningPhysicsTableLog() != nullptr ? RunningPhysicsTableLog()->Text() : std::string();
}

void ClearPhysicsLoggedText()
{
    if (RunningPhysicsTableLog() != nullptr)
        RunningPhysicsTableLog()->Clear();
}

void StepPhysicsWorld(float seconds)
{
    PhysicsKit::Scene& scene = GetPhysicsScene();
    scene.Simulate(seconds);
    scene.FlushStream();
    scene.FetchResults(PhysicsKit::kRigidBodyFinished, true);
}

void RunPhysicsFixedStep()
{
    // Behaviours run before the step, so what they change in their fixed update is there when the
    // scene simulates. Fifty calls make one simulated second.
    GetFixedBehaviourManager().Update();
    StepPhysicsWorld(0.02f);
}

int StoredFrictionCombineOf(const ScriptingObjectArg<Object>& material)
{
    return static_cast<PhysicMaterial&>(material.GetOrThrow()).GetStoredFrictionCombine();
}

int HingeFreeSpinWordOf(const ScriptingObjectArg<Object>& hinge)
{
    return static_cast<Tamso::HingeJoint&>(hinge.GetOrThrow()).GetMotor().freeSpin;
}

namespace
{
// Null covers two cases, a component without a kit joint and a kit joint of another type. The type
// is checked before the downcast.
const PhysicsKit::D6Joint* KitD6Of(const ScriptingObjectArg<Object>& joint)
{
    const PhysicsKit::Joint* kit = static_cast<Tamso::Joint&>(joint.GetOrThrow()).GetPhysicsJoint();
    return kit != nullptr && kit->GetType() == PhysicsKit::JointType::kD6 ? static_cast<const PhysicsKit::D6Joint*>(kit) : nullptr;
}
}

int KitXMotionOf(const ScriptingObjectArg<Object>& joint)
{
    PhysicsKit::D6JointDesc desc;
    if (const PhysicsKit::D6Joint* kit = KitD6Of(joint))
    {
        // The descriptor is filled from the kit joint, so the answer is the value the kit holds
        // and not the component's own setting.
        kit->SaveToDesc(desc);
        return desc.xMotion;
    }
    return -1;
}

int KitSlerpDriveTypeOf(const ScriptingObjectArg<Object>& joint)
{
    PhysicsKit::D6JointDesc desc;
    if (const PhysicsKit::D6Joint* kit = KitD6Of(joint))
    {
        kit->SaveToDesc(desc);
        return desc.slerpDrive.driveType;
    }
    return -1;
}

float KitBreakForceOf(const ScriptingObjectArg<Object>& joint)
{
    // Works on the base joint, so unlike the D6 readers it accepts other joint types. GetBreakable
    // fills both values, and the torque is dropped.
    const PhysicsKit::Joint* kit = static_cast<Tamso::Joint&>(joint.GetOrThrow()).GetPhysicsJoint();
    if (kit == nullptr)
        return -1.0f;
    float force = 0.0f;
    float torque = 0.0f;
    kit->GetBreakable(force, torque);
    return force;
}

ScriptingObjectPtr ConvertHandMadeContact(const ScriptingObjectArg<Rigidbody>& bodyA, const ScriptingObjectArg<Collider>& colliderA,
                                          const ScriptingObjectArg<Rigidbody>& bodyB, const ScriptingObjectArg<Collider>& colliderB,
                                          bool swapped)
{
    // Apart from the arguments the record is constant, so two calls that differ just in swapped
    // show the effect of that flag alone.
    ContactRecord record;
    record.events = PhysicsKit::kContactStartTouch;
    record.swapped = swapped;
    record.rigidbodyA = bodyA;
    record.rigidbodyB = bodyB;
    record.colliderA = colliderA;
    record.colliderB = colliderB;
    record.normalForce = Vector3f(0.0f, 0.0f, 0.0f);
    record.frictionForce = Vector3f(0.0f, 0.0f, 0.0f);
    record.relativeVelocity = Vector3f(1.0f, 2.0f, 3.0f);
    record.contacts.push_back({colliderA, colliderB, Vector3f(0.0f, 1.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)});
    return ConvertCollisionToScripting(record);
}

// Lays n by n points 0.5 apart at height 1, in rows along x. With n = 3 that is 9 vertices and 4
// cells, so 8 triangles or 24 indices; n = 1 gives one point and no triangle. Indices have 16
// bits, so n may be at most 256, whose last index is 65535.
Mesh* MakeClothSheetMesh(int n)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> points;
    std::vector<uint16_t> triangles;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            points.push_back(Vector3f(x * 0.5f, 1.0f, z * 0.5f));
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
        {
            // The cell's corner with the lowest x and z. For n = 3, x = 1, z = 1 it is 4, and the
            // triangles are 4, 7, 5 and 5, 7, 8. Both wind so that z cross x points up, in line
            // with the normals set below.
            const uint16_t a = static_cast<uint16_t>(z * n + x);
            triangles.insert(triangles.end(), {a, static_cast<uint16_t>(a + n), static_cast<uint16_t>(a + 1),
                                               static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + n),
                                               static_cast<uint16_t>(a + n + 1)});
        }
    const std::vector<Vector3f> normals(points.size(), Vector3f(0.0f, 1.0f, 0.0f));
    mesh->SetVertices(points.data(), points.size());
    mesh->SetNormals(normals.data(), normals.size());
    mesh->SetIndices(triangles.data(), static_cast<uint32_t>(triangles.size()), 0, kPrimitiveTriangles, kIndices16Bit);
    return mesh;
}

void SkinClothWith(const ScriptingObjectArg<Object>& skinnedCloth, const ScriptingObjectArg<Mesh>& mesh)
{
    Tamso::SkinnedCloth& cloth = static_cast<Tamso::SkinnedCloth&>(skinnedCloth.GetOrThrow());
    // The cloth's game object must already carry a skinned mesh renderer, as the result is
    // dereferenced directly.
    SkinnedMeshRenderer& renderer =
        *static_cast<SkinnedMeshRenderer*>(cloth.GetGameObject()->QueryComponentDerivedFrom(ClassID(SkinnedMeshRenderer)));
    // The mesh goes in before Create, so that the cloth is created with the renderer already
    // holding it.
    renderer.SetMesh(mesh);
    cloth.Create();
}

bool KitClothExistsOf(const ScriptingObjectArg<Object>& cloth)
{
    return static_cast<Tamso::Cloth&>(cloth.GetOrThrow()).GetPhysicsCloth() != nullptr;
}

bool KitClothSleepsOf(const ScriptingObjectArg<Object>& cloth)
{
    // False also when there is no kit cloth; KitClothExistsOf tells that case from a cloth that is
    // awake.
    const PhysicsKit::Cloth* kit = static_cast<Tamso::Cloth&>(cloth.GetOrThrow()).GetPhysicsCloth();
    return kit != nullptr && kit->IsSleeping();
}

int KitAttachedVerticesOf(const ScriptingObjectArg<Object>& cloth)
{
    const PhysicsKit::Cloth* kit = static_cast<Tamso::Cloth&>(cloth.GetOrThrow()).GetPhysicsCloth();
    // Zero means a kit cloth with no attached vertex, while -1 means no kit cloth.
    return kit != nullptr ? static_cast<int>(kit->GetAttachedVertexCount()) : -1;
}
