#pragma once

// One accelerometer reading: acceleration in g along the device's axes, and the device time.
struct AccelerometerData
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Called with the reading, or null when the reading failed.
typedef void (*AccelerometerHandler)(const AccelerometerData* data, void* userData);

// The queue a motion manager hands its readings to. This device makes its readings on the main
// thread as the device clock advances, and the queue runs each handler call there and then, in
// the order the readings are made: no thread hand-off, and nothing left to wait for.
class MotionUpdateQueue
{
public:
    void AddOperation(AccelerometerHandler handler, void* userData, const AccelerometerData* data);
};
