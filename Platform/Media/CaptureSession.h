#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/Media/CaptureDevice.h"
#include "Runtime/Threads/SerialQueue.h"
#include "Platform/Media/MediaTime.h"

// Hands a session's frames to a delegate, on a dispatch queue or, without one, on the media
// main queue. A frame that arrives while the previous one waits for the delegate is dropped.
class CaptureVideoDataOutput : public std::enable_shared_from_this<CaptureVideoDataOutput>
{
public:
    typedef std::function<void(const SampleBuffer&)> Delegate;

    void SetAlwaysDiscardsLateVideoFrames(bool discard) { m_DiscardLate = discard; }
    void SetMinFrameDuration(const MediaTime& duration) { m_MinFrameDuration = duration; }
    MediaTime MinFrameDuration() const { return m_MinFrameDuration; }
    // A null delegate stops deliveries; frames already handed over are then dropped.
    void SetSampleBufferDelegate(Delegate delegate, std::shared_ptr<SerialQueue> queue);

    // From the session's capture thread.
    void Deliver(const SampleBuffer& sample);

private:
    void RunDelegate(const SampleBuffer& sample);

    std::mutex m_Lock;
    std::shared_ptr<Delegate> m_Delegate;
    std::shared_ptr<SerialQueue> m_Queue;
    std::atomic<int> m_Pending{0};
    bool m_DiscardLate = true;
    MediaTime m_MinFrameDuration = MediaTimeMake(1, 30);
};

// Runs one camera into one output: a capture thread makes a frame of the chosen preset every
// minimum frame duration while the session runs.
class CaptureSession
{
public:
    CaptureSession() = default;
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    void AddInput(CaptureDeviceRef device) { m_Device = std::move(device); }
    void RemoveInput() { m_Device.reset(); }
    void AddOutput(std::shared_ptr<CaptureVideoDataOutput> output) { m_Output = std::move(output); }
    void RemoveOutput() { m_Output.reset(); }

    bool CanSetSessionPreset(CaptureSessionPreset preset) const;
    void SetSessionPreset(CaptureSessionPreset preset) { m_Preset = preset; }
    CaptureSessionPreset SessionPreset() const { return m_Preset; }

    void StartRunning();
    // Returns once the capture thread has ended.
    void StopRunning();
    bool IsRunning() const { return m_Thread.joinable(); }

private:
    void Capture();

    CaptureDeviceRef m_Device;
    std::shared_ptr<CaptureVideoDataOutput> m_Output;
    CaptureSessionPreset m_Preset = kCapturePresetMedium;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    int m_FrameIndex = 0;
    std::thread m_Thread;
};
