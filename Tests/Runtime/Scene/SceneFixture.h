#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "SceneTestClasses.h"

// Builds small scenes and deletes every object it made at the end of the test.
class SceneFixture : public testing::Test
{
protected:
    void SetUp() override { SceneEvents().clear(); }
    void TearDown() override;

    // A game object with a transform, active unless asked otherwise.
    Tamso::GameObject& MakeGameObject(const char* name, bool active = true);
    // A game object with a transform under parent (keeping the world pose).
    Transform& MakeChild(Transform& parent, const char* name);
    // Produced, reset and added as code adds components.
    template<class T>
    T& AddComponent(Tamso::GameObject& gameObject)
    {
        return static_cast<T&>(AddComponentOfClass(gameObject, T::kClassID));
    }
    Tamso::Component& AddComponentOfClass(Tamso::GameObject& gameObject, int classID);
    // A detached object of the class, produced and reset.
    template<class T>
    T& MakeDetached()
    {
        return static_cast<T&>(Track(*Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    }
    Object& Track(Object& object);

    static Transform& TransformOf(Tamso::GameObject& gameObject) { return *gameObject.GetTransform(); }

private:
    // The instance IDs of the objects made, deleted at the end when they are still there.
    std::vector<int> m_Objects;
};
