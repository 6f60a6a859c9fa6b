#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

class b2Body;
struct Rigidbody2DInterpolation;

enum RigidbodyInterpolation2D : int
{
    kRigidbody2DInterpolateNone = 0,
    kRigidbody2DInterpolate = 1,
    kRigidbody2DExtrapolate = 2
};

enum RigidbodySleepMode2D : int
{
    kRigidbody2DNeverSleep = 0,
    kRigidbody2DStartAwake = 1,
    kRigidbody2DStartAsleep = 2
};

enum CollisionDetectionMode2D : int
{
    kCollisionDetection2DDiscrete = 0,
    kCollisionDetection2DContinuous = 1
};

// Puts its game object under 2D simulation: one dynamic or kinematic Box2D body, whose user data
// is this component, carrying mass, damping, gravity scale, rotation lock, sleep and continuous
// collision settings. Colliders on the game object and below attach their fixtures to it. Lengths
// are in metres, masses in kilograms, forces in newtons (kilogram metres per second
// squared) and torques in newton metres; angles at this interface are degrees.
class Rigidbody2D : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(Rigidbody2D, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr float kMinimumMass = 0.0001f;     // kilograms
    static constexpr float kMaximumMass = 1000000.0f;  // kilograms

    Rigidbody2D(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody2D() override;

    // Message handler: "OnTransformChanged".
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;

    // The body, made when there is none.
    b2Body* Create();
    b2Body* GetBody() const { return m_Body; }
    // Destroys the body, the fixtures of its colliders and the joints on it.
    void Cleanup();
    void UpdateMassData();
    void UpdateInterpolationRecord();
    void RecreateAttachedColliders();
    // The transform's world (x, y) and its rotation about z in radians.
    void GetTransformPose2D(Vector2f& position, float& angle) const;

    void TransformChanged(uint32_t flags);

    // Metres per second.
    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    // Degrees per second.
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Kilograms.
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    // Damping per second, linear and angular.
    float GetDrag() const { return m_LinearDrag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    // A factor of the world's gravity, no unit.
    float GetGravityScale() const { return m_GravityScale; }
    void SetGravityScale(float scale);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetFixedAngle(bool fixed);
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();
    RigidbodyInterpolation2D GetInterpolation() const { return static_cast<RigidbodyInterpolation2D>(m_Interpolate); }
    void SetInterpolation(RigidbodyInterpolation2D mode);
    RigidbodySleepMode2D GetSleepMode() const { return static_cast<RigidbodySleepMode2D>(m_SleepingMode); }
    void SetSleepMode(RigidbodySleepMode2D mode);
    CollisionDetectionMode2D GetCollisionDetectionMode() const
    {
        return static_cast<CollisionDetectionMode2D>(m_CollisionDetection);
    }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    // Newtons, newton metres, and a world position in metres.
    void AddForce(const Vector2f& force);
    void AddTorque(float torque);
    void AddForceAtPosition(const Vector2f& force, const Vector2f& position);

    Rigidbody2DInterpolation* GetInterpolationRecord() const { return m_Interpolation.get(); }

private:
    bool IsDynamicBody() const;

    friend class Physics2DManager;

    b2Body* m_Body = nullptr;
    // The body's place in the manager's poses, -1 when it has none.
    int m_PoseIndex = -1;
    OwnedPtr<Rigidbody2DInterpolation, kMemPhysics> m_Interpolation;
    float m_Mass = 1.0f;          // kilograms
    float m_LinearDrag = 0.0f;    // per second
    float m_AngularDrag = 0.05f;  // per second
    float m_GravityScale = 1.0f;  // no unit
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = kRigidbody2DInterpolateNone;
    uint8_t m_SleepingMode = kRigidbody2DStartAwake;
    uint8_t m_CollisionDetection = kCollisionDetection2DDiscrete;
};
