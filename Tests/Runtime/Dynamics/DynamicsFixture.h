#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/PhysicsKit/PhysicsActor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/PhysicsScene.h"
#include "Platform/PhysicsKit/PhysicsShape.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"

// Scenes of game objects with physics components, over the physics manager in its context slot.
// Everything the test makes is destroyed at its end.
class DynamicsFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object with a transform at the position.
    Tamso::GameObject& MakeGameObject(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f));
    Tamso::GameObject& MakeChild(Tamso::GameObject& parent, const char* name, const Vector3f& localPosition);
    // Produced, reset and added as code adds components.
    template<class T>
    T& AddComponent(Tamso::GameObject& gameObject)
    {
        return static_cast<T&>(AddComponentOfClass(gameObject, T::kClassID));
    }
    Tamso::Component& AddComponentOfClass(Tamso::GameObject& gameObject, int classID);
    // Produced, not reset, not attached.
    template<class T>
    T& MakeObject()
    {
        return static_cast<T&>(Track(*Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    }
    Object& Track(Object& object);
    // Simulates the main scene and delivers its reports.
    void Step(float seconds, int steps = 1);

    static Transform& TransformOf(Tamso::GameObject& gameObject) { return *gameObject.GetTransform(); }
    PhysicsManager& Manager() { return *m_Manager; }

private:
    PhysicsManager* m_Manager = nullptr;
    // The instance IDs of the objects made, deleted at the end unless the engine destroyed them.
    std::vector<int> m_Objects;
};

// Test classes the suite adds to the engine's classes.
void SupplyTestReportClasses();
void SupplyTestJointClasses();

// The names of the type tree's top-level fields, after the object's base part.
std::vector<std::string> FieldNames(Object& object);

// Checks the version of the object's type tree and every listed node.
void ExpectStoredNodes(Object& object, int version, const std::vector<StoredNode>& nodes);

