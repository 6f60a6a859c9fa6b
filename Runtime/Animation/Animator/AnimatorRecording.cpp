// The Animator's recorder modes: recording its memory frame by frame, playing frames back and
// rewinding through them.
#include "Runtime/Animation/Animator/AnimatorRecording.h"

#include "Runtime/Animation/Animator/AnimatorMemory.h"
#include "Runtime/Animation/Animator/AnimatorMemoryPacking.h"
#include "Runtime/Animation/Animator/AnimatorWarnings.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"

void AnimatorRecording::StartRecording(int frameCount)
{
    m_Memory.Pack();
    if (m_RecorderMode == kRecorderPlayback)
        return m_Warnings.Log("Can't call StartRecording while in playback mode. You must call StopPlayback.");
    // Releases the earlier recording, so it must come after the mode check: a call refused during
    // playback keeps the frames being played.
    m_Recorder.Allocate(frameCount);
    m_RecorderMode = kRecorderRecord;
}

void AnimatorRecording::StartPlayback()
{
    if (m_RecorderMode == kRecorderRecord)
        return m_Warnings.Log("Can't call StartPlayback while in record mode. You must call StopRecording.");
    m_RecorderMode = kRecorderPlayback;
}

float AnimatorRecording::GetPlaybackTime() const
{
    if (m_RecorderMode == kRecorderPlayback)
        return m_PlaybackTime;
    m_Warnings.Log("Can't call GetPlaybackTime while not in playback mode. You must call StartPlayback before.");
    return -1.0f;
}

void AnimatorRecording::SetPlaybackTime(float time)
{
    if (m_RecorderMode == kRecorderPlayback)
        return PlaybackAt(time);
    m_Warnings.Log("Can't call SetPlaybackTime while not in playback mode. You must call StartPlayback before.");
}

void AnimatorRecording::PlaybackAt(float time)
{
    float frameTime = 0.0f;
    // The lookup also moves the recorder's cursor, which is where the next rewinding step measures
    // from.
    const velmoro::AnimatorInstance* const frame = m_Recorder.FindFrame(time, frameTime);
    // A frame recorded under other bindings does not fit this memory: it is no data for it.
    if (frame == nullptr || m_Memory.instance == nullptr ||
        GetAnimatorMemoryLayout(*frame) != GetAnimatorMemoryLayout(*m_Memory.instance))
    {
        m_Warnings.Log("Can't playback from recorder, no recorded data found");
        m_PendingPlaybackDelta = m_PlaybackTime = 0.0f;
        return;
    }
    if (time < frameTime)
    {
        m_Warnings.Log(m_RecorderMode == kRecorderRecord && m_Speed < 0.0f
                           ? "Cannot rewind Animator Recorder anymore. No more recorded data"
                           : "Animator Recorder does not have recorded data at given time");
    }
    if (time > m_Recorder.GetStopTime())
        m_Warnings.Log("Animator Recorder does not have recorded data at given time, Animator will update based on "
                       "current AnimatorParameters");
    m_Memory.Pack();
    m_PlaybackTime = time;
    const size_t size = GetPackedAnimatorMemorySize(*frame);
    // The present block is overwritten when the frame fits in it; otherwise a new one is allocated
    // with the 16-byte alignment that packing requires.
    void* place = m_Memory.instance != nullptr && size <= m_Memory.contiguousSize ? m_Memory.instance : nullptr;
    if (place == nullptr)
        place = m_Memory.allocator.Allocate(size, 16);
    if (place == nullptr)
    {
        // Without an instance, later calls find no usable data and RecordStep captures nothing.
        m_Memory.SetInstance(nullptr);
        m_Warnings.Log("Can't playback from recorder, cannot allocate memory for recorded data.");
        m_PendingPlaybackDelta = m_PlaybackTime = 0.0f;
        return;
    }
    // The frame is copied, not handed over, so evaluation changes only the copy and the recorder
    // can place the same frame again.
    m_Memory.SetInstance(PackAnimatorMemoryInto(*frame, place));
    m_Memory.contiguousSize = size;
    // Frames lie at discrete times, so the rest is left to the controller stage: for time 0.7 and
    // a frame at 0.5, it advances by 0.2.
    m_PendingPlaybackDelta = time - frameTime;
}

float AnimatorRecording::PrepareDeltaTime(float deltaTime)
{
    // With the cursor at 0.3, a speed of -1 and a delta of 0.15, the wanted time is 0.15; a frame
    // at 0.1 is placed and about 0.05 is returned. The frame must be placed first, since that sets
    // the pending delta read below.
    if (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f)
        PlaybackAt(m_Recorder.GetCurrentFrameTime() + m_Speed * deltaTime);
    if (!IsPlayingBack())
        return deltaTime * m_Speed;
    // Handed out once and then zeroed, so a placed frame is advanced a single time and later
    // playback steps get 0 until another frame is placed.
    const float pending = m_PendingPlaybackDelta;
    m_PendingPlaybackDelta = 0.0f;
    return pending;
}

void AnimatorRecording::RecordStep(float deltaTime)
{
    // The step is scaled by the speed just as in PrepareDeltaTime, so the recording's clock
    // follows the animation: a delta of 0.02 at speed 2 adds 0.04. At speed 0 frames are still
    // captured, all with the same time.
    if (m_RecorderMode == kRecorderRecord && m_Speed >= 0.0f && m_Memory.instance != nullptr)
        m_Recorder.RecordFrame(deltaTime * m_Speed, *m_Memory.instance);
}
