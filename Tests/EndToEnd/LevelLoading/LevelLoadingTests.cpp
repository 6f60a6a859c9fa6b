/*
 * Steps a player inside the test process through two level switches, from the managers-only first
 * level to "Start" and from there to "Next". The test requests the first switch itself; the script
 * Starter requests the second. Results are read from static fields of the script classes through
 * StaticValue and StaticString, from the names of the live game objects and from the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LevelState.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Bindings/Scripting/AsyncOperationCalls.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
// Bounds the wait for the background load, so that a load that never finishes fails the test
// instead of hanging it.
const int kMostFrames = 2000;

// The calls of script components, of loading and of the GUI events the player sends every frame,
// with the coroutine waits on operations.
void RegisterCalls()
{
    for (const ScriptingBindingGroup* group :
         {&kMonoBehaviourBindings, &kApplicationBindings, &kAsyncOperationBindings, &kObjectBindings, &kResourcesBindings,
          &kGUIBindings})
        RegisterScriptingBindingGroup(*group);
}

// Returns the field and sets vtable, since reading a static value takes both. The class must exist
// in the first script assembly; nothing here checks for a missing one.
MonoClassField* StaticField(const char* className, const char* field, MonoVTable*& vtable)
{
    MonoClass* klass = mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kFirstScriptAssembly), "", className);
    vtable = mono_class_vtable(mono_domain_get(), klass);
    return mono_class_get_field_from_name(klass, field);
}

// T must have the managed field's size, because Mono copies the raw value into it: a C# bool is
// read as MonoBoolean.
template<class T>
T StaticValue(const char* className, const char* field)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* classField = StaticField(className, field, vtable);
    T value{};
    mono_field_static_get_value(vtable, classField, &value);
    return value;
}

std::string StaticString(const char* className, const char* field)
{
    MonoVTable* vtable = nullptr;
    MonoClassField* classField = StaticField(className, field, vtable);
    MonoString* value = nullptr;
    mono_field_static_get_value(vtable, classField, &value);
    // A field that was never assigned reads as an empty string.
    return value != nullptr ? ScriptingStringToStdString(AsScripting(value)) : std::string();
}

std::vector<std::string> GameObjectNames()
{
    dynamic_array<int> gameObjects(kMemTempAlloc);
    Object::FindAllDerivedObjects(ClassID(GameObject), &gameObjects, 0);
    std::vector<std::string> names;
    for (const int instanceID : gameObjects)
    {
        if (const Object* object = Object::IDToPointer(instanceID))
            names.emplace_back(static_cast<const Tamso::GameObject*>(object)->GetName());
    }
    // Sorted so that the comparisons don't depend on the order in which the objects are found.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(LevelLoading, AScriptLoadsTheNextLevelInTheBackgroundAndItsMarkedObjectSurvivesTheSwitch)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();

    LogCapture capture;
    ASSERT_TRUE(TestSupport::StartPlayer(TAMSO_LEVEL_LOADING_APP, &RegisterCalls)) << capture.Text();
    EXPECT_EQ(GetLoadedLevel(), 0);
    EXPECT_EQ(GetLevelCount(), 3);

    // The level "Start" ("level0") as a synchronous load: the next frame's preload step finishes it.
    PreloadLevelOperation* start = LoadLevelAsync("Start", -1, false, true);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(PlayerStepFrame());
    // Read before Release, which gives up the test's hold on the operation.
    EXPECT_TRUE(start->IsDone());
    start->Release();
    EXPECT_EQ(GetLoadedLevelName(), "Start");
    EXPECT_EQ(GameObjectNames(), (std::vector<std::string>{"Bystander", "Survivor"}));

    for (int frame = 0; frame < kMostFrames && !StaticValue<MonoBoolean>("Starter", "doneAfterWait"); ++frame)
    {
        ASSERT_TRUE(PlayerStepFrame());
        // Gives the loading thread time between frames; without it the frames could run out before
        // the load is done.
        Thread::Sleep(0.001);
    }
    // Tells the two ways out of the loop apart: the script finished its wait, or the frames ran
    // out.
    ASSERT_TRUE(StaticValue<MonoBoolean>("Starter", "doneAfterWait")) << capture.Text();
    ASSERT_TRUE(PlayerStepFrame());

    // Still 1 after the switch: the survivor was carried over, not started again.
    EXPECT_EQ(StaticValue<int>("Starter", "startCalls"), 1);
    EXPECT_FLOAT_EQ(StaticValue<float>("Starter", "progressAfterWait"), 1.0f);
    // Indices follow the build order: Boot is 0, Start 1, Next 2.
    EXPECT_EQ(StaticValue<int>("Starter", "loadedLevelAfterWait"), 2);
    EXPECT_EQ(StaticString("Starter", "loadedLevelNameAfterWait"), "Next");
    // "Start" sent its own level message before "Next" sent one to the survivor.
    EXPECT_EQ(StaticValue<int>("Starter", "levelMessages"), 2);
    EXPECT_EQ(StaticValue<int>("Starter", "lastLevelMessage"), 2);
    EXPECT_EQ(StaticValue<int>("Arrival", "awakeCalls"), 1);
    EXPECT_EQ(StaticValue<int>("Arrival", "startCalls"), 1);
    // The count depends on how many frames passed after the switch, so it is bounded from below
    // and not compared exactly.
    EXPECT_GT(StaticValue<int>("Arrival", "updateCalls"), 0);
    // "Bystander" came from the same level as "Survivor" but wasn't marked, so it went with the
    // switch.
    EXPECT_EQ(GameObjectNames(), (std::vector<std::string>{"Arrival", "Survivor"}));
    EXPECT_EQ(GetLoadedLevel(), 2);

    EXPECT_EQ(StaticValue<int>("Starter", "priorityAfterNegative"), 0);
    // The negative priority is both clamped to 0 and reported, once.
    EXPECT_EQ(capture.Count("Priority can't be set to negative value"), 1);
    // One switch to "Start", one to "Next".
    EXPECT_EQ(capture.Count("UnloadTime: "), 2);
    // These texts catch failures that the values above could miss, such as an exception in a
    // script whose counters still come out right.
    for (const char* fault : {"Script error", "couldn't be loaded", "could not be instantiated", "Coroutine continue failure",
                              "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();

    StopPreloading();
}
}
