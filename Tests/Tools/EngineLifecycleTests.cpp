#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
int s_GraphicsCallbacks = 0;

// The graphics start up once a process, and other tests of the program may have started them:
// the first start-up is watched in a fresh run of the test alone, which reports what it saw.
TEST(EngineGraphics, InitializesOnceAndTellsTheRegisteredCallbacks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = IsEngineGraphicsInitialized();
            GetGlobalCallbacks().didInitializeEngineGraphics.Register([] { ++s_GraphicsCallbacks; });
            LogCapture capture;
            const bool first = InitializeEngineGraphics();
            const bool second = InitializeEngineGraphics();
            std::fprintf(stderr, "initialized before %d, results %d %d, version lines %d, callbacks %d, initialized after %d\n",
                         before, first, second, capture.Count("Initialize engine version: 1.0.0f1\n"), s_GraphicsCallbacks,
                         IsEngineGraphicsInitialized());
            std::fflush(stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0),
        "initialized before 0, results 1 1, version lines 1, callbacks 1, initialized after 1\n");
}

TEST(EngineGraphics, StartsTheShaderLayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool sheetBefore = ShaderScript::GetGlobalProperties() != nullptr;
            const bool started = InitializeEngineGraphics();
            std::fprintf(stderr, "global sheet before %d, started %d, global sheet after %d\n", sheetBefore, started,
                         ShaderScript::GetGlobalProperties() != nullptr);
            std::fflush(stderr);
            _exit(0);
        },
        testing::ExitedWithCode(0), "global sheet before 0, started 1, global sheet after 1\n");
}

std::vector<std::string> s_Warned;

// A component made by the test itself, outside the class factories: records its game object's
// name when the guarded destruction warns its components; a plain deletion does not.
class DestructionWitness : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(Component);
    using Tamso::Component::Component;
    int GetClassIDVirtual() const override { return kClassID; }

    void WillDestroyComponent() override
    {
        s_Warned.emplace_back(GetGameObject()->GetName());
        Super::WillDestroyComponent();
    }
};

Tamso::GameObject& NewNamedGameObject(const char* name, HideFlags hideFlags)
{
    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    gameObject.SetName(name);
    Object* const witness = ProduceObjectOfClass<DestructionWitness>(kMemBaseObject, kCreateObjectDefault)->AssignNewInstanceID();
    gameObject.AddComponentInternal(static_cast<Tamso::Component*>(witness));
    gameObject.SetHideFlags(hideFlags);
    return gameObject;
}

TEST(UnloadAllObjects, GameObjectsGoThroughTheGuardedDestructionFirstThenEverythingElse)
{
    // The engine's start-up finishes the message tables that adding and destroying components use.
    ASSERT_TRUE(InitializeEngineGraphics());
    s_Warned.clear();
    NewNamedGameObject("Unload Kept", kHideFlagDontSave);
    NewNamedGameObject("Unload Ball", kNoHideFlags);
    Object* time = Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(time, nullptr);
    SetManagerPtrInContext(kTimeManagerSlot, time);

    UnloadAllObjects();

    EXPECT_EQ(s_Warned, (std::vector<std::string>{"Unload Ball", "Unload Kept"}));
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(Object), nullptr, 0), 0);
    EXPECT_EQ(GetManagerPtrFromContext(kTimeManagerSlot), nullptr);
}
}
