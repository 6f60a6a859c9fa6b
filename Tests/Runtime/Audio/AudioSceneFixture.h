#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "AudioTestSupport.h"
#include "Runtime/Math/Vector3.h"

class AudioClip;
class Object;
class TimeManager;
namespace Tamso
{
class Component;
class GameObject;
}

// Game objects with audio components over an audio manager whose kit mixes on the test's clock,
// and a time manager whose fixed step is 0.02 s. Objects go in the reverse order they came.
class AudioSceneTest : public testing::Test
{
protected:
    explicit AudioSceneTest(const AudioTest::ManagerSettings& settings = AudioTest::ManagerSettings(),
                            const AudioKit::PlatformAudio& platform = AudioKit::PlatformAudio());
    ~AudioSceneTest() override;

    Tamso::GameObject& MakeGameObject(const char* name, const Vector3f& position = Vector3f::zero);
    // A new component of the class, reset, prepared by the caller, then added (and awoken).
    template<class T, class Prepare>
    T& Add(Tamso::GameObject& gameObject, Prepare prepare)
    {
        T& component = static_cast<T&>(NewComponent(T::kClassID));
        prepare(component);
        Attach(gameObject, component);
        return component;
    }
    template<class T>
    T& Add(Tamso::GameObject& gameObject)
    {
        return Add<T>(gameObject, [](T&) {});
    }
    // A loaded clip of a constant level, decoded on load.
    AudioClip& ToneClip(int frames = 44100, bool threeD = false, float level = 0.5F);
    // Makes the fixed step the active clock, as inside a fixed update.
    void EnterFixedStep();
    // The object goes with the others at the end.
    Object& Track(Object& object);

    AudioTest::AudioManagerFixture m_Audio;
    TimeManager* m_Time = nullptr;

private:
    Tamso::Component& NewComponent(int classID);
    void Attach(Tamso::GameObject& gameObject, Tamso::Component& component);

    std::vector<Object*> m_Objects;
};
