/*
 * Checks that configured capture devices are listed and that a running session hands their frames
 * to a delegate. Frames reach the delegate either on a named serial queue's own thread or, without
 * a queue, when the main queue is drained. Tests therefore wait for real deliveries before they
 * stop the session and look at what was collected.
 */
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>

#include "MovieFixtures.h"
#include "Platform/Media/CaptureSession.h"
#include "Platform/Media/MainQueue.h"

namespace
{
// Frames a delegate saw, waited for without a deadline.
struct FrameLog
{
    // Guards both lists, which the queue's thread fills while the test's thread waits or reads.
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<SampleBuffer> frames;
    std::vector<std::string> threads;

    void Add(const SampleBuffer& sample)
    {
        // Linux limits thread names to 16 bytes with the terminating zero.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        std::lock_guard<std::mutex> guard(lock);
        frames.push_back(sample);
        threads.push_back(name);
        arrived.notify_all();
    }
    void WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(lock);
        // The predicate is tested before sleeping, so frames that came before the call count and
        // spurious wakeups do no harm.
        arrived.wait(guard, [&]() { return frames.size() >= count; });
    }
};

CaptureDeviceConfig Camera(const std::string& name, CaptureSource source, const std::string& path = "")
{
    CaptureDeviceConfig config;
    config.name = name;
    config.source = source;
    config.filePath = path;
    return config;
}
}

TEST(CaptureTests, DevicesComeFromTheConfiguration)
{
    CaptureDeviceConfig front = Camera("Front", kCaptureSourcePattern);
    front.position = kCaptureDevicePositionFront;
    front.presets = {kCapturePresetLow};
    SetCaptureDeviceConfiguration({Camera("Back", kCaptureSourcePattern), front});
    const std::vector<CaptureDeviceRef> devices = GetVideoCaptureDevices();
    ASSERT_EQ(2u, devices.size());
    EXPECT_EQ("Back", devices[0]->LocalizedName());
    EXPECT_EQ(kCaptureDevicePositionFront, devices[1]->Position());
    EXPECT_TRUE(devices[1]->SupportsPreset(kCapturePresetLow));
    EXPECT_FALSE(devices[1]->SupportsPreset(kCapturePreset640x480));
    // The configuration is global, so emptying it also keeps these devices out of later tests.
    SetCaptureDeviceConfiguration({});
    EXPECT_TRUE(GetVideoCaptureDevices().empty());
}

TEST(CaptureTests, PatternFramesArriveOnTheNamedQueueAtThePresetSize)
{
    CaptureSession session;
    session.AddInput(std::make_shared<CaptureDevice>(Camera("Camera", kCaptureSourcePattern)));
    std::shared_ptr<CaptureVideoDataOutput> output = std::make_shared<CaptureVideoDataOutput>();
    // At least 1/200 s, or 5 ms, between frames, which keeps the wait for three of them short.
    output->SetMinFrameDuration(MediaTimeMake(1, 200));
    FrameLog log;
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("cameraQueue");
    output->SetSampleBufferDelegate([&](const SampleBuffer& sample) { log.Add(sample); }, queue);
    session.AddOutput(output);
    ASSERT_TRUE(session.CanSetSessionPreset(kCapturePresetLow));
    session.SetSessionPreset(kCapturePresetLow);
    session.StartRunning();
    log.WaitFor(3);
    session.StopRunning();
    queue.reset();
    // The delegate holds a reference to the log, which is declared after the output and so
    // destroyed before it; the delegate has to go first.
    output->SetSampleBufferDelegate(nullptr, nullptr);

    std::lock_guard<std::mutex> guard(log.lock);
    EXPECT_EQ("cameraQueue", log.threads[0]);
    const PixelBufferRef& image = log.frames[0].image;
    ASSERT_EQ(192, image->Width());
    EXPECT_EQ(144, image->Height());
    // Four bars share 192 pixels, 48 each. Sampling 10 pixels into each one, at x = 10, 58, 106
    // and 154, stays clear of the edges; a pixel takes 4 bytes.
    for (int bar = 0; bar < 4; ++bar)
        EXPECT_EQ(0, memcmp(kCapturePatternBars[bar], image->Row(70) + (bar * 48 + 10) * 4, 4)) << bar;
    EXPECT_TRUE(log.frames[0].presentationTime < log.frames[1].presentationTime);
}

TEST(CaptureTests, WithoutAQueueFramesWaitForTheMainQueueAndLateOnesAreDropped)
{
    const std::string path = WriteFixtureMovie("camera.y4m", 8, 6, 2, 10, 1, kY4MChroma420);
    CaptureSession session;
    session.AddInput(std::make_shared<CaptureDevice>(Camera("File", kCaptureSourceFile, path)));
    std::shared_ptr<CaptureVideoDataOutput> output = std::make_shared<CaptureVideoDataOutput>();
    output->SetMinFrameDuration(MediaTimeMake(1, 500));
    std::vector<SampleBuffer> frames;
    output->SetSampleBufferDelegate([&](const SampleBuffer& sample) { frames.push_back(sample); }, nullptr);
    session.AddOutput(output);
    session.StartRunning();
    // Waits until the capture side has queued a frame; nothing runs it yet, because this thread
    // has not drained the queue.
    while (!MediaMainQueue::Get().HasPendingTasks())
        std::this_thread::yield();
    session.StopRunning();
    EXPECT_TRUE(frames.empty());
    // The queued delivery survives StopRunning and runs here, on the draining thread.
    MediaMainQueue::Get().Drain();
    // One frame at most waits for the main queue. Its colour below matches frame 0, so the waiting
    // frame is kept and later ones are dropped, not the other way round.
    ASSERT_EQ(1u, frames.size());
    EXPECT_EQ(8, frames[0].image->Width());
    const FixtureColor first = FixtureFrameColor(0);
    // Red is byte 2 of a pixel, as in BGRA order; the tolerance of 2 absorbs rounding in the
    // conversion from the movie's YUV.
    EXPECT_NEAR(first.r, frames[0].image->Row(0)[2], 2);
    output->SetSampleBufferDelegate(nullptr, nullptr);
}
