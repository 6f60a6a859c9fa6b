#pragma once

#include "Runtime/BaseClasses/ModuleInterfaces.h"

class ModuleRegistry;

// The 3D physics module: its classes' implementations, their registration, and the interface
// the rest of the engine reaches physics through.

// Serves IPhysics over the physics classes. One exists while the physics manager's class is
// initialised.
class PhysicsModule final : public IPhysics
{
public:
    void SetRigidbodyState(Tamso::Component& rigidbody, const RigidbodyState& state) override;
    void GetRigidbodyState(const Tamso::Component& rigidbody, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(const Tamso::Component& rigidbody) override;
    Vector3f GetGravity() override;
    PhysicsKit::CollisionMesh* CreateCookedMesh(bool convex, MemoryStream& cooked) override;
    void ReleaseTriangleMesh(PhysicsKit::CollisionMesh* mesh) override;
    void ReleaseConvexMesh(PhysicsKit::CollisionMesh* mesh) override;
    void SetCapsuleColliderHeight(Tamso::Component& capsule, float height) override;
    ScriptingObjectPtr ConvertCollisionToScripting(const ContactRecord& contact) override;
    int GetColliderMaterial(const Tamso::Component& collider) override;
    int GetMeshColliderMesh(const Tamso::Component& meshCollider) override;
    bool CookMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags,
                  MemoryStream& stream) override;
    PhysicsKit::CollisionMesh* CookAndCreateMesh(const Mesh& mesh, bool convex, const Matrix4x4f& matrix,
                                                 uint32_t transformFlags) override;
    MemoryStream* CookToNewStream(const Mesh& mesh, bool convex) override;
    void DeleteStream(MemoryStream* stream) override;
    void ReleaseHeightField(PhysicsKit::HeightField* heightField) override;
    PhysicsKit::HeightField* CreateHeightField(const PhysicsKit::HeightFieldDesc& desc) override;
    bool ReloadHeightField(PhysicsKit::HeightField* heightField, const PhysicsKit::HeightFieldDesc& desc) override;
    bool ReplaceHeightFieldSamples(PhysicsKit::HeightField* heightField, const PhysicsKit::HeightFieldRegion& region) override;
    // Hands the skinned vertices to SkinnedCloth::SetSkinnedVertices.
    void SkinnedClothSkinning(Tamso::Component& cloth, const Vector3f* positions, const Vector3f* normals,
                              const Vector4f* tangents, int byteStride) override;
};

// Supplies the implementations of the physics classes built so far to the engine class list.
void SupplyPhysicsClassImplementations();
// The module's class registration: records the physics class list.
void RegisterPhysicsClasses(void* context);
// The built-in module's registration function.
void RegisterPhysicsModule(ModuleRegistry& registry);
// Gives the core RegisterPhysicsModule as its physics module's registration. The module table is
// filled at its first walk, which the scripting runtime's internal-call registration may make:
// install the module before the runtime starts.
void InstallPhysicsModule();
