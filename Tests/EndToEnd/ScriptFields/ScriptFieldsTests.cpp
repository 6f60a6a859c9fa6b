#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/LoadSceneOperation.h"
#include "Runtime/Misc/LoadingInternalCalls.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptComponentInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
void RegisterCalls()
{
    RegisterScriptComponentInternalCalls();
    RegisterLoadingInternalCalls();
}

template<class T>
std::vector<const T*> LoadedObjects(int classID)
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    Object::FindAllDerivedObjects(classID, &instanceIDs, 0);
    std::vector<const T*> objects;
    for (const int instanceID : instanceIDs)
    {
        if (const Object* object = Object::IDToPointer(instanceID))
            objects.push_back(static_cast<const T*>(object));
    }
    return objects;
}

// The managed instance of the loaded component whose script is the class.
MonoObject* ScriptInstance(const char* className)
{
    for (const MonoBehaviour* behaviour : LoadedObjects<MonoBehaviour>(ClassID(MonoBehaviour)))
    {
        MonoObject* instance = AsMono(behaviour->GetInstance());
        if (instance != nullptr && std::string(mono_class_get_name(mono_object_get_class(instance))) == className)
            return instance;
    }
    return nullptr;
}

template<class T>
T FieldValue(MonoObject* instance, const char* name)
{
    T value{};
    mono_field_get_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), &value);
    return value;
}

std::string Text(MonoString* text)
{
    return text != nullptr ? ScriptingStringToStdString(AsScripting(text)) : "(null)";
}

std::vector<std::string> Texts(MonoArray* texts)
{
    std::vector<std::string> result;
    for (uintptr_t i = 0; texts != nullptr && i < mono_array_length(texts); ++i)
        result.push_back(Text(mono_array_get(texts, MonoString*, i)));
    return result;
}

TEST(ScriptFields, TheDataBuilderWritesScriptFieldsThatTheLoadedLevelGivesTheManagedInstance)
{
    RunInitializeCallbacks();
    RegisterScriptClasses();
    SetInternalCallRegistration(&RegisterCalls);

    LogCapture capture;
    ASSERT_TRUE(PlayerStartup(TAMSO_SCRIPT_FIELDS_APP)) << capture.Text();
    PreloadLevelOperation* load = LoadLevelAsync("Fields", -1, false, true);
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(PlayerStepFrame());
    EXPECT_TRUE(load->IsDone());
    load->Release();

    MonoObject* holder = ScriptInstance("FieldHolder");
    ASSERT_NE(holder, nullptr) << capture.Text();
    EXPECT_EQ(FieldValue<int32_t>(holder, "count"), -42);
    EXPECT_EQ(FieldValue<float>(holder, "speed"), 2.75f);
    EXPECT_EQ(Text(FieldValue<MonoString*>(holder, "title")), "a tilted maze");

    MonoArray* steps = FieldValue<MonoArray*>(holder, "steps");
    ASSERT_NE(steps, nullptr);
    std::vector<int32_t> stepValues;
    for (uintptr_t i = 0; i < mono_array_length(steps); ++i)
        stepValues.push_back(mono_array_get(steps, int32_t, i));
    EXPECT_EQ(stepValues, (std::vector<int32_t>{3, 1, 4, 1, 5}));

    MonoObject* names = FieldValue<MonoObject*>(holder, "names");
    ASSERT_NE(names, nullptr);
    MonoMethod* toArray = mono_class_get_method_from_name(mono_object_get_class(names), "ToArray", 0);
    EXPECT_EQ(Texts(reinterpret_cast<MonoArray*>(mono_runtime_invoke(toArray, names, nullptr, nullptr))),
              (std::vector<std::string>{"ball", "hole"}));

    const Tamso::GameObject* target = nullptr;
    for (const Tamso::GameObject* gameObject : LoadedObjects<Tamso::GameObject>(ClassID(GameObject)))
        target = std::string(gameObject->GetName()) == "Target" ? gameObject : target;
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(FieldValue<MonoObject*>(holder, "target"), AsMono(GetOrCreateScriptingWrapper(target->GetComponentPtrAtIndex(0))));

    for (const char* fault : {"Script error", "couldn't be loaded", "could not be instantiated", "different serialization layout",
                              "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}
}
