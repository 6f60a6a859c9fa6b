#pragma once

#include <vector>

#include <box2d/b2_polygon_shape.h>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Geometry/Polygon2D.h"

// The base of colliders made of an outline: tessellates the concrete class's polygon, scaled by
// the transform, into convex pieces of at most eight vertices, one polygon fixture each.
class PolygonColliderBase2D : public Collider2D
{
    TAMSO_OBJECT_CLASS(PolygonColliderBase2D, Collider2D)

public:
    static constexpr int kMaxPieceVertices = 8;
    typedef std::vector<b2PolygonShape, stl_allocator<b2PolygonShape, kMemTempAlloc>> Pieces;

    PolygonColliderBase2D(MemLabelId label, ObjectCreationMode mode);

    void Create(const Rigidbody2D* ignore) override;
    virtual const Polygon2D& GetPolygon() const = 0;

    // The pieces of the polygon in the body's space.
    void DecomposePolygon(const Matrix4x4f& colliderToBody, Pieces& pieces) const;
    // Whether Box2D's polygon set-up accepts the points: 3 to 8, a hull of three or more points
    // without degenerate edges, and a positive finite area.
    static bool IsValidConvexPolygon(const b2Vec2* points, int count);
};

// A collider of one or more closed paths, concave or with holes (odd winding rule).
class PolygonCollider2D : public PolygonColliderBase2D
{
    TAMSO_OBJECT_CLASS(PolygonCollider2D, PolygonColliderBase2D)
    DECLARE_OBJECT_SERIALIZE()

public:
    PolygonCollider2D(MemLabelId label, ObjectCreationMode mode);

    void Reset() override;
    void ResetFromContext() override;
    const Polygon2D& GetPolygon() const override { return m_Poly; }

    // The most sides a primitive and the most paths a collider take from a script: far beyond a
    // sprite's outline, and few enough to build in a moment.
    static constexpr int kMostSides = 1 << 16;
    static constexpr int kMostPaths = 1 << 16;

    // One path of n points around the offset, the first straight above it, running clockwise;
    // n is 3 to kMostSides.
    void CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset);
    void CreatePrimitiveAndRebuild(int sides, const Vector2f& scale, const Vector2f& offset);

    // A count above kMostPaths logs an error and changes nothing.
    void SetPathCount(int count);
    bool SetPath(int index, const Vector2f* points, int count);
    void SetPoints(const Vector2f* points, int count);

private:
    // The outline of the object's sprite renderer's sprite; false, nothing changed, without one.
    bool TakeSpriteOutline(const Tamso::GameObject& gameObject);

    Polygon2D m_Poly;
};
