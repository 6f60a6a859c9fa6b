#pragma once

#include "Runtime/Dynamics/Collider.h"

// A capsule of m_Radius and full height m_Height (caps included) around m_Center, along the
// local axis m_Direction (0 X, 1 Y, 2 Z). The radius scales with the X and Z scale and the height
// with the Y scale, whatever the direction.
class CapsuleCollider : public Collider
{
    TAMSO_OBJECT_CLASS(CapsuleCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

public:
    CapsuleCollider(MemLabelId label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;

    // In metres; the kit's height is the distance between the centres of the caps; both at least
    // 1e-5. The radius, height and centre are in metres of the collider's local space.
    void GetGlobalRadiusAndHeight(float& radius, float& height) const;
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetDirection(int direction);
    int GetDirection() const { return m_Direction; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // The kit capsule lies along its local Y: the world pose turns Y onto the direction.
    PhysicsKit::Pose GetWorldPose() const;

    AABB GetBounds() override;
    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose) override;
    void TransformChanged(uint32_t flags) override;
    void UpdateStaticPose() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

private:
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};
