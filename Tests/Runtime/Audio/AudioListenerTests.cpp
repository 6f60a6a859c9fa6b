/*
 * Checks what a listener sends to the kit and which listener the manager uses. Tests move, enable
 * or disable listeners, run an update directly or through a mix, and read the kit's listener
 * attributes or a channel's pan level. Velocity is worked out from the position of the previous
 * update, so the order of moves and updates matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioSceneFixture.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioEnums.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"

namespace
{
class AudioListenerTest : public AudioSceneTest
{
protected:
    AudioListener& MakeListener(const char* name, const Vector3f& position = Vector3f::zero)
    {
        return Add<AudioListener>(MakeGameObject(name, position));
    }
    void KitListener(AudioKit::Vector& position, AudioKit::Vector& velocity, AudioKit::Vector& forward, AudioKit::Vector& up)
    {
        m_Audio.Manager().GetFMODSystem()->Get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    }
    // Brace initialisation zeroes the vectors, so an attribute the kit does not write reads as
    // zero.
    AudioKit::Vector KitPosition()
    {
        AudioKit::Vector position{}, velocity{}, forward{}, up{};
        KitListener(position, velocity, forward, up);
        return position;
    }
};
}

TEST_F(AudioListenerTest, AFixedStepListenerSendsItsVelocityAndOrientation)
{
    AudioListener& listener = MakeListener("Ears");
    listener.SetVelocityUpdateMode(kVelocityUpdateModeFixed);
    Transform& transform = *listener.GetGameObject()->GetTransform();
    // A quarter turn around y takes the forward axis from +z to +x and leaves up alone.
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0.0F, 1.0F, 0.0F), 1.5707964F));
    EnterFixedStep();
    listener.FixedUpdate();
    AudioKit::Vector position{}, velocity{}, forward{}, up{};
    KitListener(position, velocity, forward, up);
    // The listener has not moved yet, so its first update must report no velocity.
    EXPECT_EQ(velocity.x, 0.0F);
    EXPECT_NEAR(forward.x, 1.0F, 1e-5F);
    EXPECT_NEAR(forward.z, 0.0F, 1e-5F);
    EXPECT_NEAR(up.y, 1.0F, 1e-5F);

    transform.SetPosition(Vector3f(0.0F, 0.0F, 1.0F));
    // The per-frame update sends nothing in Fixed mode.
    listener.Update();
    KitListener(position, velocity, forward, up);
    EXPECT_EQ(position.z, 0.0F);
    listener.FixedUpdate();
    KitListener(position, velocity, forward, up);
    EXPECT_EQ(position.z, 1.0F);
    // One unit in one fixed step gives 50 units a second, which means a step of 0.02 seconds.
    EXPECT_FLOAT_EQ(velocity.z, 50.0F);
    EXPECT_EQ(listener.GetLastPosition().z, 1.0F);
}

TEST_F(AudioListenerTest, AutoModeResolvesOnceAtTheFirstUpdate)
{
    AudioListener& listener = MakeListener("Ears");
    EXPECT_EQ(listener.GetVelocityUpdateMode(), kVelocityUpdateModeAuto);
    // The mix runs the listener's update, which replaces Auto with a concrete mode.
    m_Audio.Mix(0.02);
    EXPECT_EQ(listener.GetVelocityUpdateMode(), kVelocityUpdateModeDynamic);
}

TEST_F(AudioListenerTest, TheListenerEnabledLastIsHeardAndMeasuredFrom)
{
    AudioListener& first = MakeListener("First", Vector3f(10.0F, 0.0F, 0.0F));
    AudioListener& second = MakeListener("Second", Vector3f(-10.0F, 0.0F, 0.0F));
    AudioClip& clip = ToneClip(44100, true);
    Tamso::GameObject& speaker = MakeGameObject("Speaker", Vector3f(-10.0F, 0.0F, 50.0F));
    AudioSource& source = Add<AudioSource>(speaker, [&clip](AudioSource& added) { added.SetAudioClip(&clip); });
    source.SetMaxDistance(100.0F);
    // Falls from 1 to 0 across the maximum distance, so the pan level shows which listener the
    // distance was measured from.
    const Keyframe pan[] = {Keyframe(0.0F, 1.0F), Keyframe(1.0F, 0.0F)};
    source.GetPanLevelCurve().AssignKeys(pan, pan + 2);
    m_Audio.Mix(0.02);
    EXPECT_EQ(KitPosition().x, -10.0F);
    float level = 0.0F;
    source.GetMainChannel().Get3DPanLevel(&level);
    // The speaker is 50 units from the second listener: 50 / 100 reads the curve at 0.5.
    EXPECT_NEAR(level, 0.5F, 1e-5F);

    second.SetEnabled(false);
    EXPECT_EQ(m_Audio.Manager().GetAudioListener(), static_cast<ListedAudioListener*>(&first));
    m_Audio.Mix(0.02);
    EXPECT_EQ(KitPosition().x, 10.0F);
    source.GetMainChannel().Get3DPanLevel(&level);
    // From the first listener the offset is 20 in x and 50 in z, so the distance is about 53.9 and
    // the curve is read at 0.539.
    EXPECT_NEAR(level, source.GetPanLevelCurve().EvaluateClamped(std::sqrt(400.0F + 2500.0F) / 100.0F), 1e-5F);
    EXPECT_LT(level, 0.45F);
}

TEST_F(AudioListenerTest, UnderARigidBodyAutoModeBecomesFixedAndStays)
{
    Tamso::GameObject& vehicle = MakeGameObject("Vehicle");
    Tamso::Component& body = *static_cast<Tamso::Component*>(Object::Produce(ClassID(Rigidbody), 0, kMemBaseObject, kCreateObjectDefault));
    vehicle.AddComponentInternal(&body);
    AudioListener& listener = MakeListener("Ears");
    // The body sits on the parent, so the search has to go up from the listener's own object.
    listener.GetGameObject()->GetTransform()->SetParent(vehicle.GetTransform());
    listener.Update();
    EXPECT_EQ(listener.GetVelocityUpdateMode(), kVelocityUpdateModeFixed);
    // Without the body a fresh search would find nothing. The mode stays Fixed because it was
    // resolved once and stored.
    DestroyObjectWithChecks(&body);
    listener.FixedUpdate();
    EXPECT_EQ(listener.GetVelocityUpdateMode(), kVelocityUpdateModeFixed);
}
