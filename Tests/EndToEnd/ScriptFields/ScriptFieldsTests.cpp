#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Misc/Loading/LevelLoading.h"
#include "Runtime/Misc/Loading/LoadSceneOperation.h"
#include "Bindings/AsyncOperationCalls.h"
#include "Runtime/Misc/Player/PlayerStartup.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoRuntime.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TagsAndLayers.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tools/DataBuilder/BundleWriter.h"

namespace
{
// The calls of script components, of loading and of the GUI events the player sends every frame,
// with the coroutine waits on operations.
void RegisterCalls()
{
    for (const ScriptingBindingGroup* group :
         {&kMonoBehaviourBindings, &kApplicationBindings, &kAsyncOperationBindings, &kObjectBindings, &kResourcesBindings,
          &kTextAssetBindings, &kGUIBindings})
        RegisterScriptingBindingGroup(*group);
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

// The player on the bundle, started by the first test that needs it.
bool StartPlayer()
{
    static const bool started = [] {
        RunInitializeCallbacks();
        RegisterScriptClasses();
        return TestSupport::StartPlayer(TAMSO_SCRIPT_FIELDS_APP, &RegisterCalls);
    }();
    return started;
}

TEST(ScriptFields, TheDataBuilderWritesScriptFieldsThatTheLoadedLevelGivesTheManagedInstance)
{
    LogCapture capture;
    ASSERT_TRUE(StartPlayer()) << capture.Text();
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

TEST(ScriptFields, AScriptClonesThePrefabsOfTheSharedAssetsItsFieldsName)
{
    LogCapture capture;
    ASSERT_TRUE(StartPlayer()) << capture.Text();
    PreloadLevelOperation* load = LoadLevelAsync("Fields", -1, false, true);
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(PlayerStepFrame());
    ASSERT_TRUE(PlayerStepFrame());
    EXPECT_TRUE(load->IsDone());
    load->Release();

    MonoObject* holder = ScriptInstance("FieldHolder");
    ASSERT_NE(holder, nullptr) << capture.Text();
    MonoArray* flags = FieldValue<MonoArray*>(holder, "flags");
    ASSERT_NE(flags, nullptr);
    std::vector<bool> flagValues;
    for (uintptr_t i = 0; i < mono_array_length(flags); ++i)
        flagValues.push_back(mono_array_get(flags, MonoBoolean, i) != 0);
    EXPECT_EQ(flagValues, (std::vector<bool>{true, false, true}));

    MonoObject* spawner = ScriptInstance("PrefabSpawner");
    ASSERT_NE(spawner, nullptr) << capture.Text();
    EXPECT_EQ(Text(FieldValue<MonoString*>(spawner, "notesRead")), "crates and posts\n") << capture.Text();

    // The prefabs stay in their file, inactive; their clones are active scene objects.
    std::vector<const Tamso::GameObject*> crates;
    std::vector<const Tamso::GameObject*> posts;
    int prefabs = 0;
    for (const Tamso::GameObject* gameObject : LoadedObjects<Tamso::GameObject>(ClassID(GameObject)))
    {
        const std::string name = gameObject->GetName();
        if (name == "Crate" || name == "Post")
        {
            ++prefabs;
            EXPECT_TRUE(gameObject->IsPersistent()) << name;
            EXPECT_FALSE(gameObject->IsActive()) << name;
        }
        if (name == "Crate(Clone)")
            crates.push_back(gameObject);
        if (name == "Post(Clone)")
            posts.push_back(gameObject);
    }
    EXPECT_EQ(prefabs, 2);
    ASSERT_EQ(crates.size(), 2u) << capture.Text();
    ASSERT_EQ(posts.size(), 1u);
    const int crateTag = StringToTag("fieldsCrateTag");
    EXPECT_GE(crateTag, kFirstUserTag);
    std::vector<Vector3f> cratePlaces;
    for (const Tamso::GameObject* crate : crates)
    {
        EXPECT_TRUE(crate->IsActive());
        EXPECT_FALSE(crate->IsPersistent());
        EXPECT_EQ(crate->GetTag(), crateTag);
        const BoxCollider* box = static_cast<const BoxCollider*>(crate->QueryComponentExactType(ClassID(BoxCollider)));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetSize(), Vector3f(2, 1, 2));
        EXPECT_EQ(crate->GetTransform()->GetChildrenCount(), 1);
        cratePlaces.push_back(crate->GetTransform()->GetPosition());
    }
    std::sort(cratePlaces.begin(), cratePlaces.end(), [](const Vector3f& a, const Vector3f& b) { return a.x < b.x; });
    EXPECT_EQ(cratePlaces, (std::vector<Vector3f>{Vector3f(0, 0, 6), Vector3f(3, 0, 0)}));
    EXPECT_EQ(posts[0]->GetTransform()->GetPosition(), Vector3f(0, 0, 5));
    EXPECT_EQ(posts[0]->GetTransform()->GetLocalScale(), Vector3f(0.2f, 3, 0.2f));
    // A built-in tag keeps its own number.
    EXPECT_EQ(posts[0]->GetTag(), StringToTag("Finish"));
    EXPECT_LT(posts[0]->GetTag(), kFirstUserTag);

    // The label's text, in the font of the built-in resources.
    const std::vector<const TextMesh*> labels = LoadedObjects<TextMesh>(ClassID(TextMesh));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->GetText(), "twelve");
    const Font* font = labels[0]->GetFontField();
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->GetName(), "Arial.ttf");

    for (const char* fault : {"Script error", "couldn't be loaded", "could not be instantiated", "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}

TEST(ScriptFields, FieldValuesTheScriptCannotTakeAreRefused)
{
    LogCapture startup;
    ASSERT_TRUE(StartPlayer()) << startup.Text();
    const struct
    {
        const char* field;
        const char* error;
    } cases[] = {
        {"count many", "the value 'many' of the field 'count' is no value of its type"},
        {"speed 1.5x", "the value '1.5x' of the field 'speed' is no value of its type"},
        {"steps 1 two", "the value '1 two' of the field 'steps' has an element that is no value of its type"},
        {"target Nowhere", "the value 'Nowhere' of the field 'target' names no game object or asset of this file"},
        {"unknown 1", "the script has no field 'unknown'"},
    };
    for (const auto& c : cases)
    {
        const std::string text = std::string("file level0\n gameobject Holder\n script ScriptFields.dll Fields.FieldHolder\n field ") +
                                 c.field + "\n";
        BundleDescription description;
        EngineString error;
        ASSERT_TRUE(ParseBundleDescription(text, description, error)) << error;
        TemporaryFolder folder;
        LogCapture capture;
        EXPECT_FALSE(WriteBundle(description, folder.Path())) << c.field;
        EXPECT_TRUE(capture.Contains(c.error)) << capture.Text();
    }
}
}
