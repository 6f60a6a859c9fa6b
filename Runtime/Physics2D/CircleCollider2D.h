#pragma once

#include "Runtime/Physics2D/Collider2D.h"

// A circle of m_Radius around m_Center in the game object's local space, scaled by the larger
// component of the transform's lossy scale; both in metres before that scale.
class CircleCollider2D : public Collider2D
{
    TAMSO_OBJECT_CLASS(CircleCollider2D, Collider2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr float kMinimumRadius = 1e-4f;  // metres before the scale
    static constexpr float kMaximumRadius = 1e6f;   // metres before the scale

    CircleCollider2D(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    void Create(const Rigidbody2D* ignore) override;

    float GetRadius() const { return m_Radius; }
    // Stored clamped; rebuilds only a collider that has fixtures.
    void SetRadius(float radius);
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    float m_Radius = 0.0f;
    Vector2f m_Center = Vector2f(0.0f, 0.0f);
};
