#pragma once

#include <cstdint>

#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"

// The records joint settings travel in, laid out word for word as the managed value types.

// A spring towards a target angle, in degrees.
struct JointSpring
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;

    static const char* GetTypeString() { return "JointSpring"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(spring, "spring", kMetaFlagEditableSetting);
        transfer.Transfer(damper, "damper", kMetaFlagEditableSetting);
        transfer.Transfer(targetPosition, "targetPosition", kMetaFlagEditableSetting);
    }
};

// A motor towards a target angular velocity in degrees per second; a non-zero freeSpin lets it
// accelerate but never brake.
struct JointMotor
{
    float targetVelocity = 0.0f;
    float force = 0.0f;  // newton metres
    int32_t freeSpin = 0;

    static const char* GetTypeString() { return "JointMotor"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(targetVelocity, "targetVelocity", kMetaFlagEditableSetting);
        transfer.Transfer(force, "force");
        transfer.Transfer(freeSpin, "freeSpin", kMetaFlagIntegerAsBool);
    }
};

// An angle range in degrees. The hardnesses are not stored; they reach the kit as given.
struct JointLimits
{
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;

    static const char* GetTypeString() { return "JointLimits"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(min, "min", kMetaFlagEditableSetting);
        transfer.Transfer(max, "max", kMetaFlagEditableSetting);
        transfer.Transfer(minBounce, "minBounce", kMetaFlagEditableSetting);
        transfer.Transfer(maxBounce, "maxBounce", kMetaFlagEditableSetting);
    }
};

// One limit: an angle in degrees or a distance in metres, with its bounce and spring.
struct SoftJointLimit
{
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;

    static const char* GetTypeString() { return "SoftJointLimit"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit", kMetaFlagEditableSetting);
        transfer.Transfer(bounciness, "bounciness", kMetaFlagEditableSetting);
        transfer.Transfer(spring, "spring", kMetaFlagEditableSetting);
        transfer.Transfer(damper, "damper", kMetaFlagEditableSetting);
    }
};

// A drive: mode bits 1 position, 2 velocity, handed to the kit as they are.
struct JointDrive
{
    int32_t mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 0.0f;

    static const char* GetTypeString() { return "JointDrive"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(mode, "mode", kMetaFlagEditableSetting);
        transfer.Transfer(positionSpring, "positionSpring", kMetaFlagEditableSetting);
        transfer.Transfer(positionDamper, "positionDamper", kMetaFlagEditableSetting);
        transfer.Transfer(maximumForce, "maximumForce", kMetaFlagEditableSetting);
    }
};

static_assert(sizeof(JointMotor) == 12 && sizeof(JointLimits) == 24 && sizeof(SoftJointLimit) == 16 &&
                  sizeof(JointDrive) == 16 && sizeof(JointSpring) == 12,
              "the managed joint records' layouts");

// Degrees to the kit's radians and back, with pi as the float 3.1415927.
inline constexpr float kJointPi = 3.1415927f;
inline float JointRadians(float degrees)
{
    return degrees / 360.0f * 2.0f * kJointPi;
}
inline float JointDegrees(float radians)
{
    return radians * 0.5f / kJointPi * 360.0f;
}
