/*
 * Owns the motion manager and its queue, and turns sensor readings to the interface orientation
 * before storing them. Accelerometer readings go from the handler through CompensateVector into a
 * list that holds the samples of one touch frame, guarded by a mutex. Gyroscope values take a
 * separate path: PollMotionSensors writes them into a plain struct without a lock, and the getters
 * read it. The compensation switch and the cached orientation are atomics shared by both paths.
 * StartMotionSensors creates the objects, and StopMotionSensors must run before the accelerometer
 * can be started anew.
 */
#include "Classes/Input/MotionSensors.h"

#include <algorithm>
#include <atomic>

#include "Classes/Display/OrientationSupport.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/DeviceInput/MotionManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
const float kMinGyroInterval = 1.0f / 60.0f;

MotionManager* s_MotionManager = nullptr;
MotionUpdateQueue* s_MotionQueue = nullptr;
bool s_GyroscopeEnabledFlag = false;
float s_GyroUpdateInterval = 0.0f;
GyroscopeState s_Gyroscope = {};
// These two are atomic because CompensateVector reads them on whichever thread delivers a reading.
// Relaxed order is enough, since no other data is published through them.
std::atomic<bool> s_CompensateSensors{true};
std::atomic<int> s_SensorOrientation{1};

// Guards the sample list and what travels with it.
Mutex s_SampleMutex;
dynamic_array<AccelerationSample> s_Samples(kMemDefault);
uint32_t s_SampleFrame = 0;
Vector3f s_LastAcceleration(0.0f, 0.0f, 0.0f);
// A value not above zero means there is no earlier reading to measure from, so the next sample
// gets a delta of 0.
double s_PreviousTimestamp = -1.0;

void HandleAccelerometerData(const AccelerometerData* data, void*)
{
    OnAccelerometerData(data);
}

int AccelerometerFrequency()
{
    const PlayerSettings* const settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->accelerometerFrequency : 0;
}

Vector3f CompensateXY(const Vector3f& v)
{
    const Vector2f xy = CompensateVector(v.x, v.y);
    return Vector3f(xy.x, xy.y, v.z);
}

Quaternionf HamiltonProduct(const Quaternionf& q, const Quaternionf& r)
{
    // Components are in x, y, z, w order. The product is not commutative: the result applies r
    // first and then q, so the arguments can't be swapped.
    return Quaternionf(q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y,
                       q.w * r.y - q.x * r.z + q.y * r.w + q.z * r.x,
                       q.w * r.z + q.x * r.y - q.y * r.x + q.z * r.w,
                       q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z);
}
}

void StartMotionSensors()
{
    if (s_MotionQueue == nullptr)
        s_MotionQueue = TAMSO_NEW(MotionUpdateQueue, kMemDefault)();
    // Remembered because the accelerometer is started only in the call that creates the manager;
    // later calls reach just the gyroscope part.
    const bool created = s_MotionManager == nullptr;
    if (created)
        s_MotionManager = TAMSO_NEW(MotionManager, kMemDefault)();
    // Called for its side effect: on the main thread it caches the current orientation, so that a
    // reading handled on another thread finds it set.
    GetSensorOrientation();

    // Runs on every call, so calling again after StopGyroscope restarts the updates if the flag is
    // still set.
    if (s_GyroscopeEnabledFlag)
    {
        if (s_MotionManager->IsGyroAvailable())
        {
            s_MotionManager->StartGyroUpdates();
            s_MotionManager->SetGyroUpdateInterval(s_GyroUpdateInterval);
        }
        if (s_MotionManager->IsDeviceMotionAvailable())
        {
            s_MotionManager->StartDeviceMotionUpdates();
            s_MotionManager->SetDeviceMotionUpdateInterval(s_GyroUpdateInterval);
        }
    }

    if (!created || !s_MotionManager->IsAccelerometerAvailable())
        return;
    // A frequency of 0, also used when there are no settings, leaves the accelerometer off and
    // keeps the division below valid. At 60 the interval is 1/60 s.
    const int frequency = AccelerometerFrequency();
    if (frequency <= 0)
        return;
    s_MotionManager->StartAccelerometerUpdates(*s_MotionQueue, &HandleAccelerometerData, nullptr);
    s_MotionManager->SetAccelerometerUpdateInterval(1.0f / frequency);
}

void StopMotionSensors()
{
    if (s_MotionManager != nullptr)
    {
        // Updates stop before the manager is deleted, and the manager goes before the queue, which
        // it was given for accelerometer updates.
        s_MotionManager->StopGyroUpdates();
        s_MotionManager->StopDeviceMotionUpdates();
        s_MotionManager->StopAccelerometerUpdates();
        TAMSO_DELETE(s_MotionManager, kMemDefault);
        s_MotionManager = nullptr;
    }
    if (s_MotionQueue != nullptr)
    {
        TAMSO_DELETE(s_MotionQueue, kMemDefault);
        s_MotionQueue = nullptr;
    }
    Mutex::AutoLock lock(s_SampleMutex);
    // The samples stay in the list; only the time base is forgotten, so that the pause doesn't
    // show up as a huge delta.
    s_PreviousTimestamp = -1.0;
}

void StopGyroscope()
{
    if (s_MotionManager == nullptr)
        return;
    // The manager, the accelerometer and the enabled flag are left as they are.
    s_MotionManager->StopGyroUpdates();
    s_MotionManager->StopDeviceMotionUpdates();
}

void SetGyroscopeEnabledFlag(bool enabled)
{
    s_GyroscopeEnabledFlag = enabled;
}

void SetGyroUpdateInterval(float seconds)
{
    const float interval = std::clamp(seconds, kMinGyroInterval, 1.0f);
    if (s_MotionManager == nullptr)
        return;
    s_GyroUpdateInterval = interval;
    s_MotionManager->SetGyroUpdateInterval(interval);
    s_MotionManager->SetDeviceMotionUpdateInterval(interval);
}

float GetGyroUpdateInterval()
{
    return s_GyroUpdateInterval;
}

bool IsGyroEnabled()
{
    return s_MotionManager != nullptr && s_MotionManager->IsGyroAvailable() && s_MotionManager->IsGyroActive();
}

bool IsGyroAvailable()
{
    return s_MotionManager != nullptr && s_MotionManager->IsGyroAvailable();
}

double GetAccelerometerUpdateInterval()
{
    if (s_MotionManager == nullptr || !s_MotionManager->IsAccelerometerActive())
        return 0.0;
    return s_MotionManager->GetAccelerometerUpdateInterval();
}

void PollMotionSensors()
{
    // This device has no gyroscope: every frame stores the defaults.
    const Vector3f zero(0.0f, 0.0f, 0.0f);
    SetGyroRotationRate(CompensateXY(zero));
    SetGyroRotationRateUnbiased(CompensateXY(zero));
    SetGyroUserAcceleration(CompensateXY(zero));
    SetGyroGravity(CompensateXY(zero));
    // The identity attitude is turned too, so the stored value depends on the orientation: in
    // orientation 2 it is (0, 0, 1, 0).
    SetGyroAttitude(CompensateAttitude(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
}

void OnAccelerometerData(const AccelerometerData* data)
{
    const float x = data != nullptr ? static_cast<float>(data->x) : 0.0f;
    const float y = data != nullptr ? static_cast<float>(data->y) : 0.0f;
    const float z = data != nullptr ? static_cast<float>(data->z) : 0.0f;
    const Vector2f xy = CompensateVector(x, y);
    AddAccelerationSample(xy.x, xy.y, z, data != nullptr ? data->timestamp : 0.0);
}

void AddAccelerationSample(float x, float y, float z, double timestamp)
{
    Mutex::AutoLock lock(s_SampleMutex);
    const uint32_t frame = GetTouchFrameCounter();
    // The first sample of a new frame drops those of the frame before. ClearAccelerationSamples
    // locks the same mutex again on this thread, so the mutex has to allow nested locking.
    if (s_SampleFrame != frame)
        ClearAccelerationSamples();
    // Readings at 10.00 and 10.02 s give the second a delta of 0.02. The previous timestamp
    // survives the clearing above, so deltas run on across frames.
    const float deltaTime = s_PreviousTimestamp > 0.0 ? static_cast<float>(timestamp - s_PreviousTimestamp) : 0.0f;
    s_Samples.push_back(AccelerationSample{x, y, z, deltaTime});
    s_LastAcceleration = Vector3f(x, y, z);
    s_PreviousTimestamp = timestamp;
    s_SampleFrame = frame;
}

void ClearAccelerationSamples()
{
    Mutex::AutoLock lock(s_SampleMutex);
    s_Samples.clear();
    s_LastAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

int GetAccelerationSampleCount()
{
    Mutex::AutoLock lock(s_SampleMutex);
    return static_cast<int>(s_Samples.size());
}

bool GetAccelerationSample(int index, AccelerationSample& out)
{
    Mutex::AutoLock lock(s_SampleMutex);
    // The size is cast to int so that the comparison is signed; a negative index is refused before
    // it reaches the array.
    if (index >= 0 && index < static_cast<int>(s_Samples.size()))
    {
        out = s_Samples[index];
        return true;
    }
    out = AccelerationSample{0.0f, 0.0f, 0.0f, 0.0f};
    return false;
}

Vector3f GetLastAcceleration()
{
    Mutex::AutoLock lock(s_SampleMutex);
    return s_LastAcceleration;
}

Vector3f GetGyroRotationRate() { return s_Gyroscope.rotationRate; }
Vector3f GetGyroGravity() { return s_Gyroscope.gravity; }
Vector3f GetGyroRotationRateUnbiased() { return s_Gyroscope.rotationRateUnbiased; }
Vector3f GetGyroUserAcceleration() { return s_Gyroscope.userAcceleration; }
Quaternionf GetGyroAttitude() { return s_Gyroscope.attitude; }
void SetGyroRotationRate(const Vector3f& value) { s_Gyroscope.rotationRate = value; }
void SetGyroGravity(const Vector3f& value) { s_Gyroscope.gravity = value; }
void SetGyroRotationRateUnbiased(const Vector3f& value) { s_Gyroscope.rotationRateUnbiased = value; }
void SetGyroUserAcceleration(const Vector3f& value) { s_Gyroscope.userAcceleration = value; }
void SetGyroAttitude(const Quaternionf& value) { s_Gyroscope.attitude = value; }

bool GetCompensateSensors()
{
    return s_CompensateSensors.load(std::memory_order_relaxed);
}

void SetCompensateSensors(bool compensate)
{
    s_CompensateSensors.store(compensate, std::memory_order_relaxed);
}

int GetSensorOrientation()
{
    if (Thread::CurrentThreadIsMainThread())
        s_SensorOrientation.store(GetContentOrientation(), std::memory_order_relaxed);
    return s_SensorOrientation.load(std::memory_order_relaxed);
}

Vector2f CompensateVector(float x, float y)
{
    if (!GetCompensateSensors())
        return Vector2f(x, y);
    // Orientations 3 and 4 are opposite quarter turns: (0.2, 0.5) becomes (-0.5, 0.2) in 3 and
    // (0.5, -0.2) in 4. CompensateHeading and CompensateAttitude switch on the same numbers, so a
    // change here concerns them too.
    switch (GetSensorOrientation())
    {
    case 2: return Vector2f(-x, -y);
    case 3: return Vector2f(-y, x);
    case 4: return Vector2f(y, -x);
    default: return Vector2f(x, y);
    }
}

Quaternionf CompensateAttitude(const Quaternionf& q)
{
    if (!GetCompensateSensors())
        return q;
    // Each factor is a turn about z, multiplied on the right so that it acts in the attitude's own
    // frame: 180 degrees in 2, 270 in 3 and 90 in 4. The negative w in 4 changes nothing, as a
    // quaternion and its negation are the same rotation.
    switch (GetSensorOrientation())
    {
    case 2: return HamiltonProduct(q, Quaternionf(0.0f, 0.0f, 1.0f, 0.0f));
    case 3: return HamiltonProduct(q, Quaternionf(0.0f, 0.0f, 0.70710677f, -0.70710677f));
    case 4: return HamiltonProduct(q, Quaternionf(0.0f, 0.0f, -0.70710677f, -0.70710677f));
    default: return q;
    }
}
