#include "Platform/DeviceInput/MotionUpdateQueue.h"

void MotionUpdateQueue::AddOperation(AccelerometerHandler handler, void* userData, const AccelerometerData* data)
{
    const AccelerometerData reading = data != nullptr ? *data : AccelerometerData();
    const bool hasData = data != nullptr;
    m_Queue.Post([handler, userData, reading, hasData] { handler(hasData ? &reading : nullptr, userData); });
}
