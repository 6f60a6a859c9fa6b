/*
 * Stores a 2D box as size and centre and turns it into one Box2D polygon fixture. The setters
 * store a value and call Create, which destroys the old fixtures, finds the body and attaches a
 * new box through the base class. Loading checks and resets only change the fields here, so a
 * fixture follows them at the next Create.
 */
#include "Runtime/Physics2D/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/FiniteValues.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
// Applied to the stored size and again to the scaled edges in Create, so a scale of 0 still gives
// an edge of 0.0001.
constexpr float kMinimumSize = 1e-4f;

// NaN becomes the minimum too.
float AtLeastMinimumSize(float value)
{
    return value > kMinimumSize ? value : kMinimumSize;
}

}

BoxCollider2D::BoxCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode)
{
}

template<class TransferFunction>
void BoxCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Size, "m_Size", kMetaFlagCompactVector);
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Tested before the clamp because std::max with NaN as its first argument returns NaN. One bad
    // component resets both.
    if (!IsFinite(m_Size))
        m_Size = Vector2f(1.0f, 1.0f);
    else
        m_Size = Vector2f(std::max(m_Size.x, kMinimumSize), std::max(m_Size.y, kMinimumSize));
    if (!IsFinite(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::ResetFromContext()
{
    Tamso::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        // Extents are half sizes, so an extent of 1.5 gives an edge of 3. The z axis is dropped.
        m_Size = Vector2f(2.0f * bounds.GetExtent().x, 2.0f * bounds.GetExtent().y);
        m_Center = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
        return;
    }
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (size == m_Size)
        return;
    m_Size = Vector2f(AtLeastMinimumSize(size.x), AtLeastMinimumSize(size.y));
    // On an inactive game object this creates no fixture, but the size stays stored for a later
    // Create.
    Create(nullptr);
}

void BoxCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    Create(nullptr);
}

void BoxCollider2D::Create(const Rigidbody2D* ignore)
{
    b2Body* body = nullptr;
    Matrix4x4f colliderToBody;
    Vector3f lossy;
    if (!BeginPrimitiveShapes(ignore, body, colliderToBody, lossy))
        return;
    // SetAsBox takes half edges, which must be positive even under a mirroring scale: lossy x of
    // -2 and a size of 3 give 6, then 3. The centre keeps the sign, so a centre x of 1 becomes -2
    // before rotation and translation.
    const float halfWidth = std::max(std::abs(lossy.x * m_Size.x), kMinimumSize) * 0.5f;
    const float halfHeight = std::max(std::abs(lossy.y * m_Size.y), kMinimumSize) * 0.5f;
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight, ToBodySpace(colliderToBody, lossy, m_Center), AngleAboutZ(colliderToBody));
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(definition, body);
}
