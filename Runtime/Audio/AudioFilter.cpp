#include "Runtime/Audio/AudioFilter.h"

#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioChorusFilter.h"
#include "Runtime/Audio/AudioDistortionFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/BaseClasses/EngineClassList.h"

AudioFilter::AudioFilter(MemLabelId label, ObjectCreationMode mode, AudioKit::DSPType unitType)
    : Behaviour(label, mode), m_UnitType(unitType)
{
}

AudioFilter::~AudioFilter()
{
    ReleaseDSP();
}

AudioKit::DSP* AudioFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
    {
        CreateDSP();
        Update();
    }
    return m_DSP;
}

void AudioFilter::CreateDSP()
{
    if (m_DSP != nullptr)
        return;
    const AudioManager* manager = GetAudioManagerPtr();
    AudioKit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    if (system->CreateDSPByType(m_UnitType, &m_DSP) != AudioKit::kResultOK)
    {
        m_DSP = nullptr;
        return;
    }
    m_DSP->SetBypass(!GetEnabled());
}

void AudioFilter::ReleaseDSP()
{
    if (m_DSP == nullptr)
        return;
    m_DSP->Release();
    m_DSP = nullptr;
}

void AudioFilter::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    Update();
}

void AudioFilter::AddToManager()
{
    CreateDSP();
    Update();
    if (m_DSP != nullptr)
        m_DSP->SetBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    if (m_DSP != nullptr)
        m_DSP->SetBypass(true);
}

void AudioFilter::SetParameter(int index, float value) const
{
    if (m_DSP != nullptr)
        m_DSP->SetParameter(index, value);
}

void RegisterAudioFilterClasses()
{
    RegisterClassImplementation<AudioFilter>();
    RegisterClassImplementation<AudioLowPassFilter>();
    RegisterClassImplementation<AudioHighPassFilter>();
    RegisterClassImplementation<AudioEchoFilter>();
    RegisterClassImplementation<AudioDistortionFilter>();
    RegisterClassImplementation<AudioChorusFilter>();
    RegisterClassImplementation<AudioReverbFilter>();
}
