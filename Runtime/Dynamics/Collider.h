#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/PhysicsTypes.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

namespace PhysicsKit
{
class CCDSkeleton;
class Shape;
class ShapeDesc;
}

class PhysicMaterial;
class Rigidbody;
class Transform;

// The base of every 3D collider: owns at most one kit shape, which exists while the game object
// is active and the collider enabled. The shape belongs to the nearest active rigid body of the
// game object or its ancestors, or to a static actor of its own. A concrete collider fills a shape
// description with its geometry and hands it to FinalizeCreate.
class Collider : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(Collider, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The change flag a collider adds to "OnTransformChanged" when its own shape changed.
    static constexpr uint32_t kShapeChanged = 0x80000000;

    Collider(MemLabelId label, ObjectCreationMode mode);
    ~Collider() override;

    // Message handlers: "OnLayersChanged", "ForceRecreateCollider", "OnTransformChanged".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void MessageMaskChanged(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual bool SupportsMaterial() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    // The shape's world bounds; without a shape the Transform's position and zero extents.
    virtual AABB GetBounds();
    // Builds the shape (replacing one that exists), joining a body other than ignore.
    virtual void Create(const Rigidbody* ignore) = 0;
    virtual void ScaleChanged() {}
    virtual void ReleaseShape();
    virtual void RecreateShape();
    // The shape's pose relative to the body's Transform (position and rotation only); false,
    // logged, when it is not finite.
    virtual bool GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose);
    virtual void TransformChanged(uint32_t flags);
    virtual void UpdateStaticPose();
    // The skeleton a body's continuous collision sweeps with; none here.
    virtual PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale);

    void FinalizeCreate(PhysicsKit::ShapeDesc& desc, bool applyMaterial, const Rigidbody* ignore);
    Rigidbody* FindAttachedRigidbody(const Rigidbody* ignore) const;
    PhysicsKit::Shape* EnsureShape();
    void CreateIgnoring(const Rigidbody* ignore);
    Rigidbody* GetAttachedRigidbody() const;
    PhysicsKit::Shape* GetShape() const { return m_Shape; }

    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    uint16_t GetMaterialIndex() const;

    bool ComputeRelativePose(const Transform& own, const Transform& body, const Vector3f& localCentre, PhysicsKit::Pose& pose);
    void SetWorldPoseFromCenter(const Vector3f& localCentre);
    void UpdateAttachedRigidbodyMass();
    void UpdateCCDSkeleton();
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& squaredDistance);
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

protected:
    // The enabled flag as the collider base stores it, for colliders that store it after their
    // own fields.
    template<class TransferFunction>
    void TransferEnabled(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "m_Enabled", TransferMetaFlags(0x101));
    }
    // For colliders whose shape comes from elsewhere than FinalizeCreate.
    void SetShape(PhysicsKit::Shape* shape) { m_Shape = shape; }
    // Whether this game object is active and the collider enabled.
    bool ShouldHaveShape() const;
    // A primitive's shape after its Transform (or its own geometry) changed: placed on its body,
    // whose mass follows, or at its world pose on its static actor; resized on a scale change.
    void FollowTransform(uint32_t flags);
    PhysicsKit::CCDSkeleton* CreateSkeletonFromMesh(const Vector3f* points, uint32_t pointCount, const uint32_t* triangles,
                                                    uint32_t triangleCount) const;

private:
    void ReleaseSkeleton(PhysicsKit::CCDSkeleton* skeleton) const;

    PPtr<PhysicMaterial> m_Material;
    PhysicsKit::Shape* m_Shape = nullptr;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
};

// The collider a kit shape was made for (the shape's user data); null for none.
Collider* ColliderOfShape(const PhysicsKit::Shape* shape);
