/*
 * Runs a behaviour's audio filter method inside the kit's mixer through a custom DSP unit. Init
 * creates the unit, bypassed, with the filter itself as user data; the kit then calls ReadCallback
 * for blocks of samples, which are lent to the script in a shared float array and copied to the
 * output. Whenever the script cannot take a block or throws, the input passes through unchanged.
 * Cleanup stops the playing source and releases the unit, and GetOrCreateDSP can make it again
 * afterwards.
 */
#include "Runtime/Audio/AudioCustomFilter.h"

#include <cstring>

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ListedAudioComponents.h"
#include "Runtime/Audio/ScriptBufferManager.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScriptCache.h"
#include "Runtime/Utilities/Log.h"

namespace
{
void PassThrough(const float* input, float* output, size_t count)
{
    std::memcpy(output, input, count * sizeof(float));
}
}

AudioCustomFilter::AudioCustomFilter(MonoBehaviour& behaviour) : m_Behaviour(behaviour)
{
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    Cleanup();
}

// Can be called repeatedly: an existing unit is kept, and without an audio manager or kit system
// none is made, so a later call can try again. The domain is taken afresh each time.
void AudioCustomFilter::Init()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (m_DSP == nullptr && manager != nullptr && manager->GetFMODSystem() != nullptr)
    {
        AudioKit::DSPDescription description;
        description.channels = 0;
        description.read = &AudioCustomFilter::ReadCallback;
        // ReadCallback turns this pointer back into the filter, so the filter must stay at its
        // address until the unit is released, which the destructor sees to.
        description.userData = this;
        const AudioKit::Result result = manager->GetFMODSystem()->CreateDSP(&description, &m_DSP);
        if (result != AudioKit::kResultOK)
        {
            ErrorString(AudioKit::ErrorText(result));
            m_DSP = nullptr;
        }
        else
            m_DSP->SetBypass(true);
    }
    m_Domain = GetCurrentScriptingDomain();
}

// May still return null when the kit is not available or refuses the unit.
AudioKit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioCustomFilter::Cleanup()
{
    // Makes a second call harmless, such as the destructor's after an explicit Cleanup.
    if (m_DSP == nullptr)
        return;
    // The source is stopped while the unit still exists; releasing first would leave it playing
    // through a unit that is gone.
    if (m_PlayingSource != nullptr)
    {
        m_PlayingSource->Stop(true);
        m_PlayingSource = nullptr;
    }
    const AudioKit::Result result = m_DSP->Release();
    if (result != AudioKit::kResultOK)
        ErrorString(AudioKit::ErrorText(result));
    // Dropped even when the release failed, so the old unit is never used or released twice.
    m_DSP = nullptr;
}

AudioKit::Result AudioCustomFilter::ReadCallback(AudioKit::DSPState* state, float* input, float* output, unsigned int length,
                                                 int inChannels, int)
{
    void* userData = nullptr;
    state->instance->GetUserData(&userData);
    AudioCustomFilter& filter = *static_cast<AudioCustomFilter*>(userData);
    // Single samples across all input channels: 1024 frames of stereo make 2048 floats. The output
    // is filled with this same count.
    const size_t count = static_cast<size_t>(length) * static_cast<size_t>(inChannels);
    // On the mixer's thread, under the kit's lock: the main thread bypasses the unit (under the
    // same lock) when the behaviour leaves its managers, and releases it before the script
    // instance or its methods go, so what is read here holds still while the block is mixed.
    const MonoBehaviour& behaviour = filter.m_Behaviour;
    // Stays set for the whole script call and is cleared only after the inner block has ended and
    // detached its thread scope.
    filter.m_InCallback = true;
    {
        const ScriptingThreadScope attach(filter.m_Domain);
        AudioManager* manager = GetAudioManagerPtr();
        ScriptFloatBuffer* buffer = manager != nullptr ? &manager->GetScriptBuffers().GetFilter() : nullptr;
        ScriptingArrayPtr array = buffer != nullptr ? buffer->Lend(static_cast<int>(count)) : nullptr;
        ScriptingObjectPtr instance = behaviour.GetInstance();
        ScriptingMethod* method = behaviour.GetMethod(kAudioFilterReadSlot);
        // A block the array cannot hold whole, and a script that is not there, pass through.
        if (array == nullptr || buffer->GetLength() != static_cast<int>(count) || instance == nullptr || method == nullptr)
            PassThrough(input, output, count);
        else
        {
            float* samples = buffer->GetSamples();
            // The script works on a copy, so input is still intact for the pass-through if it
            // throws halfway.
            std::memcpy(samples, input, count * sizeof(float));
            ScriptingInvocation invocation(method);
            invocation.object = instance;
            invocation.logContext = behaviour.GetInstanceID();
            invocation.arguments.AddArray(array);
            invocation.arguments.AddInt(inChannels);
            ScriptingObjectPtr exception = nullptr;
            invocation.Invoke(&exception);
            if (exception != nullptr)
                PassThrough(input, output, count);
            else
                std::memcpy(output, samples, count * sizeof(float));
        }
    }
    filter.m_InCallback = false;
    return AudioKit::kResultOK;
}
