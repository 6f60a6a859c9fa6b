#pragma once

#include "Platform/DeviceInput/MotionUpdateQueue.h"
#include "Runtime/Math/Vector3.h"

// The device's motion hardware: an accelerometer read at each manager's update interval. This
// device has no gyroscope, so gyroscope and device-motion updates never deliver data.
class MotionManager
{
public:
    MotionManager();
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool IsAccelerometerAvailable() const { return true; }
    bool IsAccelerometerActive() const { return m_Queue != nullptr; }
    // Readings come at every update interval from now on, through the queue.
    void StartAccelerometerUpdates(MotionUpdateQueue& queue, AccelerometerHandler handler, void* userData);
    void StopAccelerometerUpdates();
    void SetAccelerometerUpdateInterval(double seconds);
    double GetAccelerometerUpdateInterval() const { return m_Interval; }

    bool IsGyroAvailable() const { return false; }
    bool IsGyroActive() const { return false; }
    bool IsDeviceMotionAvailable() const { return false; }
    void StartGyroUpdates() {}
    void StopGyroUpdates() {}
    void StartDeviceMotionUpdates() {}
    void StopDeviceMotionUpdates() {}
    void SetGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
    void SetDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionInterval = seconds; }
    double GetGyroUpdateInterval() const { return m_GyroInterval; }
    double GetDeviceMotionUpdateInterval() const { return m_DeviceMotionInterval; }

    // Hands the queue the readings due up to the device time.
    void DeliverUpdatesUntil(double time);

private:
    MotionUpdateQueue* m_Queue = nullptr;
    AccelerometerHandler m_Handler = nullptr;
    void* m_UserData = nullptr;
    double m_Interval = 0.01;
    double m_LastReading = 0.0;
    double m_GyroInterval = 0.01;
    double m_DeviceMotionInterval = 0.01;
};

// What every manager reads: the device's acceleration and its clock. Main thread only.
namespace MotionHardware
{
// In g along the device's axes; lying face up it is (0, 0, -1).
void SetAcceleration(const Vector3f& acceleration);
Vector3f GetAcceleration();
// Seconds since the device started; readings carry it as their timestamp.
double GetTime();
// Every manager delivers its readings due up to the time, then the clock moves there.
void AdvanceTo(double time);
// Face up, clock at 0.
void Reset();
}
