#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/KitMemory.h"
#include "Platform/PhysicsKit/PhysicsJointDescs.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;
struct btJointFeedback;

namespace PhysicsKit
{
// A constraint between two actors of a scene, or between one actor and the world. Created and
// released by the scene; a joint whose force or torque passed its maxima after a step is broken
// (and reported at the next fetch), and so is a joint whose actor was released. A broken joint
// keeps its description but no longer acts.
class Joint
{
public:
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    Scene& GetScene() const { return m_Scene; }
    JointType GetType() const { return m_Type; }
    JointState GetState() const { return m_State; }
    void* userData = nullptr;

    // The maxima a step's force and torque on the joint (impulse over the step time) may reach.
    void SetBreakable(float maxForce, float maxTorque);
    void GetBreakable(float& maxForce, float& maxTorque) const;
    void GetActors(Actor** actor0, Actor** actor1) const;
    // The anchor of the first actor's frame, in world space.
    Vector3f GetGlobalAnchor() const;

protected:
    friend class Scene;

    Joint(Scene& scene, JointType type);
    virtual ~Joint();

    virtual const JointDesc& CommonDesc() const = 0;
    virtual JointDesc& CommonDesc() = 0;
    // A new Bullet constraint between the two bodies, the frames given in the bodies' own spaces.
    virtual KitPtr<btTypedConstraint> MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB) = 0;
    // The description's settings on the live constraint, before every step.
    virtual void ApplySettings(float timeStep) = 0;
    // After every step: position and orientation corrected back onto the constraint.
    virtual void Project() {}

    // Builds the constraint again from the description: actors and frames. False, with the joint
    // left broken, when the actors are not of this scene.
    bool Bind();
    void Unbind();
    void UpdateFrames();
    // Takes a new description of the joint's own kind into stored: one that is not valid is
    // refused with the message; new actors bind the joint again, the same actors only move its
    // frames, and a broken joint stays broken.
    template<class Desc>
    void LoadDesc(Desc& stored, const Desc& desc, const char* invalidMessage);
    // After a step: true when the force or the torque passed its maximum; the larger excess is
    // the break's impulse.
    bool CheckBreak(float timeStep, float& impulse) const;
    void ActorReleased(const Actor& actor);
    void WakeActors() const;

    // The joint frame of desc side i in the space of its Bullet body (world space for the world).
    btTransform FrameInBody(int side) const;
    btRigidBody& BodyOf(int side) const;
    // The joint's Bullet bodies: A is the second actor's (the world's), B the first actor's.
    btRigidBody& BodyA() const { return BodyOf(1); }
    btRigidBody& BodyB() const { return BodyOf(0); }

    Scene& m_Scene;
    JointType m_Type;
    JointState m_State = kJointUnbound;
    KitPtr<btTypedConstraint> m_Constraint;
    KitPtr<btJointFeedback> m_Feedback;
};

class RevoluteJoint : public Joint
{
public:
    void LoadFromDesc(const RevoluteJointDesc& desc);
    void SaveToDesc(RevoluteJointDesc& desc) const { desc = m_Desc; }

    void SetLimits(const JointLimitPairDesc& limits);
    void GetLimits(JointLimitPairDesc& limits) const { limits = m_Desc.limit; }
    void SetMotor(const MotorDesc& motor);
    void GetMotor(MotorDesc& motor) const { motor = m_Desc.motor; }
    void SetSpring(const SpringDesc& spring);
    void GetSpring(SpringDesc& spring) const { spring = m_Desc.spring; }
    void SetFlags(uint32_t flags);
    uint32_t GetFlags() const { return m_Desc.flags; }
    // The first actor's turn about the axis relative to the second actor, in radians, and its
    // rate in radians per second; 0 when broken.
    float GetAngle() const;
    float GetVelocity() const;

private:
    friend class Scene;
    RevoluteJoint(Scene& scene, const RevoluteJointDesc& desc);

    const JointDesc& CommonDesc() const override { return m_Desc; }
    JointDesc& CommonDesc() override { return m_Desc; }
    KitPtr<btTypedConstraint> MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB) override;
    void ApplySettings(float timeStep) override;
    void Project() override;

    RevoluteJointDesc m_Desc;
};

class DistanceJoint : public Joint
{
public:
    void LoadFromDesc(const DistanceJointDesc& desc);
    void SaveToDesc(DistanceJointDesc& desc) const { desc = m_Desc; }
    // The distance between the two anchors now.
    float GetDistance() const;

private:
    friend class Scene;
    DistanceJoint(Scene& scene, const DistanceJointDesc& desc);

    const JointDesc& CommonDesc() const override { return m_Desc; }
    JointDesc& CommonDesc() override { return m_Desc; }
    KitPtr<btTypedConstraint> MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB) override;
    void ApplySettings(float timeStep) override;

    DistanceJointDesc m_Desc;
};

class D6Joint : public Joint
{
public:
    void LoadFromDesc(const D6JointDesc& desc);
    void SaveToDesc(D6JointDesc& desc) const { desc = m_Desc; }

    // Targets of the drives, in the second actor's joint frame; the orientation is taken as given.
    void SetDrivePosition(const Vector3f& position);
    void SetDriveOrientation(const Quaternionf& orientation);
    void SetDriveLinearVelocity(const Vector3f& velocity);
    void SetDriveAngularVelocity(const Vector3f& velocity);

private:
    friend class Scene;
    D6Joint(Scene& scene, const D6JointDesc& desc);

    const JointDesc& CommonDesc() const override { return m_Desc; }
    JointDesc& CommonDesc() override { return m_Desc; }
    KitPtr<btTypedConstraint> MakeConstraint(btRigidBody& bodyA, btRigidBody& bodyB) override;
    void ApplySettings(float timeStep) override;
    void Project() override;

    D6JointDesc m_Desc;
};
}
