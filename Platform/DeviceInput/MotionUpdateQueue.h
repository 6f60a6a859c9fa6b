#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Thread.h"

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
    MotionUpdateQueue();
    ~MotionUpdateQueue();
    MotionUpdateQueue(const MotionUpdateQueue&) = delete;
    MotionUpdateQueue& operator=(const MotionUpdateQueue&) = delete;

    void AddOperation(AccelerometerHandler handler, void* userData, const AccelerometerData* data);
    // Blocks until every operation added so far has run.
    void WaitUntilAllOperationsAreFinished();

private:
    struct Operation
    {
        AccelerometerHandler handler;
        void* userData;
        AccelerometerData data;
        bool hasData;
    };

    static void* Run(void* self);

    std::mutex m_Mutex;
    std::condition_variable m_Added;
    std::condition_variable m_Finished;
    std::deque<Operation, stl_allocator<Operation, kMemDefault>> m_Operations;
    bool m_Busy = false;
    bool m_Quit = false;
    Thread m_Thread;
};
