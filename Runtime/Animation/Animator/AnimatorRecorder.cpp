/*
 * Keeps packed snapshots in slots that are reached through three indexes: the oldest frame, the
 * newest and a cursor. Recording writes to the slot after the cursor and makes it the newest; a
 * lookup moves only the cursor, so the next recording continues from the frame found. The recorder
 * owns the snapshots and releases each when its slot is overwritten or the frames are cleared.
 */
#include "Runtime/Animation/Animator/AnimatorRecorder.h"

#include <algorithm>

#include "Runtime/Animation/Animator/AnimatorMemoryPacking.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const char* const kFrameCountWarning = "Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated.";
}

AnimatorRecorder::AnimatorRecorder(MemLabelId label) : m_Frames(label), m_Allocator(label)
{
}

AnimatorRecorder::~AnimatorRecorder()
{
    Clear();
}

void AnimatorRecorder::Allocate(int frameCount)
{
    Clear();
    if (frameCount > 0)
    {
        if (frameCount > kMaxFrameCount)
            WarningString(kFrameCountWarning);
        m_FrameCapacity = std::min(frameCount, kMaxFrameCount);
        m_Frames.resize_initialized(size_t(m_FrameCapacity), Frame());
    }
    else
    {
        m_FrameCapacity = 0;
    }
    // Clear leaves the indexes as they are, so they are reset here; a start of -1 makes the next
    // recorded frame begin the clock at 0.
    m_StartIndex = m_StopIndex = m_CurrentIndex = -1;
}

void AnimatorRecorder::Clear()
{
    for (Frame& frame : m_Frames)
        m_Allocator.Deallocate(frame.snapshot);
    m_Frames.clear_dealloc();
}

void AnimatorRecorder::RecordFrame(float deltaTime, const velmoro::AnimatorInstance& memory)
{
    if (m_FrameCapacity == -1)
    {
        WarningString("Could not record Animator. Frame allocation has failed.");
        return;
    }
    Frame frame;
    // Read before the cursor moves, because the new time builds on the cursor's frame.
    frame.time = m_StartIndex == -1 ? 0.0f : deltaTime + GetCurrentFrameTime();
    frame.snapshot = PackAnimatorMemory(memory, m_Allocator, m_SnapshotSize);

    // A growing recorder that reaches the limit goes on as a full ring of it.
    if (m_FrameCapacity == 0 && m_CurrentIndex + 1 == kMaxFrameCount)
    {
        WarningString(kFrameCountWarning);
        m_FrameCapacity = kMaxFrameCount;
    }
    const int next = Next(m_CurrentIndex);
    m_CurrentIndex = next;
    if (m_StartIndex == -1)
        m_StartIndex = 0;
    else if (next == m_StartIndex)
        m_StartIndex = Next(m_StartIndex);
    m_StopIndex = next;
    if (size_t(next) == m_Frames.size())
    {
        m_Frames.push_back(frame);
        return;
    }
    m_Allocator.Deallocate(m_Frames[size_t(next)].snapshot);
    m_Frames[size_t(next)] = frame;
}

const velmoro::AnimatorInstance* AnimatorRecorder::FindFrame(float time, float& frameTime)
{
    if (m_StartIndex == -1)
        return nullptr;
    int chosen = m_StopIndex;
    // Stops at the first frame later than `time` and takes the one before it. For frames at 0, 0.5
    // and 1, a time of 0.7 gives 0.5; of several frames with equal times the last is taken.
    for (int index = m_StartIndex, previous = -1;; previous = index, index = Next(index))
    {
        if (m_Frames[size_t(index)].time > time)
        {
            chosen = previous != -1 ? previous : m_StartIndex;
            break;
        }
        if (index == m_StopIndex)
            break;
    }
    m_CurrentIndex = chosen;
    frameTime = m_Frames[size_t(chosen)].time;
    return m_Frames[size_t(chosen)].snapshot;
}
