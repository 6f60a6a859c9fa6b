/*
 * Tests the layer between native objects and managed ones: wrappers, strings, arrays, classes and
 * the file and line taken from a stack trace. The tests run inside the runtime that the global
 * environment started, and the wrapper tests make their native objects with NewScriptingTestObject
 * and destroy them by hand. Where an error must surface as a managed exception, a test goes
 * through a managed method that calls back into native code. The stack trace tests change the
 * process's current directory and put it back.
 */
#include <gtest/gtest.h>

#include <thread>

#include "LogCapture.h"
#include "Runtime/Files/CurrentDirectory.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "ScriptingTestEnvironment.h"
#include "ScriptingTestObjects.h"

namespace
{
// The native side of the internal call. For a dead wrapper the conversion raises a managed
// exception and does not return, so GetInstanceID is not reached on a null pointer.
int ResolveInstanceID(MonoObject* wrapper)
{
    return ScriptingObjectToNativeOrThrow<ScriptingTestTransform>(AsScripting(wrapper))->GetInstanceID();
}

// Calls the test internal call that resolves a wrapper; the exception's class name or "".
std::string ResolveThroughInternalCall(ScriptingObjectPtr wrapper, int& instanceID)
{
    // The static's initialiser runs once, however many tests call this. It must come before the
    // invoke, since Mono looks the native function up by this name when the managed method calls
    // it.
    static const bool registered = [] {
        mono_add_internal_call("TamsoTests.WrapperProbe::ResolveInstanceID", reinterpret_cast<const void*>(&ResolveInstanceID));
        return true;
    }();
    (void)registered;
    MonoMethod* method = mono_class_get_method_from_name(ScriptingTest::TestClass("WrapperProbe"), "ResolveInstanceID", 1);
    // mono_runtime_invoke takes a reference argument as the object pointer itself, not as a
    // pointer to it.
    void* arguments[] = {AsMono(wrapper)};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    // After an exception there is no result to unbox, and instanceID keeps the caller's value.
    if (exception != nullptr)
        return mono_class_get_name(mono_object_get_class(exception));
    // Mono returns a value type boxed, so the int is read from inside the box.
    instanceID = *static_cast<int*>(mono_object_unbox(result));
    return "";
}

TEST(ScriptingWrappers, EngineObjectsGetOneWrapperHoldingIDAndPointer)
{
    ScriptingTestTransform* transform = NewScriptingTestObject<ScriptingTestTransform>();
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(transform);
    ASSERT_NE(wrapper, nullptr);
    // A second request must return the first wrapper, since managed code compares wrappers by
    // reference.
    EXPECT_EQ(GetOrCreateScriptingWrapper(transform), wrapper);
    EXPECT_EQ(GetScriptingObjectClass(wrapper), FindEngineScriptingClass("Transform", false));
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), transform->GetInstanceID());
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(wrapper), transform);
    // Looking up by ID leads to the same wrapper too, not to a second one.
    EXPECT_EQ(ScriptingObjectFromInstanceID(transform->GetInstanceID()), wrapper);
    int resolved = 0;
    EXPECT_EQ(ResolveThroughInternalCall(wrapper, resolved), "");
    EXPECT_EQ(resolved, transform->GetInstanceID());
    DestroyAndDeleteObject(transform);
}

// A script component has no wrapper made on demand: the result is null, the same as for a null
// object.
TEST(ScriptingWrappers, ScriptComponentsGetNoWrapperHere)
{
    ScriptingTestScriptComponent* component = NewScriptingTestObject<ScriptingTestScriptComponent>();
    EXPECT_EQ(GetOrCreateScriptingWrapper(component), nullptr);
    EXPECT_EQ(GetOrCreateScriptingWrapper(nullptr), nullptr);
    DestroyAndDeleteObject(component);
}

// Managed code can hold a wrapper longer than its native object lives. Destroying the object
// clears the wrapper's pointer but leaves its ID.
TEST(ScriptingWrappers, ADestroyedObjectRaisesNullReferenceAndComparesEqualToNull)
{
    ScriptingTestTransform* first = NewScriptingTestObject<ScriptingTestTransform>();
    ScriptingTestTransform* second = NewScriptingTestObject<ScriptingTestTransform>();
    ScriptingObjectPtr firstWrapper = GetOrCreateScriptingWrapper(first);
    ScriptingObjectPtr secondWrapper = GetOrCreateScriptingWrapper(second);
    // Read now, because the object is gone when the wrapper's ID is checked against it.
    const int firstID = first->GetInstanceID();
    EXPECT_FALSE(CompareBaseObjects(firstWrapper, secondWrapper));
    EXPECT_FALSE(CompareBaseObjects(firstWrapper, nullptr));
    EXPECT_TRUE(CompareBaseObjects(firstWrapper, firstWrapper));

    DestroyAndDeleteObject(first);
    DestroyAndDeleteObject(second);
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(firstWrapper), nullptr);
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(firstWrapper), firstID);
    EXPECT_FALSE(IsScriptingWrapperAlive(firstWrapper));
    EXPECT_TRUE(CompareBaseObjects(firstWrapper, nullptr));
    EXPECT_TRUE(CompareBaseObjects(nullptr, firstWrapper));
    // These two differed while their objects lived. Now both count as null, so they compare equal
    // although their IDs differ.
    EXPECT_TRUE(CompareBaseObjects(firstWrapper, secondWrapper));
    int resolved = 0;
    EXPECT_EQ(ResolveThroughInternalCall(firstWrapper, resolved), "NullReferenceException");
}

TEST(ScriptingWrappers, AWrapperFoundOnlyByTheIDOfAScriptComponentIsDead)
{
    ScriptingTestScriptComponent* component = NewScriptingTestObject<ScriptingTestScriptComponent>();
    ScriptingObjectPtr fresh = NewScriptingObjectForClassID(ClassID(Transform));
    // Bound by hand, because GetOrCreateScriptingWrapper makes no wrapper for a script component.
    ScriptingObjectPtr wrapper = BindScriptingWrapper(fresh, component);
    // Without the pointer only the ID still leads to the component. The component exists, yet the
    // wrapper must count as dead.
    ClearScriptingWrapperCachedPtr(wrapper);
    EXPECT_FALSE(IsScriptingWrapperAlive(wrapper));
    // Undoes the binding made by hand before the component goes.
    component->SetCachedScriptingObject(nullptr);
    DestroyAndDeleteObject(component);
}

// Both threads may find no wrapper and start to make one; the object must still end up with a
// single wrapper that both receive.
TEST(ScriptingWrappers, TwoThreadsBindingOneObjectGetTheSameWrapper)
{
    ScriptingTestTransform* transform = NewScriptingTestObject<ScriptingTestTransform>();
    ScriptingObjectPtr results[2] = {};
    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
    {
        // The index is captured by value because the loop changes it while the thread runs. The
        // rest may go by reference, as the joins below come before any of it leaves scope.
        threads[i] = std::thread([&, i] {
            // A native thread has to be attached before it touches managed objects, and detached
            // before it ends.
            AttachCurrentThreadToScripting(mono_get_root_domain());
            results[i] = GetOrCreateScriptingWrapper(transform);
            DetachCurrentThreadFromScripting();
        });
    }
    // Each thread writes its own slot and the slots are read only after both joins, so they need
    // no lock.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_NE(results[0], nullptr);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(transform->GetCachedScriptingObject(), results[0]);
    DestroyAndDeleteObject(transform);
}

// The bytes 0xff and 0xfe never occur in UTF-8. One of them empties the whole string: "a\xff"
// gives length 0, not 1 for the leading letter.
TEST(ScriptingStrings, NullAndBrokenTextGiveTheEmptyString)
{
    for (ScriptingStringPtr text : {CreateScriptingString(nullptr), CreateScriptingString("a\xff\xfe"),
                                    CreateScriptingStringWithLength("a\xff", 2), CreateScriptingStringFromUTF16(nullptr)})
    {
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(ScriptingStringArgLength(text), 0);
    }
    EXPECT_EQ(ScriptingStringToStdString(nullptr), "");
}

TEST(ScriptingStrings, LongAndNonASCIIStringsConvertLikeShortOnes)
{
    const std::string longText(257, 'x');
    EXPECT_EQ(ScriptingStringToStdString(CreateScriptingStringFromStdString(longText)), longText);
    EXPECT_EQ(ScriptingStringToStdString(CreateScriptingString("caf\xc3\xa9")), "caf\xc3\xa9");
    // U+00E9 is one UTF-16 unit but two UTF-8 bytes, so this text has length 2 as a managed string
    // and 3 bytes as a std::string.
    const uint16_t utf16[] = {'h', 0x00e9, 0};
    EXPECT_EQ(ScriptingStringToStdString(CreateScriptingStringFromUTF16(utf16)), "h\xc3\xa9");
    EXPECT_EQ(ScriptingStringArgLength(CreateScriptingStringFromUTF16(utf16)), 2);
}

TEST(ScriptingStrings, ArgumentsStopAtAnEmbeddedZero)
{
    std::string output;
    // The length 5 is passed explicitly, so the managed string holds the zero and the two letters
    // after it. It is the conversion back that stops at "ab".
    ScriptingStringArgToStdString(output, CreateScriptingStringWithLength("ab\0cd", 5));
    EXPECT_EQ(output, "ab");
}

TEST(ScriptingStrings, ASCIICopyStopsAtTheFirstWideUnit)
{
    // ASCII ends at 127, so 200 stops the copy after two units and the 'c' behind it is not
    // reached.
    const uint16_t units[] = {'a', 'b', 200, 'c'};
    char output[4] = {};
    size_t copied = 0;
    EXPECT_FALSE(CopyASCIIFromUTF16(units, 4, output, copied));
    EXPECT_EQ(copied, 2u);
    EXPECT_FALSE(IsPureASCII(units, 4));
    EXPECT_TRUE(IsPureASCII(units, 2));
    // With a count of 2 the wide unit lies outside the range and the same input succeeds.
    EXPECT_TRUE(CopyASCIIFromUTF16(units, 2, output, copied));
}

TEST(ScriptingArrays, StringVectorsAndElementsCrossBothWays)
{
    // The empty string keeps its place, so the size is 3 and "three" stays at index 2.
    ScriptingArrayPtr array = StringVectorToScriptingArray({"one", "", "three"});
    ASSERT_EQ(GetScriptingArraySize(array), 3);
    EXPECT_EQ(ScriptingStringToStdString(GetScriptingArrayStringElement(array, 2)), "three");
    SetScriptingArrayStringElement(array, 1, CreateScriptingString("two"));
    EXPECT_EQ(ScriptingStringToStdString(GetScriptingArrayStringElement(array, 1)), "two");
    // A null array counts as an empty one.
    EXPECT_EQ(GetScriptingArraySize(nullptr), 0);

    ScriptingArrayPtr numbers = CreateScriptingArray(AsScripting(mono_get_int32_class()), 4);
    int32_t* elements = GetScriptingArrayElements<int32_t>(numbers);
    // Written through the raw element pointer and read back in two other ways, so all three must
    // agree that element 3 starts 12 bytes into the elements.
    elements[3] = 99;
    EXPECT_EQ(*static_cast<int32_t*>(GetScriptingArrayElementAddress(numbers, 3, sizeof(int32_t))), 99);
    EXPECT_EQ(mono_array_get(AsMono(numbers), int32_t, 3), 99);
}

// The size is the total over all dimensions, 3 * 4 = 12 and 2 * 2 * 2 = 8, not the length of the
// first one.
TEST(ScriptingArrays, RectangularArraysHaveTheirRank)
{
    ScriptingArrayPtr grid = CreateScriptingArray2D(3, 4, AsScripting(mono_get_single_class()));
    EXPECT_EQ(GetScriptingArraySize(grid), 12);
    EXPECT_EQ(mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(AsMono(grid)))), 2);
    ScriptingArrayPtr cube = CreateScriptingArray3D(2, 2, 2, AsScripting(mono_get_byte_class()));
    EXPECT_EQ(GetScriptingArraySize(cube), 8);
}

TEST(ScriptingClasses, ClassIDsFollowTheEngineNamespace)
{
    EXPECT_EQ(GetClassIDFromScriptingClass(FindEngineScriptingClass("Component", false)), ClassID(Component));
    // ScriptableObject has no ID of its own here: it shares the one of MonoBehaviour. The test's
    // own class, outside the engine's, gives -1.
    EXPECT_EQ(GetClassIDFromScriptingClass(FindEngineScriptingClass("ScriptableObject", false)), ClassID(MonoBehaviour));
    EXPECT_EQ(GetClassIDFromScriptingClass(AsScripting(ScriptingTest::TestClass("Invoked"))), -1);
    uint8_t yes = 1;
    uint8_t no = 0;
    EXPECT_TRUE(IsScriptingBoxedTrue(AsScripting(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes))));
    EXPECT_FALSE(IsScriptingBoxedTrue(AsScripting(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &no))));
    int32_t one = 1;
    // The boxed type counts as well as the value: an int32 of 1 is not a boolean true.
    EXPECT_FALSE(IsScriptingBoxedTrue(AsScripting(mono_value_box(mono_domain_get(), mono_get_int32_class(), &one))));
    EXPECT_FALSE(IsScriptingBoxedTrue(nullptr));
    ScriptingObjectPtr type = ScriptingClassToSystemType(AsScripting(ScriptingTest::TestClass("Invoked")));
    EXPECT_EQ(GetScriptingObjectTypeClass(type), AsScripting(ScriptingTest::TestClass("Invoked")));
}

// One trace and the location expected from it; line -1 with an empty file means that no frame
// names one.
struct StackTraceCase
{
    const char* name;
    const char* trace;
    int line;
    const char* file;
};

class StackTraceFileAndLine : public testing::TestWithParam<StackTraceCase>
{
};

TEST_P(StackTraceFileAndLine, TakesTheGamesFrame)
{
    // The current directory decides which absolute paths belong to the game, so a made-up folder
    // is set to match the traces.
    SetCurrentDirectory("/game/Data");
    // These starting values are also what NoLocation expects, so that case holds whether the
    // parser resets them or leaves them alone.
    int line = -1;
    std::string file;
    ParseStackTraceFileAndLine(GetParam().trace, line, file);
    EXPECT_EQ(line, GetParam().line);
    EXPECT_EQ(file, GetParam().file);
    // The directory is shared by the whole process, so later tests need the data folder back.
    SetCurrentDirectory(ScriptingTest::DataFolder());
}

INSTANTIATE_TEST_SUITE_P(Traces, StackTraceFileAndLine, testing::Values(
    StackTraceCase{"GameFrameBelowEngine", "A.B () (at /usr/src/Engine.cs:7)\nGame.Update () (at Assets/Game.cs:42)\n", 42, "Assets/Game.cs"},
    StackTraceCase{"OnlyEngineFrames", "A.B () (at /usr/src/Engine.cs:7)\nC.D () (at /usr/src/Other.cs:9)\n", 7, "/usr/src/Engine.cs"},
    StackTraceCase{"FrameInDataFolder", "A.B () (at /game/Data/Game.cs:3)\nC.D () (at Assets/Game.cs:42)\n", 3, "/game/Data/Game.cs"},
    StackTraceCase{"BackslashPath", "Game.Update () (at Assets\\Scripts\\Game.cs:12)\n", 12, "Assets/Scripts/Game.cs"},
    StackTraceCase{"NoLocation", "Game.Update ()\n", -1, ""}),
    [](const testing::TestParamInfo<StackTraceCase>& info) { return info.param.name; });
}
