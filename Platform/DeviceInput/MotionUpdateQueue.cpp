/*
 * Calls the handler before returning, so the reading may be a local.
 */
#include "Platform/DeviceInput/MotionUpdateQueue.h"

void MotionUpdateQueue::AddOperation(AccelerometerHandler handler, void* userData, const AccelerometerData* data)
{
    handler(data, userData);
}
