#pragma once

#include "Runtime/Physics2D/Collider2D.h"

// An open line through m_Points (metres before the scale) in the game object's local space,
// scaled by the transform. Each segment is one two-sided Box2D edge; the world sees the line as
// one shape.
class EdgeCollider2D : public Collider2D
{
    TAMSO_OBJECT_CLASS(EdgeCollider2D, Collider2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    EdgeCollider2D(MemLabelId label, ObjectCreationMode mode);

    void Reset() override;
    void ResetFromContext() override;
    void Create(const Rigidbody2D* ignore) override;
    int GetShapeCount() const override { return GetFixtures().empty() ? 0 : 1; }

    const dynamic_array<Vector2f>& GetPoints() const { return m_Points; }
    // False, nothing changed, for fewer than two points.
    bool SetPoints(const Vector2f* points, int count);
    int GetPointCount() const { return static_cast<int>(m_Points.size()); }
    int GetEdgeCount() const { return GetPointCount() - 1; }

private:
    // The points in the body's space, those too close to the last kept one dropped.
    void TransformPoints(const Matrix4x4f& colliderToBody, const Vector3f& lossyScale, dynamic_array<b2Vec2>& kept) const;

    dynamic_array<Vector2f> m_Points;
};
