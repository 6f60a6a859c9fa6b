#include "Platform/DeviceInput/MotionUpdateQueue.h"

MotionUpdateQueue::MotionUpdateQueue()
{
    m_Thread.SetName("MotionUpdates");
    m_Thread.Run(&MotionUpdateQueue::Run, this);
}

MotionUpdateQueue::~MotionUpdateQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Quit = true;
    }
    m_Added.notify_all();
    m_Thread.WaitForExit();
}

void MotionUpdateQueue::AddOperation(AccelerometerHandler handler, void* userData, const AccelerometerData* data)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Operations.push_back(Operation{handler, userData, data != nullptr ? *data : AccelerometerData(), data != nullptr});
    }
    m_Added.notify_one();
}

void MotionUpdateQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Finished.wait(lock, [this] { return m_Operations.empty() && !m_Busy; });
}

void* MotionUpdateQueue::Run(void* self)
{
    MotionUpdateQueue& queue = *static_cast<MotionUpdateQueue*>(self);
    std::unique_lock<std::mutex> lock(queue.m_Mutex);
    for (;;)
    {
        queue.m_Added.wait(lock, [&queue] { return queue.m_Quit || !queue.m_Operations.empty(); });
        if (queue.m_Operations.empty())
            return nullptr;
        const Operation operation = queue.m_Operations.front();
        queue.m_Operations.pop_front();
        queue.m_Busy = true;
        lock.unlock();
        operation.handler(operation.hasData ? &operation.data : nullptr, operation.userData);
        lock.lock();
        queue.m_Busy = false;
        if (queue.m_Operations.empty())
            queue.m_Finished.notify_all();
    }
}
