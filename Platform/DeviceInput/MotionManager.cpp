/*
 * Turns one shared acceleration and clock into evenly timed readings for each started manager.
 * SetAcceleration only stores the value; readings are made when AdvanceTo moves the clock, so a
 * change must be set before the advance that should report it.
 */
#include "Platform/DeviceInput/MotionManager.h"

#include <algorithm>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

namespace
{
Vector3f s_Acceleration(0.0f, 0.0f, -1.0f);
double s_Time = 0.0;
std::vector<MotionManager*, stl_allocator<MotionManager*, kMemDefault>> s_MotionManagers;
}

MotionManager::MotionManager()
{
    s_MotionManagers.push_back(this);
}

MotionManager::~MotionManager()
{
    StopAccelerometerUpdates();
    s_MotionManagers.erase(std::find(s_MotionManagers.begin(), s_MotionManagers.end(), this));
}

void MotionManager::StartAccelerometerUpdates(MotionUpdateQueue& queue, AccelerometerHandler handler, void* userData)
{
    StopAccelerometerUpdates();
    m_Queue = &queue;
    m_Handler = handler;
    m_UserData = userData;
    m_LastReading = s_Time;
}

void MotionManager::StopAccelerometerUpdates()
{
    m_Queue = nullptr;
    m_Handler = nullptr;
    m_UserData = nullptr;
}

void MotionManager::SetAccelerometerUpdateInterval(double seconds)
{
    // The floor keeps the loop in DeliverUpdatesUntil finite; with a zero interval it would never
    // get past the time.
    m_Interval = std::max(seconds, 0.001);
}

void MotionManager::DeliverUpdatesUntil(double time)
{
    if (m_Queue == nullptr)
        return;
    // With the last reading at 1.0, an interval of 0.25 and a time of 1.6, this delivers 1.25 and
    // 1.5; the remaining 0.1 counts towards the next call.
    while (m_LastReading + m_Interval <= time)
    {
        m_LastReading += m_Interval;
        AccelerometerData data;
        data.x = s_Acceleration.x;
        data.y = s_Acceleration.y;
        data.z = s_Acceleration.z;
        data.timestamp = m_LastReading;
        m_Queue->AddOperation(m_Handler, m_UserData, &data);
    }
}

namespace MotionHardware
{
void SetAcceleration(const Vector3f& acceleration)
{
    s_Acceleration = acceleration;
}

Vector3f GetAcceleration()
{
    return s_Acceleration;
}

double GetTime()
{
    return s_Time;
}

void AdvanceTo(double time)
{
    if (time < s_Time)
        return;
    for (MotionManager* manager : s_MotionManagers)
        manager->DeliverUpdatesUntil(time);
    // Moved last, so GetTime inside a handler still gives the old time.
    s_Time = time;
}

void Reset()
{
    s_Acceleration = Vector3f(0.0f, 0.0f, -1.0f);
    s_Time = 0.0;
}
}
