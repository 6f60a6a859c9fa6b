#pragma once

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameManager.h"

// Stand-ins for listed classes whose own code arrives later: only their class ID and base.
class TestComponent : public EditorExtension
{
public:
    static constexpr int kClassID = ClassID(Component);
    TestComponent(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    ~TestComponent() override
    {
        if (destroyedFlag != nullptr)
            *destroyedFlag = true;
    }
    int GetClassIDVirtual() const override { return kClassID; }

    bool* destroyedFlag = nullptr;
};

class TestTransform : public TestComponent
{
public:
    static constexpr int kClassID = ClassID(Transform);
    using TestComponent::TestComponent;
    int GetClassIDVirtual() const override { return kClassID; }
};

class TestTimeManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = ClassID(TimeManager);
    using GlobalGameManager::GlobalGameManager;
    int GetClassIDVirtual() const override { return kClassID; }
};

// Creates a registered run-time object of the test class and deletes it at scope exit.
template<class T>
T* NewTestObject()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
