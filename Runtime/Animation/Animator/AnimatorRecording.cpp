// The Animator's recorder modes: recording its memory frame by frame, playing frames back and
// rewinding through them.
#include "Runtime/Animation/Animator/Animator.h"

#include "Runtime/Animation/Animator/AnimatorMemoryPacking.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"
#include "Runtime/Utilities/Log.h"

void Animator::LogWarning(const char* message) const
{
    if (m_LogWarnings)
        WarningStringObject(message, this);
}

void Animator::StartRecording(int frameCount)
{
    PackMemory();
    if (m_RecorderMode == kRecorderPlayback)
        return LogWarning("Can't call StartRecording while in playback mode. You must call StopPlayback.");
    m_Recorder.Allocate(frameCount);
    m_RecorderMode = kRecorderRecord;
}

void Animator::StartPlayback()
{
    if (m_RecorderMode == kRecorderRecord)
        return LogWarning("Can't call StartPlayback while in record mode. You must call StopRecording.");
    m_RecorderMode = kRecorderPlayback;
}

float Animator::GetPlaybackTime() const
{
    if (m_RecorderMode == kRecorderPlayback)
        return m_PlaybackTime;
    LogWarning("Can't call GetPlaybackTime while not in playback mode. You must call StartPlayback before.");
    return -1.0f;
}

void Animator::SetPlaybackTime(float time)
{
    if (m_RecorderMode == kRecorderPlayback)
        return PlaybackAt(time);
    LogWarning("Can't call SetPlaybackTime while not in playback mode. You must call StartPlayback before.");
}

void Animator::SetMemory(velmoro::AnimatorInstance* memory)
{
    m_Instance = memory;
    m_ControllerInstance = memory != nullptr ? memory->controllerInstance.Get() : nullptr;
}

// The tree's records stay in the chained allocator until the bindings go; from now on the stages
// work on the block.
void Animator::PackMemory()
{
    if (m_ContiguousSize != 0 || m_Instance == nullptr)
        return;
    SetMemory(PackAnimatorMemory(*m_Instance, m_Allocator, m_ContiguousSize));
}

void Animator::PlaybackAt(float time)
{
    float frameTime = 0.0f;
    const velmoro::AnimatorInstance* const frame = m_Recorder.FindFrame(time, frameTime);
    // A frame recorded under other bindings does not fit this memory: it is no data for it.
    if (frame == nullptr || m_Instance == nullptr || GetAnimatorMemoryLayout(*frame) != GetAnimatorMemoryLayout(*m_Instance))
    {
        LogWarning("Can't playback from recorder, no recorded data found");
        m_PendingPlaybackDelta = m_PlaybackTime = 0.0f;
        return;
    }
    if (time < frameTime)
    {
        LogWarning(m_RecorderMode == kRecorderRecord && m_Speed < 0.0f ? "Cannot rewind Animator Recorder anymore. No more recorded data"
                                                                        : "Animator Recorder does not have recorded data at given time");
    }
    if (time > m_Recorder.GetStopTime())
        LogWarning("Animator Recorder does not have recorded data at given time, Animator will update based on current AnimatorParameters");
    PackMemory();
    m_PlaybackTime = time;
    const size_t size = GetPackedAnimatorMemorySize(*frame);
    void* place = m_Instance != nullptr && size <= m_ContiguousSize ? m_Instance : nullptr;
    if (place == nullptr)
        place = m_Allocator.Allocate(size, 16);
    if (place == nullptr)
    {
        SetMemory(nullptr);
        LogWarning("Can't playback from recorder, cannot allocate memory for recorded data.");
        m_PendingPlaybackDelta = m_PlaybackTime = 0.0f;
        return;
    }
    SetMemory(PackAnimatorMemoryInto(*frame, place));
    m_ContiguousSize = size;
    m_PendingPlaybackDelta = time - frameTime;
}

float Animator::PrepareDeltaTime(float deltaTime)
{
    if (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f)
        PlaybackAt(m_Recorder.GetCurrentFrameTime() + m_Speed * deltaTime);
    if (!IsPlayingBack())
        return deltaTime * m_Speed;
    const float pending = m_PendingPlaybackDelta;
    m_PendingPlaybackDelta = 0.0f;
    return pending;
}

void Animator::RecordStep(float deltaTime)
{
    if (m_RecorderMode == kRecorderRecord && m_Speed >= 0.0f && m_Instance != nullptr)
        m_Recorder.RecordFrame(deltaTime * m_Speed, *m_Instance);
}
