#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"

class b2Fixture;
class Collider2D;
struct Collision2DRecord;

// Scenes of game objects with 2D physics components over the one 2D world, with the 2D settings
// and a time manager in their context slots. Everything the test makes is destroyed at its end,
// and the world is left with its ground body only.
class Physics2DFixture : public testing::Test
{
protected:
    static constexpr float kFixedDelta = 0.02f;

    void SetUp() override;
    void TearDown() override;

    Tamso::GameObject& MakeGameObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::GameObject& MakeChild(Tamso::GameObject& parent, const char* name, const Vector3f& localPosition);
    // Produced, reset and added as code adds components.
    template<class T>
    T& AddComponent(Tamso::GameObject& gameObject)
    {
        return static_cast<T&>(AddComponentOfClass(gameObject, T::kClassID));
    }
    Tamso::Component& AddComponentOfClass(Tamso::GameObject& gameObject, int classID);
    template<class T>
    T& MakeObject()
    {
        return static_cast<T&>(Track(*Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    }
    Object& Track(Object& object);
    // Destroys a tracked object now.
    void Destroy(Object& object);

    static void FixedSteps(int count);
    static Transform& TransformOf(Tamso::GameObject& gameObject) { return *gameObject.GetTransform(); }
    Physics2DSettings& Settings() { return *m_Settings; }
    TimeManager& Time() { return *m_Time; }
    static Physics2DManager& Manager() { return *GetPhysics2DManager(); }
    static int BodyCount();

private:
    Physics2DSettings* m_Settings = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<Object*> m_Objects;
};

// The messages the recorder components received, as "<message> <receiver>[ <partner>]".
struct Received2D
{
    std::string message;
    std::string receiver;
    std::string partner;
    Vector2f normal = Vector2f(0.0f, 0.0f);
    int pointCount = 0;
    bool swapped = false;
};

// A component that records every 2D collision and trigger message its game object receives.
class MessageRecorder2D;
std::vector<Received2D>& ReceivedMessages();
std::vector<std::string> ReceivedLines();
// What a recorder does, once, when it next receives a message (a script's handler).
void OnNextMessage(std::function<void()> action);
int RecorderClassID();
void SupplyTestRecorderClasses();
