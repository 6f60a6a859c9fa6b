#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/EngineInitialization.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerSubsystems.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/TimeManager.h"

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

std::vector<std::string> s_Destroyed;

void RecordAndDestroy(Object* object)
{
    s_Destroyed.emplace_back(object->GetName());
    DestroyObjectWithChecks(object, false);
}

Tamso::GameObject& NewNamedGameObject(const char* name, int hideFlags)
{
    Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    gameObject.SetName(name);
    gameObject.SetHideFlags(hideFlags);
    return gameObject;
}

TEST(UnloadAllObjects, GameObjectsGoThroughTheGuardedDestructionFirstThenEverythingElse)
{
    s_Destroyed.clear();
    GetPlayerSubsystems().scene.destroyObjectWithChecks = &RecordAndDestroy;
    NewNamedGameObject("Unload Kept", 4);
    NewNamedGameObject("Unload Ball", 0);
    Object* time = Object::Produce(ClassID(TimeManager), 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(time, nullptr);
    SetManagerPtrInContext(kTimeManagerSlot, time);

    UnloadAllObjects();

    // Other tests of this process may have left game objects of their own, some named alike.
    std::vector<std::string> ours;
    for (const std::string& name : s_Destroyed)
        if (name == "Unload Ball" || name == "Unload Kept")
            ours.push_back(name);
    EXPECT_EQ(ours, (std::vector<std::string>{"Unload Ball", "Unload Kept"}));
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID(Object), nullptr, 0), 0);
    EXPECT_EQ(GetManagerPtrFromContext(kTimeManagerSlot), nullptr);
    ResetPlayerSubsystems();
}
}
