#pragma once

#include "Runtime/Physics2D/Collider2D.h"

// A box of full edge lengths m_Size around m_Center in the game object's local space, scaled by
// the transform's lossy scale; both in metres before that scale.
class BoxCollider2D : public Collider2D
{
    TAMSO_OBJECT_CLASS(BoxCollider2D, Collider2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    BoxCollider2D(MemLabelId label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    void Create(const Rigidbody2D* ignore) override;

    const Vector2f& GetSize() const { return m_Size; }
    // Each component at least 0.0001 metres before the scale.
    void SetSize(const Vector2f& size);
    const Vector2f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector2f& center);

private:
    Vector2f m_Size = Vector2f(0.0f, 0.0f);
    Vector2f m_Center = Vector2f(0.0f, 0.0f);
};
