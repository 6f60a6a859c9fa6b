#pragma once

#include <cfloat>
#include <cstdint>

#include "Platform/PhysicsKit/PhysicsTypes.h"

// The descriptions joints are created from and saved into. Each starts at the kit's defaults.
namespace PhysicsKit
{
enum class JointType
{
    kRevolute,
    kDistance,
    kD6
};

enum JointState : int
{
    kJointUnbound = 0,
    kJointSimulating = 1,
    kJointBroken = 2
};

// How a degree of freedom of a six-degree joint moves. Other values are kept as given and act
// as free.
enum JointMotion : int
{
    kMotionLocked = 0,
    kMotionLimited = 1,
    kMotionFree = 2
};

// Drive type bits of a six-degree joint's drive.
enum JointDriveType : int
{
    kDrivePosition = 1,
    kDriveVelocity = 2
};

enum JointProjectionMode : int
{
    kProjectionNone = 0,
    kProjectionPointMindist = 1,  // position and orientation
    kProjectionLinearMindist = 2  // position only
};

enum RevoluteJointFlag : uint32_t
{
    kRevoluteLimitEnabled = 0x1,
    kRevoluteMotorEnabled = 0x2,
    kRevoluteSpringEnabled = 0x4
};

enum DistanceJointFlag : uint32_t
{
    kDistanceMaxEnabled = 0x1,
    kDistanceMinEnabled = 0x2,
    kDistanceSpringEnabled = 0x4
};

enum D6JointFlag : uint32_t
{
    kD6SlerpDrive = 0x1
};

// One end of a revolute joint's angle range.
struct JointLimitDesc
{
    float value = 0.0f;        // radians
    float restitution = 0.0f;
    float hardness = 1.0f;     // kept and read back; the limits here are always hard
};

struct JointLimitPairDesc
{
    JointLimitDesc low;
    JointLimitDesc high;
};

struct MotorDesc
{
    float velTarget = FLT_MAX;  // radians per second
    float maxForce = 0.0f;
    bool freeSpin = false;      // drives only while the joint turns slower than the target
};

struct SpringDesc
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
};

// A limit of a six-degree joint: an angle in radians or a distance; with a spring it gives way.
struct JointLimitSoftDesc
{
    float value = 0.0f;
    float restitution = 0.0f;
    float spring = 0.0f;
    float damping = 0.0f;
};

struct JointLimitSoftPairDesc
{
    JointLimitSoftDesc low;
    JointLimitSoftDesc high;
};

struct JointDriveDesc
{
    int driveType = 0;  // JointDriveType bits
    float spring = 0.0f;
    float damping = 0.0f;
    float forceLimit = FLT_MAX;
};

// What every joint has: its two actors (null, or a static actor, is the world) and for each one a
// frame in that actor's space (in world space for the world): an anchor, a primary axis and a
// normal perpendicular to it. The joint breaks when its force or torque exceeds the maxima.
class JointDesc
{
public:
    virtual ~JointDesc() = default;
    JointType GetType() const { return m_Type; }
    // Finite frames with non-zero axes and normals, and positive maxima.
    virtual bool IsValid() const;

    Actor* actor[2] = {nullptr, nullptr};
    Vector3f localAnchor[2] = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};
    Vector3f localAxis[2] = {Vector3f(0.0f, 0.0f, 1.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    Vector3f localNormal[2] = {Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)};
    float maxForce = FLT_MAX;
    float maxTorque = FLT_MAX;
    void* userData = nullptr;

protected:
    explicit JointDesc(JointType type) : m_Type(type) {}
    JointDesc(const JointDesc&) = default;
    JointDesc& operator=(const JointDesc&) = default;

private:
    JointType m_Type;
};

// A hinge about the primary axis through the anchor.
class RevoluteJointDesc : public JointDesc
{
public:
    RevoluteJointDesc() : JointDesc(JointType::kRevolute) {}
    bool IsValid() const override;

    JointLimitPairDesc limit;
    MotorDesc motor;
    SpringDesc spring;
    float projectionDistance = 1.0f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;  // RevoluteJointFlag bits
    int projectionMode = kProjectionNone;
};

// The distance between the two anchors kept within a range, hard or through a spring.
class DistanceJointDesc : public JointDesc
{
public:
    DistanceJointDesc() : JointDesc(JointType::kDistance) {}
    bool IsValid() const override;

    float maxDistance = 0.0f;
    float minDistance = 0.0f;
    SpringDesc spring;
    uint32_t flags = 0;  // DistanceJointFlag bits
};

// Each linear and angular degree of freedom locked, limited or free, with drives. The frame's
// axes are x (the primary axis), y (the normal) and z; twist turns about x, swing 1 about y and
// swing 2 about z.
class D6JointDesc : public JointDesc
{
public:
    D6JointDesc() : JointDesc(JointType::kD6) {}
    bool IsValid() const override;

    int xMotion = kMotionFree;
    int yMotion = kMotionFree;
    int zMotion = kMotionFree;
    int swing1Motion = kMotionFree;
    int swing2Motion = kMotionFree;
    int twistMotion = kMotionFree;
    JointLimitSoftDesc linearLimit;
    JointLimitSoftDesc swing1Limit;
    JointLimitSoftDesc swing2Limit;
    JointLimitSoftPairDesc twistLimit;
    JointDriveDesc xDrive;
    JointDriveDesc yDrive;
    JointDriveDesc zDrive;
    JointDriveDesc swingDrive;
    JointDriveDesc twistDrive;
    JointDriveDesc slerpDrive;
    Vector3f drivePosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf driveOrientation = Quaternionf::identity();
    Vector3f driveLinearVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f driveAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    int projectionMode = kProjectionNone;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;  // D6JointFlag bits
};
}
