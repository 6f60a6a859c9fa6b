#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Dynamics/RaycastHit.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/AnimatorMoveData.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace PhysicsKit
{
class Actor;
// How a force reaches a body (Platform/PhysicsKit/PhysicsTypes.h).
enum ForceMode : int;
}

struct RigidbodyInterpolation;

// Bits of the degrees of freedom a body keeps fixed; scripts may set any number, whose bits
// outside kFreezeAll are dropped.
enum RigidbodyConstraints : int
{
    kNoConstraints = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezeRotation = 0x70,
    kFreezeAll = 0x7E
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

enum RigidbodyInterpolationMode : int
{
    kInterpolateNone = 0,
    kInterpolate = 1,   // between the pose before the last fixed step and the current one
    kExtrapolate = 2    // from the current pose along the current velocities
};

enum CollisionDetectionMode : int
{
    kCollisionDetectionDiscrete = 0,
    kCollisionDetectionContinuous = 1,         // sweeps against static colliders
    kCollisionDetectionContinuousDynamic = 2   // and against other bodies
};

// A simulated body: one kit actor that the colliders of the game object and its descendants join
// as shapes. The actor lives in the main scene while the game object is active, in the
// inactive-body scene (with its state) while it is not. The kit keeps velocities, mass frame,
// sleep thresholds and flags; the fields keep what is stored.
class Rigidbody : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(Rigidbody, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    Rigidbody(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody() override;

    // Message handlers: "OnTransformChanged" and "OnAnimatorMoveBuiltin".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // A mass at or below 1e-7 becomes 1e-7.
    void CheckConsistency() override;
    void Reset() override;
    void MessageMaskChanged(uint32_t mask) override;
    // Every kind but 3 moves the actor to the inactive-body scene.
    void Deactivate(DeactivateOperation kind) override;

    // The actor in the main or the inactive-body scene; an actor in the other one moves with its
    // state.
    void Create(bool inMainScene);
    // restoreColliders: the colliders join the next body up the hierarchy or become static.
    void ReleaseActor(bool restoreColliders);
    PhysicsKit::Actor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }
    void SetActorPoseFromTransform();
    void UpdateInterpolationNode();
    void UpdateDepthBucket();
    void UpdateMassDistribution();
    void TransformChanged(uint32_t flags);
    void ApplyAnimatorMove(AnimatorMoveData& data);

    // Kilograms.
    float GetMass() const;
    void SetMass(float mass);
    // Linear and angular damping, per second.
    float GetDrag() const;
    void SetDrag(float drag);
    float GetAngularDrag() const;
    void SetAngularDrag(float drag);
    bool GetUseGravity() const;
    void SetUseGravity(bool useGravity);
    bool GetIsKinematic() const;
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints GetConstraints() const;
    void SetConstraints(RigidbodyConstraints constraints);
    bool GetFreezeRotation() const;
    void SetFreezeRotation(bool freeze);
    CollisionDetectionMode GetCollisionDetectionMode() const { return static_cast<CollisionDetectionMode>(m_CollisionDetection); }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyInterpolationMode GetInterpolation() const { return static_cast<RigidbodyInterpolationMode>(m_Interpolate); }
    void SetInterpolation(RigidbodyInterpolationMode interpolation);
    // Metres per second, world space.
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    // Radians per second about each world axis.
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    // Metres, in the body's local space; the world one in world space.
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& centre);
    Vector3f GetWorldCenterOfMass() const;
    // Kilogram square metres about the principal axes.
    Vector3f GetInertiaTensor() const;
    // Every component above FLT_EPSILON, else logged and kept.
    void SetInertiaTensor(const Vector3f& inertia);
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    // Radians per second.
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    int GetSolverIterationCount() const;
    void SetSolverIterationCount(int count);
    // Below these (metres per second, radians per second) the body may fall asleep.
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    bool GetUseConeFriction() const;
    void SetUseConeFriction(bool use);
    // World space, metres.
    Vector3f GetPosition() const;
    void SetPosition(const Vector3f& position);
    Quaternionf GetRotation() const;
    void SetRotation(const Quaternionf& rotation);
    bool IsAutomaticMassDistribution() const { return m_AutomaticMassDistribution; }
    int GetPoseFromTransform() const { return m_PoseFromTransform; }
    RigidbodyInterpolation* GetInterpolationNode() const { return m_Interpolation.get(); }

    // Forces (newtons) and torques (newton metres) in world or local space, as the kit's force
    // modes read them (impulses in newton seconds, velocity changes in metres per second);
    // positions and radii in metres. Kinematic bodies ignore them.
    void AddForce(const Vector3f& force, PhysicsKit::ForceMode mode);
    void AddRelativeForce(const Vector3f& force, PhysicsKit::ForceMode mode);
    void AddTorque(const Vector3f& torque, PhysicsKit::ForceMode mode);
    void AddRelativeTorque(const Vector3f& torque, PhysicsKit::ForceMode mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, PhysicsKit::ForceMode mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier, PhysicsKit::ForceMode mode);
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& squaredDistance) const;
    // Every solid shape of the body moved along the unit direction up to maxDistance metres,
    // static and dynamic colliders in the way; false, or nothing, without an actor. The list stays
    // valid until the next call.
    bool SweepTest(const Vector3f& direction, float maxDistance, RaycastHit& hit) const;
    const dynamic_array<RaycastHit>& SweepTestAll(const Vector3f& direction, float maxDistance) const;
    // Metres per second at a point of the body.
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
    // Kilograms per cubic metre, spread over the shapes.
    void SetDensity(float density);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    bool ActorIsKinematic() const;
    void WakeActor();
    void FreeInterpolationNode();

    ListNode<Rigidbody> m_DepthNode;
    PhysicsKit::Actor* m_Actor = nullptr;
    float m_Mass = 1.0f;          // kilograms
    float m_Drag = 0.0f;          // per second
    float m_AngularDrag = 0.05f;  // per second
    bool m_InMainScene = false;
    bool m_AutomaticMassDistribution = true;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;
    int32_t m_AppliedCollisionDetection = 0;
    uint8_t m_Interpolate = 0;
    int32_t m_PoseFromTransform = 0;
    OwnedPtr<RigidbodyInterpolation, kMemPhysics> m_Interpolation;
};
