/*
 * Moves camera frames from a capture thread to a delegate. The session's thread makes a frame,
 * passes it to the output's Deliver and sleeps for the frame interval; Deliver posts a task that
 * calls the delegate on its queue. The output's lock guards the delegate and queue, while the
 * session's lock and condition variable let StopRunning cut the sleep short.
 */
#include "Platform/Media/CaptureSession.h"

#include <chrono>

#include "Platform/Media/MainQueue.h"

void CaptureVideoDataOutput::SetSampleBufferDelegate(Delegate delegate, std::shared_ptr<SerialQueue> queue)
{
    std::shared_ptr<SerialQueue> previous;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Delegate = delegate ? std::make_shared<Delegate>(std::move(delegate)) : nullptr;
        previous = std::move(m_Queue);
        m_Queue = std::move(queue);
    }
    // The last reference to a queue joins its thread, whose tasks take the lock: let it go
    // outside the lock.
    previous.reset();
}

void CaptureVideoDataOutput::Deliver(const SampleBuffer& sample)
{
    std::shared_ptr<SerialQueue> queue;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Delegate == nullptr)
            return;
        queue = m_Queue;
    }
    // The count covers a frame from its posting until its delegate returns, so a slow delegate
    // loses frames instead of building a backlog.
    if (m_DiscardLate && m_Pending.load() > 0)
        return;
    ++m_Pending;
    // The task holds a reference, so the output outlives its queued frames. The output must
    // therefore be owned by a shared_ptr.
    std::shared_ptr<CaptureVideoDataOutput> self = shared_from_this();
    auto task = [self, sample]() { self->RunDelegate(sample); };
    if (queue != nullptr)
        queue->Post(task);
    else
        MediaMainQueue::Get().Post(task);
}

void CaptureVideoDataOutput::RunDelegate(const SampleBuffer& sample)
{
    std::shared_ptr<Delegate> delegate;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // The delegate runs from this copy, outside the lock, so it can be replaced during a call
        // without being destroyed under it.
        delegate = m_Delegate;
    }
    if (delegate != nullptr)
        (*delegate)(sample);
    // Counted down even without a delegate; otherwise later frames would be discarded as late.
    --m_Pending;
}

CaptureSession::~CaptureSession()
{
    // Destroying a joinable std::thread would end the program.
    StopRunning();
}

bool CaptureSession::CanSetSessionPreset(CaptureSessionPreset preset) const
{
    return m_Device != nullptr && m_Device->SupportsPreset(preset);
}

void CaptureSession::StartRunning()
{
    if (IsRunning() || m_Device == nullptr || m_Output == nullptr)
        return;
    m_Stopping = false;
    m_Thread = std::thread([this]() { Capture(); });
}

void CaptureSession::StopRunning()
{
    if (!IsRunning())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Set under the lock, so the capture thread cannot miss the wake-up between testing the
        // flag and going to sleep.
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void CaptureSession::Capture()
{
    // Read once per run: a new minimum duration takes effect at the next StartRunning.
    const MediaTime frameDuration = m_Output->MinFrameDuration();
    const double seconds = frameDuration.IsValid() && frameDuration.value > 0 ? MediaTimeGetSeconds(frameDuration) : 1.0 / 30.0;
    const auto interval = std::chrono::duration<double>(seconds);
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Stopping)
    {
        // Making and delivering a frame happens unlocked, so StopRunning can set the flag
        // meanwhile.
        lock.unlock();
        SampleBuffer sample;
        sample.image = m_Device->MakeFrame(m_FrameIndex, m_Preset);
        sample.presentationTime = MediaTimeMake(static_cast<int64_t>(m_FrameIndex) * frameDuration.value, frameDuration.timescale);
        // Advances even when no frame could be made, and is not reset between runs, so times go on
        // after a restart. At 1/30 s, frame 45 is stamped 45/30 = 1.5 s.
        ++m_FrameIndex;
        if (sample.image != nullptr)
            m_Output->Deliver(sample);
        lock.lock();
        m_Wake.wait_for(lock, interval, [this]() { return m_Stopping; });
    }
}
