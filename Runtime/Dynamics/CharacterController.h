#pragma once

#include <cstdint>

#include "Runtime/Dynamics/Collider.h"

namespace PhysicsKit
{
class Controller;
}

struct AnimatorMoveData;

// One shape a character controller touched during a move.
struct ControllerHitRecord
{
    Collider* collider = nullptr;
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f moveDirection = Vector3f(0.0f, 0.0f, 0.0f);
    float moveLength = 0.0f;
};

// A character moved by explicit displacements rather than forces: an upright capsule of the
// physics kit's controller manager that slides along walls, climbs steps up to m_StepOffset and
// refuses slopes steeper than m_SlopeLimit. Each move sends "OnControllerColliderHit" for every
// shape it touched to the game object's scripts. The collider's shape is the first shape of the
// kit controller's actor; a controller is never a trigger and stores no material.
class CharacterController : public Collider
{
    TAMSO_OBJECT_CLASS(CharacterController, Collider)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The collision flags of a move, combined as bits.
    enum CollisionFlags : int32_t
    {
        kCollisionNone = 0,
        kCollisionSides = 1,
        kCollisionAbove = 2,
        kCollisionBelow = 4
    };

    CharacterController(MemLabelId label, ObjectCreationMode mode);
    ~CharacterController() override;

    // The handler of "OnAnimatorMoveBuiltin".
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;

    // Returns the flags of the move; none, changing nothing, without a kit controller.
    CollisionFlags Move(const Vector3f& displacement);
    // Moves at the speed's x and z (while grounded; in the air at the last grounded speed) and
    // the vertical speed gravity builds up; returns whether the controller is grounded after.
    bool SimpleMove(const Vector3f& speed);
    bool ApplyAnimatorRootMotion(AnimatorMoveData& data);

    bool IsGrounded() const { return (m_CollisionFlags & kCollisionBelow) != 0; }
    // Metres per second.
    const Vector3f& GetVelocity() const { return m_Velocity; }
    CollisionFlags GetCollisionFlags() const { return m_CollisionFlags; }
    float GetVerticalSpeed() const { return m_VerticalSpeed; }

    // Sizes, offsets and distances in metres; the slope limit in degrees.
    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetSlopeLimit(float degrees);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetStepOffset(float offset);
    float GetStepOffset() const { return m_StepOffset; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }

    // The capsule collider's rule: the kit's height is between the centres of the caps.
    void GetGlobalRadiusAndHeight(float& radius, float& height) const;
    PhysicsKit::Controller* GetKitController() const { return m_Controller; }

    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() override;
    // A description the kit refuses leaves no kit controller and no shape, with the collider's
    // illegal-parameters error.
    void Create(const Rigidbody* ignore) override;
    void ScaleChanged() override;
    void ReleaseShape() override;
    void TransformChanged(uint32_t flags) override;

private:
    Vector3f GetWorldCenter() const;
    void ApplyGlobalSize();

    PhysicsKit::Controller* m_Controller = nullptr;
    float m_MinMoveDistance = 0.0f;
    float m_SkinWidth = 0.08f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_DetectCollisions = true;
    float m_VerticalSpeed = 0.0f;
    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_GroundedMoveVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    CollisionFlags m_CollisionFlags = kCollisionNone;
};
