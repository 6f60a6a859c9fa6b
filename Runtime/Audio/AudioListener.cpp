#include "Runtime/Audio/AudioListener.h"

#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/AudioFilterChain.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
void ApplyFiltersOnAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}
}

AudioListener::AudioListener(MemLabelId label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}

AudioListener::~AudioListener()
{
    m_ListenerNode.RemoveFromList();
}

void AudioListener::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidAddComponent, &ApplyFiltersOnAddComponent);
}

template<class TransferFunction>
void AudioListener::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(AudioListener)

void AudioListener::AddToManager()
{
    const Tamso::GameObject* gameObject = GetGameObject();
    if (const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        m_LastPosition = transform->GetPosition();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(*this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(*this);
}

void AudioListener::Update()
{
    m_VelocityUpdateMode = ResolveVelocityUpdateMode(m_VelocityUpdateMode, GetGameObject());
    if (m_VelocityUpdateMode == kVelocityUpdateModeDynamic)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    m_VelocityUpdateMode = ResolveVelocityUpdateMode(m_VelocityUpdateMode, GetGameObject());
    if (m_VelocityUpdateMode == kVelocityUpdateModeFixed)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    const Tamso::GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    AudioManager* manager = GetAudioManagerPtr();
    if (transform == nullptr || manager == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    const TimeManager* time = GetTimeManagerPtr();
    const float inverseDelta = time != nullptr ? time->GetInvDeltaTime() : 0.0F;
    const Vector3f velocity = (position - m_LastPosition) * inverseDelta;
    const Vector3f up = NormalizeSafe(transform->TransformDirection(Vector3f(0.0F, 1.0F, 0.0F)));
    const Vector3f forward = NormalizeSafe(transform->TransformDirection(Vector3f(0.0F, 0.0F, 1.0F)));
    manager->UpdateListener(position, velocity, up, forward);
    m_LastPosition = position;
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    const Tamso::GameObject* gameObject = GetGameObject();
    if (manager == nullptr || gameObject == nullptr || manager->GetChannelGroupFXIgnoreVolume() == nullptr)
        return;
    dynamic_array<FilterUnit> units(kMemTempAlloc);
    CollectFilterUnits(*gameObject, true, units);
    for (const FilterUnit& unit : units)
    {
        manager->CheckResult(unit.dsp->Remove(), "");
        manager->CheckResult(manager->GetChannelGroupFXIgnoreVolume()->AddDSP(unit.dsp), "");
    }
}

void AudioListener::Cleanup()
{
    if (const Tamso::GameObject* gameObject = GetGameObject())
        ReleaseBuiltinFilterUnits(*gameObject);
}

void RegisterAudioListenerClass()
{
    RegisterClassImplementation<AudioListener>(&AudioListener::InitializeClass, nullptr, &AudioListener::CleanupClass);
}
