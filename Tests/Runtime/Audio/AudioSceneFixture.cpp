/*
 * Builds the small world an audio test runs in and takes it down again. The constructor starts the
 * audio manager, then puts a time manager in its context slot. Objects made through the helpers
 * pass through Track, and the destructor deletes the tracked ones while both managers still exist.
 */
#include "AudioSceneFixture.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"

AudioSceneTest::AudioSceneTest(const AudioTest::ManagerSettings& settings, const AudioKit::PlatformAudio& platform)
    : m_Audio(settings, false, platform)
{
    m_Time = static_cast<TimeManager*>(Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerPtrInContext(kTimeManagerSlot, m_Time);
    m_Time->SetFixedDeltaTime(0.02F);
}

AudioSceneTest::~AudioSceneTest()
{
    // Reverse order deletes components before the game object they were added to, since
    // MakeGameObject tracks the game object first.
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DeleteObject(*object);
    m_Objects.clear();
    // The slot is cleared before the delete so that the context never points at a dead time
    // manager. m_Audio is a member and goes after this body has run.
    SetManagerPtrInContext(kTimeManagerSlot, nullptr);
    DeleteObject(m_Time);
}

Object& AudioSceneTest::Track(Object& object)
{
    m_Objects.push_back(&object);
    return object;
}

Tamso::Component& AudioSceneTest::NewComponent(int classID)
{
    Tamso::Component& component =
        static_cast<Tamso::Component&>(Track(*Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault)));
    component.Reset();
    return component;
}

void AudioSceneTest::Attach(Tamso::GameObject& gameObject, Tamso::Component& component)
{
    gameObject.AddComponentInternal(&component);
}

Tamso::GameObject& AudioSceneTest::MakeGameObject(const char* name, const Vector3f& position)
{
    Tamso::GameObject& gameObject =
        static_cast<Tamso::GameObject&>(Track(*Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject)));
    gameObject.SetName(name);
    // The transform has to be attached before GetTransform is used below. The game object is
    // already active when a caller adds audio components to it.
    Add<Transform>(gameObject);
    gameObject.Activate();
    gameObject.GetTransform()->SetPosition(position);
    return gameObject;
}

AudioClip& AudioSceneTest::ToneClip(int frames, bool threeD, float level)
{
    AudioClip& clip = static_cast<AudioClip&>(Track(*Object::Produce(ClassID(AudioClip), 0, kMemBaseObject, kCreateObjectDefault)));
    clip.SetName("tone");
    // One channel at 44100 Hz, so the default 44100 frames last one second and 441 frames last
    // 0.01 s.
    AudioTest::LoadWav(clip, AudioTest::Wav16(std::vector<float>(static_cast<size_t>(frames), level), 1, 44100), threeD);
    return clip;
}

void AudioSceneTest::EnterFixedStep()
{
    m_Time->StepFixedTime();
}
