#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
int s_GraphicsCallbacks = 0;

TEST(EngineGraphics, InitializesOnceAndTellsTheRegisteredCallbacks)
{
    ASSERT_FALSE(IsEngineGraphicsInitialized());
    GetGlobalCallbacks().didInitializeEngineGraphics.Register([] { ++s_GraphicsCallbacks; });
    LogCapture capture;
    EXPECT_TRUE(InitializeEngineGraphics());
    EXPECT_TRUE(InitializeEngineGraphics());
    EXPECT_EQ(capture.Count("Initialize engine version: 1.0.0f1\n"), 1);
    EXPECT_EQ(s_GraphicsCallbacks, 1);
    EXPECT_TRUE(IsEngineGraphicsInitialized());
    ClearGlobalCallbacks();
}

TEST(EngineGraphics, StartsTheShaderLayer)
{
    ASSERT_EQ(ShaderScript::GetGlobalProperties(), nullptr);
    ASSERT_TRUE(InitializeEngineGraphics());
    EXPECT_NE(ShaderScript::GetGlobalProperties(), nullptr);
}

std::vector<std::string> s_Warned;

// Registered as WorldParticleCollider (76), a class the engine does not build: records its game
// object's name when the guarded destruction warns its components; a plain deletion does not.
class DestructionWitness : public Tamso::Component
{
public:
    typedef Tamso::Component Super;
    static constexpr int kClassID = ClassID(WorldParticleCollider);
    using Tamso::Component::Component;
    int GetClassIDVirtual() const override { return kClassID; }

    void WillDestroyComponent() override
    {
        s_Warned.emplace_back(GetGameObject()->GetName());
        Super::WillDestroyComponent();
    }
};

void RegisterWitnessClass()
{
    RegisterClassImplementation<DestructionWitness>();
}

const RegisterInitCleanupCallbacks s_Witness(&RegisterWitnessClass, nullptr, 100);

Tamso::GameObject& NewNamedGameObject(const char* name, int hideFlags)
{
    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    gameObject.SetName(name);
    gameObject.AddComponentInternal(
        static_cast<Tamso::Component*>(Object::Produce(ClassID(WorldParticleCollider), 0, kMemBaseObject, kCreateObjectDefault)));
    gameObject.SetHideFlags(hideFlags);
    return gameObject;
}

TEST(UnloadAllObjects, GameObjectsGoThroughTheGuardedDestructionFirstThenEverythingElse)
{
    // The engine's start-up finishes the message tables that adding and destroying components use.
    ASSERT_TRUE(InitializeEngineGraphics());
    s_Warned.clear();
    NewNamedGameObject("Unload Kept", 4);
    NewNamedGameObject("Unload Ball", 0);
    Object* time = Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(time, nullptr);
    SetManagerPtrInContext(kTimeManagerSlot, time);

    UnloadAllObjects();

    EXPECT_EQ(s_Warned, (std::vector<std::string>{"Unload Ball", "Unload Kept"}));
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(Object), nullptr, 0), 0);
    EXPECT_EQ(GetManagerPtrFromContext(kTimeManagerSlot), nullptr);
}
}
