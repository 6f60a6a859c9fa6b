#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/KitMemory.h"
#include "Platform/PhysicsKit/PhysicsDescs.h"

class btCollisionObject;
class btCompoundShape;
class btRigidBody;

namespace PhysicsKit
{
// A body with its shapes, or a static holder of shapes. Dynamic and kinematic actors are
// Bullet rigid bodies over a compound of their solid shapes, static ones collision objects;
// trigger shapes are objects of their own that follow the actor. The actor's pose is its
// origin; the body itself sits at the centre of mass on the principal axes (the mass frame).
// Operations on the body of a static actor are refused with an error.
class Actor
{
public:
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    Scene& GetScene() const { return m_Scene; }
    void* userData = nullptr;

    // Null, with an error, for an invalid description.
    Shape* CreateShape(const ShapeDesc& desc);
    void ReleaseShape(Shape& shape);
    uint32_t GetShapeCount() const { return static_cast<uint32_t>(m_Shapes.size()); }
    Shape* const* GetShapes() const { return m_Shapes.data(); }

    // Contact-report group, 0-31.
    void SetGroup(uint16_t group);
    uint16_t GetGroup() const { return m_Group; }

    bool IsDynamic() const { return m_Body != nullptr; }
    Pose GetGlobalPose() const;
    Vector3f GetGlobalPosition() const { return GetGlobalPose().position; }
    Quaternionf GetGlobalOrientation() const { return GetGlobalPose().rotation; }
    void SetGlobalPose(const Pose& pose);
    void SetGlobalPosition(const Vector3f& position);
    void SetGlobalOrientation(const Quaternionf& rotation);
    // Kinematic actors: the pose the next step moves the actor to, pushing what is in the way.
    void MoveGlobalPose(const Pose& pose);
    void MoveGlobalPosition(const Vector3f& position);
    void MoveGlobalOrientation(const Quaternionf& rotation);

    void RaiseBodyFlag(uint32_t flag) { SetBodyFlags(m_BodyFlags | flag); }
    void ClearBodyFlag(uint32_t flag) { SetBodyFlags(m_BodyFlags & ~flag); }
    bool ReadBodyFlag(uint32_t flag) const { return (m_BodyFlags & flag) != 0; }
    void RaiseActorFlag(uint32_t flag) { SetActorFlags(m_ActorFlags | flag); }
    void ClearActorFlag(uint32_t flag) { SetActorFlags(m_ActorFlags & ~flag); }
    bool ReadActorFlag(uint32_t flag) const { return (m_ActorFlags & flag) != 0; }

    // Positive only.
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetLinearDamping(float damping);
    float GetLinearDamping() const { return m_LinearDamping; }
    void SetAngularDamping(float damping);
    float GetAngularDamping() const { return m_AngularDamping; }
    // Refused for kinematic actors.
    void SetLinearVelocity(const Vector3f& velocity);
    Vector3f GetLinearVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    // Unsquared speeds below which the actor may fall asleep.
    void SetSleepLinearVelocity(float velocity);
    float GetSleepLinearVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    // 1-255. The scene solves with the largest count of its awake bodies.
    void SetSolverIterationCount(uint32_t count);
    uint32_t GetSolverIterationCount() const { return m_SolverIterationCount; }
    // Every component positive.
    void SetMassSpaceInertiaTensor(const Vector3f& inertia);
    Vector3f GetMassSpaceInertiaTensor() const { return m_Inertia; }
    // The mass frame relative to the actor's pose; the actor's pose stays.
    void SetCMassOffsetLocalPosition(const Vector3f& position);
    void SetCMassOffsetLocalOrientation(const Quaternionf& rotation);
    Vector3f GetCMassLocalPosition() const { return m_MassLocalPose.position; }
    Quaternionf GetCMassLocalOrientation() const { return m_MassLocalPose.rotation; }
    Vector3f GetCMassGlobalPosition() const;

    // World- and actor-space forces and torques; ForceMode says how they act. Refused for
    // kinematic actors.
    void AddForce(const Vector3f& force, ForceMode mode, bool wake = true);
    void AddLocalForce(const Vector3f& force, ForceMode mode, bool wake = true);
    void AddTorque(const Vector3f& torque, ForceMode mode, bool wake = true);
    void AddLocalTorque(const Vector3f& torque, ForceMode mode, bool wake = true);
    void AddForceAtPos(const Vector3f& force, const Vector3f& position, ForceMode mode, bool wake = true);
    void AddForceAtLocalPos(const Vector3f& force, const Vector3f& localPosition, ForceMode mode, bool wake = true);
    // The continuous force added since the last simulation step; zero for a static actor.
    Vector3f GetAccumulatedForce() const;

    // Centre of mass and inertia from the solid shapes: each shape's volume times the density,
    // or, with a positive total mass, that mass shared in proportion to the volumes. False
    // (nothing changed) when the shapes have no volume or neither value is positive.
    bool UpdateMassFromShapes(float density, float totalMass);

    // The actor sleeps after counter seconds at rest.
    void WakeUp(float counter = 0.4f);
    void PutToSleep();
    bool IsSleeping() const;

    // False for a static actor.
    bool SaveBodyToDesc(BodyDesc& desc) const;

    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetLocalPointVelocity(const Vector3f& localPoint) const;

private:
    friend class Scene;
    friend class Shape;
    friend class KitWorld;
    friend class Joint;
    friend struct SceneState;

    Actor(Scene& scene, const ActorDesc& desc);
    ~Actor();

    bool RequireBody(const char* operation) const;
    bool RequireMovable(const char* operation) const;
    void SetBodyFlags(uint32_t flags);
    void SetActorFlags(uint32_t flags);
    void ApplyMassProperties();
    void ApplyGravity();
    void PlaceBody(const Pose& actorPose);
    void SetMassLocalPose(const Pose& pose);
    Pose BodyFromShapeLocal(const Pose& localPose) const { return Inverse(m_MassLocalPose) * localPose; }
    void AttachShape(Shape& shape);
    void DetachShape(Shape& shape);
    void FilteringChanged();
    // A single solid shape at the body's frame (any pose on a static actor) is the object's own
    // geometry; anything else is the compound of the solid shapes.
    void UpdateRepresentation();
    bool IsKinematic() const { return (m_BodyFlags & kBodyFlagKinematic) != 0; }
    btCollisionObject& GetObject() const { return *m_Object; }
    Vector3f WorldInertiaTimes(const Vector3f& v) const;

    // The scene's per-step work.
    void UpdateTriggerPoses();
    void UpdateAnisotropicFriction();
    void SetKinematicVelocities(float timeStep);
    void ReachKinematicTarget();
    void ApplyDampingAndSmoothForces(float timeStep);
    // The wheel shapes' suspension and tyre forces of the coming step.
    void SimulateWheels(float timeStep);
    void ClampAngularVelocity();
    float GetSweptSphereRadius(bool& sweepsDynamic) const;

    Scene& m_Scene;
    KitPtr<btCompoundShape> m_Compound;
    KitPtr<btCollisionObject> m_Object;
    btRigidBody* m_Body = nullptr;  // m_Object for a dynamic actor
    KitVector<Shape*> m_Shapes;
    uint32_t m_ID;
    uint16_t m_Group;
    uint32_t m_BodyFlags = 0;
    uint32_t m_ActorFlags;
    Pose m_MassLocalPose;
    Pose m_StaticPose;  // the pose of a static actor; its object may sit at its shape's pose
    float m_Mass = 0.0f;
    Vector3f m_Inertia = Vector3f(1.0f, 1.0f, 1.0f);
    float m_LinearDamping = 0.0f;
    float m_AngularDamping = 0.0f;
    float m_MaxAngularVelocity = -1.0f;
    float m_SleepLinearVelocity = -1.0f;
    float m_SleepAngularVelocity = -1.0f;
    uint32_t m_SolverIterationCount = 4;
    // Collected by the smooth force modes and spent by the next step.
    Vector3f m_SmoothImpulse = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_SmoothVelocityChange = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_SmoothAngularImpulse = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_SmoothAngularVelocityChange = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_HasKinematicTarget = false;
    Pose m_KinematicTarget;
    // The linear velocity as the last step's solver found it.
    Vector3f m_VelocityBeforeSolver = Vector3f(0.0f, 0.0f, 0.0f);
};
}
