#pragma once

#include "Runtime/Dynamics/Collider.h"

// A short downward segment: a thin capsule of length m_Length whose top end is m_Center in the
// game object's local space. It never adds to the mass of its rigid body.
class RaycastCollider : public Collider
{
    TAMSO_OBJECT_CLASS(RaycastCollider, Collider)
    DECLARE_OBJECT_SERIALIZE()

public:
    RaycastCollider(MemLabelId label, ObjectCreationMode mode);

    // Message handler: "OnTransformChanged".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;

    // Resizes and places the shape so that its top stays at the centre.
    void SetLength(float length);
    float GetLength() const { return m_Length; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // |lossy world scale y x m_Length|, at least 1e-5.
    float GetScaledLength() const;
    // The capsule's world pose: centred half the unscaled length below the centre, turned half
    // a turn about the local X axis.
    PhysicsKit::Pose GetWorldPose() const;

    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    bool GetShapeLocalPose(const Transform& own, const Transform& body, PhysicsKit::Pose& pose) override;
    void TransformChanged(uint32_t flags) override;
    void UpdateStaticPose() override;

private:
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Length = 1.0f;
};
