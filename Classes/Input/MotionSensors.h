#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

struct AccelerometerData;

// One accelerometer reading as scripts see it: in g, turned to the interface orientation, and
// the seconds since the previous reading.
struct AccelerationSample
{
    float x;
    float y;
    float z;
    float deltaTime;
};
static_assert(sizeof(AccelerationSample) == 16, "four floats");

// The last polled gyroscope and device-motion values.
struct GyroscopeState
{
    Vector3f rotationRate;
    Vector3f gravity;
    Vector3f rotationRateUnbiased;
    Vector3f userAcceleration;
    Quaternionf attitude;
};

// The motion sensors: accelerometer readings arrive through the motion queue (this device makes
// them on the main thread as its clock advances) and are kept per frame under one mutex, so that
// any thread may add them; gyroscope values are polled once per frame. Everything else runs on
// the main thread.
void StartMotionSensors();
// Stops every update and forgets the motion objects; the next start's first reading has no delta.
void StopMotionSensors();
void StopGyroscope();
// Start-up writes whether the gyroscope and device motion may be started at all.
void SetGyroscopeEnabledFlag(bool enabled);

// Clamped to 1/60 .. 1 s; stored only while the motion manager exists.
void SetGyroUpdateInterval(float seconds);
float GetGyroUpdateInterval();
bool IsGyroEnabled();
bool IsGyroAvailable();
// The interval the accelerometer was started with; 0 while it is not running.
double GetAccelerometerUpdateInterval();

void PollMotionSensors();

// The accelerometer's handler body; null data is a failed reading.
void OnAccelerometerData(const AccelerometerData* data);
void AddAccelerationSample(float x, float y, float z, double timestamp);
void ClearAccelerationSamples();
int GetAccelerationSampleCount();
// Checks the index and copies under one lock: false and four zeros for an index outside the
// current list.
bool GetAccelerationSample(int index, AccelerationSample& out);
Vector3f GetLastAcceleration();

Vector3f GetGyroRotationRate();
Vector3f GetGyroGravity();
Vector3f GetGyroRotationRateUnbiased();
Vector3f GetGyroUserAcceleration();
Quaternionf GetGyroAttitude();
void SetGyroRotationRate(const Vector3f& value);
void SetGyroGravity(const Vector3f& value);
void SetGyroRotationRateUnbiased(const Vector3f& value);
void SetGyroUserAcceleration(const Vector3f& value);
void SetGyroAttitude(const Quaternionf& value);

// Whether sensor vectors are turned to the interface orientation (initially true).
bool GetCompensateSensors();
void SetCompensateSensors(bool compensate);
// The orientation rules. On the main thread they read the current interface orientation; on
// other threads the one the main thread last used.
Vector2f CompensateVector(float x, float y);
Quaternionf CompensateAttitude(const Quaternionf& q);
int GetSensorOrientation();
