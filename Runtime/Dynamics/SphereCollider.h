#pragma once

#include "Runtime/Dynamics/Collider.h"

// A sphere of m_Radius around m_Center in the game object's local space, scaled by the largest
// component of the Transform's lossy scale.
class SphereCollider : public Collider
{
    TAMSO_OBJECT_CLASS(SphereCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

public:
    SphereCollider(MemLabelId label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;

    // max(|radius x largest |lossy scale||, 1e-5) in metres. The radius and centre are in metres of
    // the collider's local space.
    float GetGlobalRadius() const;
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }

    AABB GetBounds() override;
    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose) override;
    void TransformChanged(uint32_t flags) override;
    void UpdateStaticPose() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};
