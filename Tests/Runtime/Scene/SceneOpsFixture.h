#pragma once

#include <gtest/gtest.h>

#include "Runtime/Scene/ComponentAddRemove.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "SceneOpsTestClasses.h"
#include "Support/FunctionGameClock.h"

// A delayed-call manager on a clock the test sets, and scenes built through the guarded
// operations. Whatever scene objects and assets are left at the end are deleted.
class SceneOpsFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Active, with a transform.
    Tamso::GameObject& MakeGameObject(const char* name);
    Transform& MakeChild(Transform& parent, const char* name);
    template<class T>
    T& Add(Tamso::GameObject& gameObject)
    {
        EngineString error;
        Tamso::Component* const component = AddComponent(gameObject, T::kClassID, nullptr, &error);
        EXPECT_NE(component, nullptr) << error;
        return *static_cast<T*>(component);
    }
    template<class T>
    T& MakeAsset(const char* name)
    {
        Object* const object = Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->SetName(name);
        object->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *static_cast<T*>(object);
    }

    static bool Exists(int instanceID) { return Object::IDToPointer(instanceID) != nullptr; }
    static Transform& TransformOf(Tamso::GameObject& gameObject) { return *gameObject.GetTransform(); }
    // Runs the delayed calls of the fixed-step and after-update passes due at the time.
    void RunDelayedCalls(double time);

    static double s_Time;
    static int s_Frame;
    TestSupport::FunctionGameClock m_Clock{[] { return s_Time; }, [] { return s_Frame; }};
    DelayedCallManager* m_Manager = nullptr;
};
