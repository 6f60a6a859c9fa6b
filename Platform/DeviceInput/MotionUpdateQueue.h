#pragma once

#include "Runtime/Threads/SerialQueue.h"

// One accelerometer reading: acceleration in g along the device's axes, and the device time.
struct AccelerometerData
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Called on the queue's thread with the reading, or null when the reading failed.
typedef void (*AccelerometerHandler)(const AccelerometerData* data, void* userData);

// A private serial queue: its own thread runs the handler calls in the order they were added.
class MotionUpdateQueue
{
public:
    MotionUpdateQueue() : m_Queue("MotionUpdates") {}

    void AddOperation(AccelerometerHandler handler, void* userData, const AccelerometerData* data);
    // Blocks until every operation added so far has run.
    void WaitUntilAllOperationsAreFinished() { m_Queue.WaitUntilIdle(); }

private:
    SerialQueue m_Queue;
};
