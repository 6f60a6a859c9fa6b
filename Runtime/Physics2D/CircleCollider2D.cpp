/*
 * Stores a 2D circle as radius and centre and turns it into one Box2D circle fixture. Create runs
 * the base class's sequence: clear the old fixtures and find the body, place the shape in that
 * body's space, then attach it. The radius is clamped both when stored and after scaling, so the
 * limits hold for the field and for the shape.
 */
#include "Runtime/Physics2D/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Filters/GameObjectBounds.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
float ClampRadius(float radius)
{
    return std::clamp(radius, CircleCollider2D::kMinimumRadius, CircleCollider2D::kMaximumRadius);
}
}

CircleCollider2D::CircleCollider2D(MemLabelId label, ObjectCreationMode mode) : Collider2D(label, mode)
{
}

template<class TransferFunction>
void CircleCollider2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center", kMetaFlagCompactVector);
}

IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Brings a zero or negative loaded radius up to the minimum; a radius of -1 becomes 0.0001.
    m_Radius = ClampRadius(m_Radius);
    if (!std::isfinite(m_Center.x) || !std::isfinite(m_Center.y))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::ResetFromContext()
{
    Tamso::GameObject* gameObject = GetGameObject();
    AABB bounds;
    if (gameObject != nullptr && CalculateLocalAABB(*gameObject, bounds))
    {
        // The larger half extent reaches the far sides of the longer axis but not the corners:
        // extents of 0.5 and 2 give a radius of 2.
        m_Radius = ClampRadius(std::max(bounds.GetExtent().x, bounds.GetExtent().y));
        m_Center = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
        return;
    }
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = ClampRadius(radius);
    if (!GetFixtures().empty())
        Create(nullptr);
}

void CircleCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    Create(nullptr);
}

void CircleCollider2D::Create(const Rigidbody2D* ignore)
{
    b2Body* body = nullptr;
    Matrix4x4f colliderToBody;
    Vector3f lossy;
    if (!BeginPrimitiveShapes(ignore, body, colliderToBody, lossy))
        return;
    b2CircleShape shape;
    shape.m_p = ToBodySpace(colliderToBody, lossy, m_Center);
    // A Box2D circle cannot become an ellipse, so the larger absolute scale counts: a radius of
    // 0.5 under a scale of (2, -3) becomes 1.5. The second clamp is needed because scaling can
    // leave the range: 1000000 under a scale of 2 stays 1000000.
    shape.m_radius = ClampRadius(m_Radius * std::max(std::abs(lossy.x), std::abs(lossy.y)));
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(definition, body);
}
