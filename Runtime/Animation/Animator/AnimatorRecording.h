#pragma once

#include "Runtime/Animation/Animator/AnimatorRecorder.h"

class AnimatorWarnings;
struct AnimatorMemory;

// An Animator's recording and playback. Recording captures one frame of the memory per visible
// evaluation stage while the speed is 0 or more; with a negative speed it rewinds through the
// frames instead. Playback shows the frame placed by SetPlaybackTime, advanced by the rest of
// the requested time at the next controller stage. In both cases the transform follows the
// restored root. Each misuse warns and changes nothing.
class AnimatorRecording
{
public:
    enum RecorderMode
    {
        kRecorderNormal = 0,
        kRecorderPlayback = 1,
        kRecorderRecord = 2
    };

    // The speed is the Animator's, a factor of the delta time.
    AnimatorRecording(MemLabelId label, AnimatorMemory& memory, const float& speed, const AnimatorWarnings& warnings)
        : m_Memory(memory), m_Speed(speed), m_Warnings(warnings), m_Recorder(label)
    {
    }

    void StartRecording(int frameCount);
    void StopRecording() { m_RecorderMode = kRecorderNormal; }
    void StartPlayback();
    void StopPlayback() { m_RecorderMode = kRecorderNormal; }
    // Seconds on the recording's clock; -1 outside playback, after a warning.
    float GetPlaybackTime() const;
    void SetPlaybackTime(float time);
    RecorderMode GetRecorderMode() const { return m_RecorderMode; }
    float GetRecorderStartTime() const { return m_Recorder.GetStartTime(); }
    float GetRecorderStopTime() const { return m_Recorder.GetStopTime(); }
    const AnimatorRecorder& GetRecorder() const { return m_Recorder; }
    // Playback or rewinding: the controller stage advances recorded frames, not the parameters.
    bool IsPlayingBack() const
    {
        return m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f);
    }
    // Places the recorded frame for the time as the memory; the next controller stage advances
    // it by the rest of the time.
    void PlaybackAt(float time);

    // Main thread, before the controller stage: the delta time it advances by in the recorder
    // mode (rewinding places its frame first).
    float PrepareDeltaTime(float deltaTime);
    // Main thread, after a visible evaluation stage: one recorded frame while recording forwards.
    void RecordStep(float deltaTime);

private:
    AnimatorMemory& m_Memory;
    const float& m_Speed;
    const AnimatorWarnings& m_Warnings;
    RecorderMode m_RecorderMode = kRecorderNormal;
    float m_PlaybackTime = 0.0f;         // seconds on the recording's clock
    float m_PendingPlaybackDelta = 0.0f; // seconds the next controller stage advances a placed frame
    AnimatorRecorder m_Recorder;
};
