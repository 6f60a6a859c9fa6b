#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"

class ListedAudioSource;
class MonoBehaviour;

// The script filter of a script component with "OnAudioFilterRead": a kit DSP unit whose read
// callback, on the kit's mixer thread, hands each block to the script as the shared filter array
// and mixes back what the script leaves in it. The behaviour owns its filter.
class AudioCustomFilter
{
public:
    // Creates the unit at once, bypassed.
    explicit AudioCustomFilter(MonoBehaviour& behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the unit when there is none (a failure is logged with the kit's text), and
    // remembers the scripting domain of the calling thread.
    void Init();
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_DSP; }
    // Stops the source that plays through the unit, then releases the unit.
    void Cleanup();

    MonoBehaviour& GetBehaviour() const { return m_Behaviour; }
    // The source that plays this filter's unit as its main playback, set and cleared by it.
    void SetPlayingSource(ListedAudioSource* source) { m_PlayingSource = source; }
    ListedAudioSource* GetPlayingSource() const { return m_PlayingSource; }
    bool IsInCallback() const { return m_InCallback; }

    static AudioKit::Result ReadCallback(AudioKit::DSPState* state, float* input, float* output, unsigned int length, int inChannels,
                                         int outChannels);

private:
    ScriptingDomainPtr m_Domain = nullptr;
    AudioKit::DSP* m_DSP = nullptr;
    MonoBehaviour& m_Behaviour;
    bool m_InCallback = false;
    ListedAudioSource* m_PlayingSource = nullptr;
};
