/*
 * Connects the engine's physics interface to the physics component classes and the PhysicsKit SDK,
 * and registers those classes with the engine. The interface methods keep no state: they downcast
 * a component, or fetch the SDK or the manager, and forward the call. The free functions after
 * them form a chain: InstallPhysicsModule hands over RegisterPhysicsModule, which gives the
 * registry RegisterPhysicsClasses, which records the class list. SupplyPhysicsClassImplementations
 * stands beside that chain and binds the classes to their initialise and clean-up functions.
 */
#include "Runtime/Dynamics/PhysicsModule.h"

#include "Platform/PhysicsKit/CollisionMeshes.h"
#include "Platform/PhysicsKit/HeightField.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ClothRenderer.h"
#include "Runtime/Mono/Marshalling/ScriptRecordConversion.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/FixedJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/MemoryStream.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/MeshCooking.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/Utilities/Seam.h"

void PhysicsModule::SetRigidbodyState(Tamso::Component& rigidbody, const RigidbodyState& state)
{
    // The cast is unchecked, so the caller must pass a component that really is a Rigidbody. The
    // same precondition holds for the other component casts in this module.
    Rigidbody& body = static_cast<Rigidbody&>(rigidbody);
    body.SetPosition(state.position);
    body.SetRotation(state.rotation);
    body.SetVelocity(state.velocity);
    body.SetAngularVelocity(state.angularVelocity);
}

// Writes the same four fields that SetRigidbodyState applies, so a state taken here can be handed
// back later to restore pose and motion.
void PhysicsModule::GetRigidbodyState(const Tamso::Component& rigidbody, RigidbodyState& state)
{
    const Rigidbody& body = static_cast<const Rigidbody&>(rigidbody);
    state.position = body.GetPosition();
    state.rotation = body.GetRotation();
    state.velocity = body.GetVelocity();
    state.angularVelocity = body.GetAngularVelocity();
}

Vector3f PhysicsModule::GetRigidbodyVelocity(const Tamso::Component& rigidbody)
{
    return static_cast<const Rigidbody&>(rigidbody).GetVelocity();
}

Vector3f PhysicsModule::GetGravity()
{
    const PhysicsManager* const manager = GetPhysicsManagerPtr();
    // Without a physics manager the answer is zero gravity, so callers need no null check but
    // cannot tell that case from gravity set to zero.
    return manager != nullptr ? manager->GetGravity() : Vector3f(0.0f, 0.0f, 0.0f);
}

// Returns null when there is no SDK. The result has the common base type, so the caller must
// remember which kind it asked for: the two kinds are released through different methods.
PhysicsKit::CollisionMesh* PhysicsModule::CreateCookedMesh(bool convex, MemoryStream& cooked)
{
    PhysicsKit::SDK* const sdk = PhysicsKit::GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // Rewinds first, because a stream that was just written or read may stand at its end. It also
    // lets one stream serve several creations.
    cooked.SetReadPosition(0);
    if (convex)
        return sdk->CreateConvexMesh(cooked);
    return sdk->CreateTriangleMesh(cooked);
}

// Takes meshes created with convex false. The downcast does not check the kind, and a null mesh or
// an absent SDK makes the call do nothing.
void PhysicsModule::ReleaseTriangleMesh(PhysicsKit::CollisionMesh* mesh)
{
    if (PhysicsKit::SDK* const sdk = PhysicsKit::GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->ReleaseTriangleMesh(*static_cast<PhysicsKit::TriangleMesh*>(mesh));
}

void PhysicsModule::ReleaseConvexMesh(PhysicsKit::CollisionMesh* mesh)
{
    // The counterpart for meshes created with convex true; a triangle mesh passed here would be
    // cast to the wrong type unnoticed.
    if (PhysicsKit::SDK* const sdk = PhysicsKit::GetPhysicsSDK(); sdk != nullptr && mesh != nullptr)
        sdk->ReleaseConvexMesh(*static_cast<PhysicsKit::ConvexMesh*>(mesh));
}

void PhysicsModule::SetCapsuleColliderHeight(Tamso::Component& capsule, float height)
{
    static_cast<CapsuleCollider&>(capsule).SetHeight(height);
}

ScriptingObjectPtr PhysicsModule::ConvertCollisionToScripting(const ContactRecord& contact)
{
    // The converter is looked up at each call. When none is supplied the result is a null script
    // object, which callers must expect.
    IScriptRecordConversion* const conversion = Seams::Get<IScriptRecordConversion>();
    return conversion != nullptr ? conversion->ConvertCollision(contact) : nullptr;
}

int PhysicsModule::GetColliderMaterial(const Tamso::Component& collider)
{
    // Gives an instance ID rather than a pointer, so the caller needs no knowledge of the material
    // class but must resolve the ID before use.
    return static_cast<const Collider&>(collider).GetMaterial().GetInstanceID();
}

int PhysicsModule::GetMeshColliderMesh(const Tamso::Component& meshCollider)
{
    return static_cast<const MeshCollider&>(meshCollider).GetSharedMesh().GetInstanceID();
}

bool PhysicsModule::CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags,
                             MemoryStream& stream)
{
    // The leading :: selects the free function. Without it the name would find this member, which
    // would then call itself without end.
    return ::CookMesh(mesh, convex, matrix, transformFlags, stream);
}

PhysicsKit::CollisionMesh* PhysicsModule::CookAndCreateMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix,
                                                            uint32_t transformFlags)
{
    // The flag picks the kind of mesh and with it the release method the caller must use later:
    // ReleaseConvexMesh for true, ReleaseTriangleMesh for false.
    if (convex)
        return CookAndCreateConvexMesh(mesh, matrix, transformFlags);
    return CookAndCreateTriangleMesh(mesh, matrix, transformFlags);
}

MemoryStream* PhysicsModule::CookToNewStream(const Mesh& mesh, bool convex)
{
    // Qualified for the same reason as in CookMesh. The new stream passes to the caller, who gives
    // it back through DeleteStream.
    return ::CookToNewStream(mesh, convex);
}

void PhysicsModule::DeleteStream(MemoryStream* stream)
{
    // Frees under the kMemFile label, so the stream has to come from an allocation made with that
    // label.
    TAMSO_DELETE(stream, kMemFile);
}

void PhysicsModule::ReleaseHeightField(PhysicsKit::HeightField* heightField)
{
    if (PhysicsKit::SDK* const sdk = PhysicsKit::GetPhysicsSDK(); sdk != nullptr && heightField != nullptr)
        sdk->ReleaseHeightField(*heightField);
}

PhysicsKit::HeightField* PhysicsModule::CreateHeightField(const PhysicsKit::HeightFieldDesc& desc)
{
    PhysicsKit::SDK* const sdk = PhysicsKit::GetPhysicsSDK();
    // Null means either that there is no SDK or that the kit itself returned null; the two are not
    // told apart.
    return sdk != nullptr ? sdk->CreateHeightField(desc) : nullptr;
}

bool PhysicsModule::ReloadHeightField(PhysicsKit::HeightField* heightField, const PhysicsKit::HeightFieldDesc& desc)
{
    // Reloads in place, so the caller's pointer stays the same. False covers both a null height
    // field and a load that the kit reports as failed.
    return heightField != nullptr && heightField->LoadFromDesc(desc);
}

bool PhysicsModule::ReplaceHeightFieldSamples(PhysicsKit::HeightField* heightField, const PhysicsKit::HeightFieldRegion& region)
{
    return heightField != nullptr && heightField->ReplaceSamples(region);
}

void PhysicsModule::SkinnedClothSkinning(Tamso::Component& cloth, const Vector3f* positions, const Vector3f* normals,
                                         const Vector4f* tangents, int byteStride)
{
    // One byteStride serves all three arrays, which suits positions, normals and tangents
    // interleaved in a single vertex buffer.
    static_cast<Tamso::SkinnedCloth&>(cloth).SetSkinnedVertices(positions, normals, tangents, byteStride);
}

void SupplyPhysicsClassImplementations()
{
    RegisterClassImplementation<Rigidbody>(&Rigidbody::InitializeClass);
    // The clean-up function is the third argument, so classes that have one pass nullptr in the
    // second place to keep it in position.
    RegisterClassImplementation<PhysicsManager>(&PhysicsManager::InitializeClass, nullptr, &PhysicsManager::CleanupClass);
    RegisterClassImplementation<Collider>(&Collider::InitializeClass);
    RegisterClassImplementation<MeshCollider>(&MeshCollider::InitializeClass);
    // Classes registered without arguments rely on the template's defaults and name no initialise
    // or clean-up function here.
    RegisterClassImplementation<BoxCollider>();
    RegisterClassImplementation<PhysicMaterial>(&PhysicMaterial::InitializeClass);
    RegisterClassImplementation<SphereCollider>();
    RegisterClassImplementation<CapsuleCollider>();
    RegisterClassImplementation<RaycastCollider>(&RaycastCollider::InitializeClass);
    RegisterClassImplementation<WheelCollider>(&WheelCollider::InitializeClass, nullptr, &WheelCollider::CleanupClass);
    RegisterClassImplementation<ConstantForce>();
    RegisterClassImplementation<CharacterController>(&CharacterController::InitializeClass, nullptr,
                                                     &CharacterController::CleanupClass);
    RegisterClassImplementation<Tamso::Joint>();
    RegisterClassImplementation<Tamso::HingeJoint>();
    RegisterClassImplementation<Tamso::FixedJoint>();
    RegisterClassImplementation<Tamso::SpringJoint>();
    RegisterClassImplementation<Tamso::CharacterJoint>();
    RegisterClassImplementation<Tamso::ConfigurableJoint>(&Tamso::ConfigurableJoint::InitializeClass, nullptr,
                                                          &Tamso::ConfigurableJoint::CleanupClass);
    RegisterClassImplementation<Tamso::Cloth>(&Tamso::Cloth::InitializeClass, nullptr, &Tamso::Cloth::CleanupClass);
    RegisterClassImplementation<Tamso::InteractiveCloth>();
    RegisterClassImplementation<ClothRenderer>();
    RegisterClassImplementation<Tamso::SkinnedCloth>();
}

void RegisterPhysicsClasses(void*)
{
    // Records the list only; the functions behind the classes come separately from
    // SupplyPhysicsClassImplementations.
    RecordEngineClassList(kPhysicsClassList);
}

void RegisterPhysicsModule(ModuleRegistry& registry)
{
    registry.RegisterModule({&RegisterPhysicsClasses, nullptr});
}

void InstallPhysicsModule()
{
    // Only stores a function pointer. No class is recorded until the registry runs the
    // registration.
    SetBuiltinModuleRegistration(kPhysicsModule, &RegisterPhysicsModule);
}
