/*
 * Starts one player on a test bundle, loads its "Fields" level and compares the fields of the
 * managed script instances with expected values, then hands the bundle writer descriptions it has
 * to refuse. The helpers lead from a native object to its managed instance, and from there through
 * Mono's field lookup to plain C++ values that gtest can compare and print. The player is shared
 * state: it starts once per process, and the tests that load the level load it anew. The refusal
 * tests load no level; they parse a small description, write it to a temporary folder and look for
 * the error in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Bindings/EngineBindings.h"
#include "Support/PlayerTestStartup.h"
#include "LogCapture.h"
#include "Runtime/Files/TemporaryFolder.h"
#include "Runtime/Loading/LevelLoading.h"
#include "Runtime/Loading/LoadSceneOperation.h"
#include "Bindings/Scripting/AsyncOperationCalls.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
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
// The calls of script components and assets, of loading and of the GUI events the player sends every frame,
// with the coroutine waits on operations.
void RegisterCalls()
{
    for (const ScriptingBindingGroup* group :
         {&kMonoBehaviourBindings, &kScriptableObjectBindings, &kApplicationBindings, &kAsyncOperationBindings, &kObjectBindings,
          &kResourcesBindings, &kTextAssetBindings, &kGUIBindings})
        RegisterScriptingBindingGroup(*group);
}

// The cast to T is unchecked, so the caller has to pass the class ID that belongs to T; nothing
// ties the two together at compile time.
template<class T>
std::vector<const T*> LoadedObjects(int classID)
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    Object::FindAllDerivedObjects(classID, &instanceIDs, 0);
    std::vector<const T*> objects;
    for (const int instanceID : instanceIDs)
    {
        // An ID that resolves to no object is left out, so callers can use the pointers without a
        // null check.
        if (const Object* object = Object::IDToPointer(instanceID))
            objects.push_back(static_cast<const T*>(object));
    }
    return objects;
}

// The managed instance of the loaded component whose script is the class.
MonoObject* ScriptInstance(const char* className)
{
    // The first match is returned, so this suits classes that the level holds once, such as the
    // holder and the spawner.
    for (const MonoBehaviour* behaviour : LoadedObjects<MonoBehaviour>(ClassID(MonoBehaviour)))
    {
        MonoObject* instance = AsMono(behaviour->GetInstance());
        // Mono gives the class name without its namespace: an instance of Fields.FieldHolder is
        // found as "FieldHolder". The object's own class is compared, so an instance of a derived
        // class does not match.
        if (instance != nullptr && std::string(mono_class_get_name(mono_object_get_class(instance))) == className)
            return instance;
    }
    return nullptr;
}

// Mono copies the field's raw bytes into the result, so T must have the field's size and layout:
// int32_t for an int, Vector3f for a vector, and a pointer such as MonoString* or MonoArray* for a
// reference. The name has to be that of a field the class has, as the lookup's result goes on
// unchecked.
template<class T>
T FieldValue(MonoObject* instance, const char* name)
{
    T value{};
    mono_field_get_value(instance, mono_class_get_field_from_name(mono_object_get_class(instance), name), &value);
    return value;
}

// A null string becomes "(null)" and not "", so a test that expects "" also proves that the field
// holds a string.
std::string Text(MonoString* text)
{
    return text != nullptr ? ScriptingStringToStdString(AsScripting(text)) : "(null)";
}

// A null array gives an empty result, so a missing value shows up as a failed comparison with the
// expected texts rather than a crash.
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
    // The static local runs the start once per process and keeps its outcome. Each test can
    // therefore call this first and run alone or in any order, and after a failed start the later
    // tests fail at once instead of starting again.
    static const bool started = [] {
        RunInitializeCallbacks();
        RegisterScriptClasses();
        return TestSupport::StartPlayer(TAMSO_SCRIPT_FIELDS_APP, &RegisterCalls);
    }();
    return started;
}

// Loads the "Fields" level over the given frames: the managed instance of its holder, null when
// the load failed or left none.
MonoObject* LoadFieldsHolder(int frames)
{
    PreloadLevelOperation* load = LoadLevelAsync("Fields", -1, false, true);
    // ADD_FAILURE with a return stands in for an ASSERT here, because gtest's fatal assertions
    // work only in functions that return void.
    if (load == nullptr)
    {
        ADD_FAILURE() << "the level did not start loading";
        return nullptr;
    }
    bool stepped = true;
    // The first step that fails ends the loop, so no frame is played after it. Callers pass 1 or
    // 2, so the load is expected to be done after a single frame.
    for (int frame = 0; frame < frames && stepped; ++frame)
        stepped = PlayerStepFrame();
    EXPECT_TRUE(stepped);
    // This has to come before Release, after which the operation must not be touched.
    EXPECT_TRUE(load->IsDone());
    load->Release();
    // With a failed step the level is not searched; the null makes the caller's own assertion end
    // the test.
    return stepped ? ScriptInstance("FieldHolder") : nullptr;
}

// Covers the simple kinds of field: a number, a float, a string, an array, a list of strings and a
// reference to another object of the level.
TEST(ScriptFields, TheDataBuilderWritesScriptFieldsThatTheLoadedLevelGivesTheManagedInstance)
{
    LogCapture capture;
    ASSERT_TRUE(StartPlayer()) << capture.Text();
    MonoObject* holder = LoadFieldsHolder(1);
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
    // A managed list is no array, so its own ToArray is invoked to get one with exactly the list's
    // elements. The method takes no arguments, hence the 0 here and the null argument list in the
    // call.
    MonoMethod* toArray = mono_class_get_method_from_name(mono_object_get_class(names), "ToArray", 0);
    EXPECT_EQ(Texts(reinterpret_cast<MonoArray*>(mono_runtime_invoke(toArray, names, nullptr, nullptr))),
              (std::vector<std::string>{"ball", "hole"}));

    const Tamso::GameObject* target = nullptr;
    for (const Tamso::GameObject* gameObject : LoadedObjects<Tamso::GameObject>(ClassID(GameObject)))
        target = std::string(gameObject->GetName()) == "Target" ? gameObject : target;
    ASSERT_NE(target, nullptr);
    // The field must hold the very wrapper that belongs to the first component of "Target".
    // Comparing pointers is enough, since the wrapper is fetched if it exists and made only if it
    // does not.
    EXPECT_EQ(FieldValue<MonoObject*>(holder, "target"), AsMono(GetOrCreateScriptingWrapper(target->GetComponentPtrAtIndex(0))));

    // Script and loading errors are written to the log and need not fail a step, so the log is
    // searched for them as well.
    for (const char* fault : {"Script error", "couldn't be loaded", "could not be instantiated", "different serialization layout",
                              "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}

// Plays two frames instead of one before it looks for the clones the spawner made.
TEST(ScriptFields, AScriptClonesThePrefabsOfTheSharedAssetsItsFieldsName)
{
    LogCapture capture;
    ASSERT_TRUE(StartPlayer()) << capture.Text();
    MonoObject* holder = LoadFieldsHolder(2);
    ASSERT_NE(holder, nullptr) << capture.Text();
    MonoArray* flags = FieldValue<MonoArray*>(holder, "flags");
    ASSERT_NE(flags, nullptr);
    std::vector<bool> flagValues;
    // A MonoBoolean is a one-byte number, not a C++ bool, so it is compared with 0.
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
    // Exact counts matter because tests in one process share the player: clones left over from an
    // earlier load of the level would raise them.
    ASSERT_EQ(crates.size(), 2u) << capture.Text();
    ASSERT_EQ(posts.size(), 1u);
    const int crateTag = StringToTag("fieldsCrateTag");
    // Tags that a project adds are numbered from kFirstUserTag up, so this shows that the name was
    // found among those.
    EXPECT_GE(crateTag, kFirstUserTag);
    std::vector<Vector3f> cratePlaces;
    for (const Tamso::GameObject* crate : crates)
    {
        EXPECT_TRUE(crate->IsActive());
        EXPECT_FALSE(crate->IsPersistent());
        EXPECT_EQ(crate->GetTag(), crateTag);
        // The lookup takes the exact type only, which makes the cast to BoxCollider right whenever
        // the result is not null.
        const BoxCollider* box = static_cast<const BoxCollider*>(crate->QueryComponentExactType(ClassID(BoxCollider)));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetSize(), Vector3f(2, 1, 2));
        EXPECT_EQ(crate->GetTransform()->GetChildrenCount(), 1);
        cratePlaces.push_back(crate->GetTransform()->GetPosition());
    }
    // The objects come in no promised order, so the places are sorted by x before they are
    // compared. The two expected places have x 0 and 3, which leaves no tie.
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

// As with Texts, a null array reads as an empty one.
std::vector<int32_t> Ints(MonoArray* values)
{
    std::vector<int32_t> result;
    for (uintptr_t i = 0; values != nullptr && i < mono_array_length(values); ++i)
        result.push_back(mono_array_get(values, int32_t, i));
    return result;
}

// The bytes of every element of an array of 32-bit colours, one after the other.
std::vector<int> ColourBytes(MonoArray* colours)
{
    std::vector<int> result;
    for (uintptr_t i = 0; colours != nullptr && i < mono_array_length(colours); ++i)
    {
        // The element size is given by hand: a 32-bit colour has 4 bytes, so element 1 starts 4
        // bytes after element 0. Two colours thus give eight numbers, widened to int so that a
        // failure prints them as numbers and not as characters.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(colours, 4, i));
        result.insert(result.end(), bytes, bytes + 4);
    }
    return result;
}

// The elements of a list of records, through its own ToArray.
std::vector<MonoObject*> ListItems(MonoObject* list)
{
    std::vector<MonoObject*> items;
    // A null list gives no items, so the caller's check of the size fails before any item is used.
    if (list == nullptr)
        return items;
    MonoMethod* toArray = mono_class_get_method_from_name(mono_object_get_class(list), "ToArray", 0);
    MonoArray* array = reinterpret_cast<MonoArray*>(mono_runtime_invoke(toArray, list, nullptr, nullptr));
    for (uintptr_t i = 0; array != nullptr && i < mono_array_length(array); ++i)
        items.push_back(mono_array_get(array, MonoObject*, i));
    return items;
}

// Records, arrays and lists of them, 32-bit colours and a script asset of another file, all from
// dotted field lines: the records made on the way keep their defaults.
TEST(ScriptFields, RecordsListsOfRecordsColoursAndAScriptAssetReachTheLoadedInstance)
{
    LogCapture capture;
    ASSERT_TRUE(StartPlayer()) << capture.Text();
    MonoObject* holder = LoadFieldsHolder(1);
    ASSERT_NE(holder, nullptr) << capture.Text();
    MonoObject* home = FieldValue<MonoObject*>(holder, "home");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Text(FieldValue<MonoString*>(home, "name")), "gate");
    EXPECT_EQ(Ints(FieldValue<MonoArray*>(home, "stops")), (std::vector<int32_t>{2, 7}));

    MonoArray* route = FieldValue<MonoArray*>(holder, "route");
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(mono_array_length(route), 2u);
    MonoObject* first = mono_array_get(route, MonoObject*, 0);
    MonoObject* second = mono_array_get(route, MonoObject*, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Text would give "(null)" for a null reference, so the untouched name has to be an empty
    // string.
    EXPECT_EQ(Text(FieldValue<MonoString*>(first, "name")), "");
    EXPECT_EQ(FieldValue<Vector3f>(second, "place"), Vector3f(1, 2, 3));

    const std::vector<MonoObject*> detours = ListItems(FieldValue<MonoObject*>(holder, "detours"));
    ASSERT_EQ(detours.size(), 3u);
    ASSERT_TRUE(detours[0] != nullptr && detours[1] != nullptr && detours[2] != nullptr);
    EXPECT_EQ(Ints(FieldValue<MonoArray*>(detours[0], "stops")), std::vector<int32_t>{5});
    EXPECT_EQ(Text(FieldValue<MonoString*>(detours[1], "name")), "");
    EXPECT_EQ(Text(FieldValue<MonoString*>(detours[2], "name")), "far");

    // The colour is read as one 32-bit number because only the size has to match. Its bytes are
    // then compared in memory order, so 1, 2, 3, 4 is expected whatever the byte order of the
    // machine.
    const uint32_t tint = FieldValue<uint32_t>(holder, "tint");
    const uint8_t* tintBytes = reinterpret_cast<const uint8_t*>(&tint);
    EXPECT_EQ(std::vector<int>(tintBytes, tintBytes + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(ColourBytes(FieldValue<MonoArray*>(holder, "tints")), (std::vector<int>{255, 0, 0, 255, 0, 128, 255, 64}));

    // The sheet is the loaded asset of the shared assets, on no game object.
    MonoObject* sheet = FieldValue<MonoObject*>(holder, "sheet");
    ASSERT_NE(sheet, nullptr) << capture.Text();
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(sheet)), "FieldSheet");
    EXPECT_EQ(FieldValue<int32_t>(sheet, "rows"), 3);
    const std::vector<MonoObject*> waypoints = ListItems(FieldValue<MonoObject*>(sheet, "waypoints"));
    ASSERT_EQ(waypoints.size(), 2u);
    EXPECT_EQ(Text(FieldValue<MonoString*>(waypoints[1], "name")), "upper");
    EXPECT_EQ(ColourBytes(FieldValue<MonoArray*>(sheet, "tints")), (std::vector<int>{10, 20, 30, 40}));
    const MonoBehaviour* asset = nullptr;
    // Goes back from the managed instance to its native object by comparing instances, since the
    // field gives only the managed side.
    for (const MonoBehaviour* behaviour : LoadedObjects<MonoBehaviour>(ClassID(MonoBehaviour)))
        asset = AsMono(behaviour->GetInstance()) == sheet ? behaviour : asset;
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetGameObject(), nullptr);
    EXPECT_TRUE(asset->IsPersistent());
    EXPECT_STREQ(asset->GetName(), "Sheet");

    for (const char* fault : {"Script error", "couldn't be loaded", "could not be instantiated", "different serialization layout",
                              "Exception:"})
        EXPECT_FALSE(capture.Contains(fault)) << capture.Text();
    StopPreloading();
}

// The descriptions are well formed, so parsing must succeed; it is writing the bundle, where
// values meet the types of the script's fields, that must fail.
TEST(ScriptFields, FieldValuesTheScriptCannotTakeAreRefused)
{
    LogCapture startup;
    ASSERT_TRUE(StartPlayer()) << startup.Text();
    // Some cases sit right at a limit. "tints 255 0 0 256" has the four numbers of one whole
    // element, but 256 is above 255; "tints 1 2 3" stays in range, but three numbers fill no
    // element. Both give the same message. The index 65536 is the first one refused, 65535 being
    // the last below the limit.
    const struct
    {
        // The rest of a field line: the dotted path of the field, a space and the value, which may
        // be several words.
        const char* field;
        const char* error;
    } cases[] = {
        {"count many", "the value 'many' of the field 'count' is no value of its type"},
        {"speed 1.5x", "the value '1.5x' of the field 'speed' is no value of its type"},
        {"steps 1 two", "the value '1 two' of the field 'steps' has an element that is no value of its type"},
        {"target Nowhere", "the value 'Nowhere' of the field 'target' names no game object or asset of this file"},
        {"unknown 1", "the script has no field 'unknown'"},
        {"tint 1 2 3", "the value '1 2 3' of the field 'tint' is not 4 numbers from 0 to 255"},
        {"tints 255 0 0 256", "the value '255 0 0 256' of the field 'tints' is not a whole number of elements of 4 numbers from 0 to 255"},
        {"tints 1 2 3", "the value '1 2 3' of the field 'tints' is not a whole number of elements of 4 numbers from 0 to 255"},
        {"route.first.name a", "the field 'route.first.name' has an element index that is no number below 65536"},
        {"detours.65536.name a", "the field 'detours.65536.name' has an element index that is no number below 65536"},
        {"names.0.name a", "the field 'names.0.name' indexes a list of no serializable record"},
        {"detours.1 a", "the field 'detours.1' names an element but none of its fields"},
        {"sheet Holder", "the value 'Holder' of the field 'sheet' names a game object without a component of its class"},
    };
    for (const auto& c : cases)
    {
        // The case "count many" makes the last line " field count many". The only game object is
        // Holder itself, which is why "Nowhere" names nothing, while "sheet Holder" finds an
        // object that lacks the wanted class.
        const std::string text = std::string("file level0\n gameobject Holder\n script ScriptFields.dll Fields.FieldHolder\n field ") +
                                 c.field + "\n";
        BundleDescription description;
        EngineString error;
        ASSERT_TRUE(ParseBundleDescription(text, description, error)) << error;
        TemporaryFolder folder;
        // Each case has a capture and a folder of its own, so neither a message nor a file of the
        // case before can decide its result.
        LogCapture capture;
        EXPECT_FALSE(WriteBundle(description, folder.Path())) << c.field;
        EXPECT_TRUE(capture.Contains(c.error)) << capture.Text();
    }
}

// A script asset's class derives from ScriptableObject, a script component's from MonoBehaviour.
TEST(ScriptFields, AScriptAssetOrComponentOfTheOtherKindOfClassIsRefused)
{
    LogCapture startup;
    ASSERT_TRUE(StartPlayer()) << startup.Text();
    // The first two cases swap the kinds of class. The third uses the right kind with a bad array
    // element inside a list's record, to show that asset fields are checked like component fields
    // and that the message names the class.
    const struct
    {
        // The whole description, as the cases differ in the file they describe and not just in a
        // field line.
        const char* text;
        const char* error;
    } cases[] = {
        {"file sharedassets0.assets\n scriptasset Holder ScriptFields.dll Fields.FieldHolder\n",
         "the class Fields.FieldHolder of ScriptFields.dll of the script asset 'Holder' derives from no ScriptableObject"},
        {"file level0\n gameobject Sheet\n script ScriptFields.dll Fields.FieldSheet\n",
         "the class Fields.FieldSheet of ScriptFields.dll is no script component"},
        {"file sharedassets0.assets\n scriptasset Sheet ScriptFields.dll Fields.FieldSheet\n assetfield waypoints.0.stops 1 x\n",
         "Fields.FieldSheet: the value '1 x' of the field 'waypoints.0.stops' has an element that is no value of its type"},
    };
    for (const auto& c : cases)
    {
        BundleDescription description;
        EngineString error;
        ASSERT_TRUE(ParseBundleDescription(c.text, description, error)) << error;
        TemporaryFolder folder;
        LogCapture capture;
        EXPECT_FALSE(WriteBundle(description, folder.Path())) << c.text;
        EXPECT_TRUE(capture.Contains(c.error)) << capture.Text();
    }
}
}
