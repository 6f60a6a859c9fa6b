#pragma once

#include <cstddef>

#include "Runtime/Animation/Eval/Memory/VelmoroAllocator.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace velmoro
{
struct AnimatorInstance;
}

// What an Animator records to play back or rewind: a ring of frames, each a packed snapshot of
// the Animator's memory with its time on the recording's own clock (0 at the first frame, each
// next one the time of the frame before it plus its step).
//
// A ring holds at most kMaxFrameCount frames. One allocated for no count (0 or less) grows as it
// records, but only up to that same count: from there on it records as a full ring, after one
// warning. Capturing after a lookup moved the cursor back replaces the frames after the cursor;
// the newest frame is always the one captured last.
class AnimatorRecorder
{
public:
    static constexpr int kMaxFrameCount = 10000;

    // Never allocated: no frames, capacity and all indexes -1.
    explicit AnimatorRecorder(MemLabelId label);
    ~AnimatorRecorder();
    AnimatorRecorder(const AnimatorRecorder&) = delete;
    AnimatorRecorder& operator=(const AnimatorRecorder&) = delete;

    // Starts a new recording of min(frameCount, kMaxFrameCount) frames (warning above the
    // limit), or of a growing number for a count of 0 or less; earlier frames are released.
    void Allocate(int frameCount);
    // Releases every snapshot and empties the frames; capacity and indexes stay.
    void Clear();
    // Captures one frame after the cursor, deltaTime (seconds) after the cursor frame. Before
    // any Allocate it only warns. A snapshot that cannot be had leaves the frame without one.
    void RecordFrame(float deltaTime, const velmoro::AnimatorInstance& memory);
    // The snapshot of the last frame whose time is at most `time`, clamped to the recorded
    // range (the oldest frame for an earlier time, the newest for a later one); moves the cursor
    // to it and gives its time. Null when nothing was recorded, or when the frame has no snapshot.
    const velmoro::AnimatorInstance* FindFrame(float time, float& frameTime);

    // Seconds; -1 while nothing was recorded.
    float GetCurrentFrameTime() const { return TimeAt(m_CurrentIndex); }
    float GetStartTime() const { return TimeAt(m_StartIndex); }
    float GetStopTime() const { return TimeAt(m_StopIndex); }

    int GetFrameCapacity() const { return m_FrameCapacity; }
    size_t GetFrameCount() const { return m_Frames.size(); }
    // Bytes of the last snapshot taken (all have the same size for one bound controller).
    size_t GetSnapshotSize() const { return m_SnapshotSize; }

private:
    struct Frame
    {
        velmoro::AnimatorInstance* snapshot = nullptr;
        float time = 0.0f;
    };

    float TimeAt(int index) const { return index >= 0 ? m_Frames[size_t(index)].time : -1.0f; }
    // The slot after `index` in ring order.
    int Next(int index) const { return m_FrameCapacity > 0 ? (index + 1) % m_FrameCapacity : index + 1; }

    dynamic_array<Frame> m_Frames;
    int m_FrameCapacity = -1; // 0: no limit yet; -1: never allocated
    int m_StartIndex = -1;
    int m_StopIndex = -1;
    int m_CurrentIndex = -1;
    size_t m_SnapshotSize = 0;
    velmoro::memory::VelmoroAllocator m_Allocator;
};
