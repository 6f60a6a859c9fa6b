#pragma once

#include "Runtime/Dynamics/Collider.h"

// A box of full edge lengths m_Size around m_Center in the game object's local space, scaled by
// the Transform's lossy scale.
class BoxCollider : public Collider
{
    TAMSO_OBJECT_CLASS(BoxCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

public:
    BoxCollider(MemLabelId label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;

    // Half extents |lossy scale x size| / 2 in metres; no minimum. The size and centre are in
    // metres of the collider's local space.
    Vector3f GetGlobalExtents() const;
    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }

    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose) override;
    void TransformChanged(uint32_t flags) override;
    void UpdateStaticPose() override;
    PhysicsKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

private:
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Size = Vector3f(0.0f, 0.0f, 0.0f);
};
