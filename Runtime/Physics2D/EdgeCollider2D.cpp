/*
 * Turns a list of local points into a chain of Box2D edge fixtures. SetPoints stores the points
 * and calls Create, which drops the old fixtures, finds the body, has TransformPoints move the
 * points into its space and weld close neighbours, and makes one edge for each remaining pair. The
 * stored list keeps the welded points, so it can be longer than the chain of fixtures.
 */
#include "Runtime/Physics2D/EdgeCollider2D.h"

#include <vector>

#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
// Points closer than this (squared) to the previous one are dropped: the world's own weld distance.
constexpr float kWeldDistanceSquared = 5.0249997e-5f;

float DistanceSquared(const b2Vec2& a, const b2Vec2& b)
{
    return b2DistanceSquared(a, b);
}

void SetDefaultPoints(dynamic_array<Vector2f>& points)
{
    points.clear();
    points.push_back(Vector2f(-0.5f, 0.0f));
    points.push_back(Vector2f(0.5f, 0.0f));
}
}

EdgeCollider2D::EdgeCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode), m_Points(kMemPhysics)
{
}

template<class TransferFunction>
void EdgeCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Points, "m_Points");
}

IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

void EdgeCollider2D::Reset()
{
    Super::Reset();
    SetDefaultPoints(m_Points);
}

void EdgeCollider2D::ResetFromContext()
{
    Tamso::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject == nullptr || !CalculateLocalAABB(*gameObject, bounds))
        return;
    const Vector3f& centre = bounds.GetCenter();
    const Vector3f& extent = bounds.GetExtent();
    if (extent.x < kWeldDistanceSquared)
    {
        SetDefaultPoints(m_Points);
        return;
    }
    // The line runs level through the middle of the bounds: centre (1, 2) with extent (3, 0.5)
    // gives y = (2.5 + 1.5) * 0.5 = 2 and the points (-2, 2) and (4, 2).
    const float y = ((centre.y + extent.y) + (centre.y - extent.y)) * 0.5f;
    const Vector2f points[] = {Vector2f(centre.x - extent.x, y), Vector2f(centre.x + extent.x, y)};
    SetPoints(points, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    m_Points.assign(points, points + count);
    Create(nullptr);
    // True means that the points were stored; Create may still have made no fixtures, for example
    // on an inactive game object.
    return true;
}

void EdgeCollider2D::TransformPoints(const Matrix4x4f& colliderToBody, const Vector3f& lossyScale,
                                     dynamic_array<b2Vec2>& kept) const
{
    kept.reserve(m_Points.size());
    for (const Vector2f& point : m_Points)
    {
        const b2Vec2 transformed = ToBodySpace(colliderToBody, lossyScale, point);
        // The distance is taken after scaling and from the last kept point, not the last one read.
        // With x at 0, 0.005 and 0.010, the second is dropped (0.000025) and the third is kept
        // (0.0001), so a run of tightly spaced points thins out instead of vanishing.
        if (!kept.empty() && DistanceSquared(transformed, kept.back()) <= kWeldDistanceSquared)
            continue;
        kept.push_back(transformed);
    }
}

void EdgeCollider2D::Create(const Rigidbody2D* ignore)
{
    // The old fixtures go first, so each early return below leaves the collider without a shape.
    DestroyFixtures();
    if (m_Points.size() < 2 || !IsGameObjectActiveForShapes())
        return;
    b2Body* body = nullptr;
    Matrix4x4f colliderToBody;
    FindAttachedBody(ignore, body, colliderToBody);
    dynamic_array<b2Vec2> kept(kMemTempAlloc);
    TransformPoints(colliderToBody, GetOwnTransform()->GetWorldScaleLossy(), kept);
    if (kept.size() < 2)
        return;
    for (size_t i = 1; i < kept.size(); ++i)
    {
        if (DistanceSquared(kept[i - 1], kept[i]) <= kWeldDistanceSquared)
            return;
    }
    const int segmentCount = static_cast<int>(kept.size()) - 1;
    // Sized once and never grown, because shapes holds pointers into it that must stay valid
    // through CreateFixtures.
    std::vector<b2EdgeShape, stl_allocator<b2EdgeShape, kMemTempAlloc>> segments(segmentCount);
    dynamic_array<const b2Shape*> shapes(segmentCount, kMemTempAlloc);
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i].SetTwoSided(kept[i], kept[i + 1]);
        shapes[i] = &segments[i];
    }
    const b2FixtureDef definition;
    CreateFixtures(definition, body, shapes.data(), segmentCount);
}
