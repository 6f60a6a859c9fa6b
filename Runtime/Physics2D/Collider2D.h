#pragma once

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

#include <box2d/b2_math.h>

class b2Body;
class b2Fixture;
class b2Shape;
struct b2FixtureDef;
class PhysicsMaterial2D;
class Rigidbody2D;
class Transform;

namespace Tamso
{
class GameObject;
}

// The base of every 2D collider: owns the Box2D fixtures that stand for it in the 2D world. They
// exist while the game object is active and the collider enabled, and belong to the nearest
// rigid body's body on the game object or above it, else to the world's ground body. A concrete
// collider builds its shapes in the body's space and hands them to CreateFixtures. Each fixture's
// user data is its collider.
class Collider2D : public Behaviour
{
    TAMSO_OBJECT_CLASS(Collider2D, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    Collider2D(MemLabelId label, ObjectCreationMode mode);
    ~Collider2D() override;

    // Message handler: "OnTransformChanged".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Rebuilds the fixtures from scratch on a body other than ignore.
    virtual void Create(const Rigidbody2D* ignore) = 0;

    // The body the fixtures go to, and the matrix from the collider's space (translation and
    // rotation only) to the body's; true, also stored, when that is the ground body.
    bool FindAttachedBody(const Rigidbody2D* ignore, b2Body*& body, Matrix4x4f& colliderToBody);
    // The start of a primitive's Create: the fixtures destroyed and, while the game object is
    // active, the body found (FindAttachedBody) with the lossy world scale of the collider's
    // transform; false when the game object is missing or inactive.
    bool BeginPrimitiveShapes(const Rigidbody2D* ignore, b2Body*& body, Matrix4x4f& colliderToBody, Vector3f& lossyScale);
    // One fixture of the template, or one per shape of the list; false when the collider should
    // have none.
    bool CreateFixtures(const b2FixtureDef& definition, b2Body* body, const b2Shape* const* shapes = nullptr,
                        int shapeCount = 0);
    void DestroyFixtures();
    // Create when the collider should exist, else only DestroyFixtures.
    void Recreate(const Rigidbody2D* ignore);
    void TransformChanged(uint32_t flags);

    // Null on the ground body or without fixtures.
    Rigidbody2D* GetAttachedRigidbody() const;
    bool IsAttachedToGroundBody() const { return m_AttachedToGroundBody; }
    bool OverlapPoint(const Vector2f& point) const;

    bool GetIsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    PPtr<PhysicsMaterial2D> GetMaterial() const { return m_Material; }
    // Existing fixtures keep their surface until the collider is next created.
    void SetMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }

    // The number of shapes handed to the world: one per fixture unless the collider says otherwise.
    virtual int GetShapeCount() const { return static_cast<int>(m_Fixtures.size()); }
    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }

protected:
    // A point of the collider's local space, scaled, in the body's space.
    static b2Vec2 ToBodySpace(const Matrix4x4f& colliderToBody, const Vector3f& lossyScale, const Vector2f& point);
    // The rotation of the collider-to-body matrix about z, in radians.
    static float AngleAboutZ(const Matrix4x4f& colliderToBody);

    Transform* GetOwnTransform() const;
    // The game object exists and is active.
    bool IsGameObjectActiveForShapes() const;

private:
    bool HasLocalPoseChanged() const;
    void CacheLocalPose();

    PPtr<PhysicsMaterial2D> m_Material;
    bool m_IsTrigger = false;
    bool m_AttachedToGroundBody = false;
    bool m_LocalPoseCached = false;
    dynamic_array<b2Fixture*> m_Fixtures;
    Vector3f m_CachedLocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_CachedLocalRotation = Quaternionf::identity();
};

// The first active rigid body on the game object, else on its nearest ancestor that has one,
// skipping excluded; its body need not exist yet.
Rigidbody2D* FindRigidbody2DInParents(Tamso::GameObject& gameObject, const Rigidbody2D* excluded);
