/*
 * Exercises generated bindings from the managed side: each test invokes a probe member through the
 * Mono runtime and checks the returned value, the changed native object or the exception raised. A
 * global environment starts scripting once with the engine's and the probe's calls registered, and
 * each fixture test then gets its own scene scope. Call is the path the fixture tests take into
 * managed code, and it stores the exception that Raised turns into text. The last tests need no
 * scene, as they look at the registration tables themselves.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BindingChecks.h"
#include "Bindings/BindingProbeBindings.h"
#include "Bindings/EngineBindings.h"
#include "Classes/App/InternalCalls.h"
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Support/ManagedStatics.h"
#include "Support/SceneObjectsScope.h"
#include "Support/ScriptingStartup.h"

namespace
{
// The avatar calls make avatars.
void SupplyProbeClasses()
{
    RegisterClassImplementation<Avatar>();
}

// Both sets are registered because the test assembly declares the engine's calls and the probe's
// together; the last test compares that union.
void RegisterProbeCalls()
{
    RegisterEngineBindings();
    RegisterBindingProbeBindings();
}

// The engine's and the probe's calls over the test build of the engine assembly.
class ProbeScriptingEnvironment : public testing::Environment
{
public:
    // Runs once, before the first test, so the tests share one runtime and its loaded assemblies.
    void SetUp() override
    {
        TestSupport::StartScripting({&RegisterProbeCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "BindingSurvey.dll", &SupplyProbeClasses});
    }
};

// Registered during static initialization, which is ahead of the test run. The framework takes
// ownership and deletes the environment.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ProbeScriptingEnvironment);

// The layout of TamsoEngine.BindingProbeVector.
struct ProbeVector
{
    float x, y, z;
};

// Relies on the environment having loaded the engine assembly; an unknown name gives null.
MonoClass* EngineClass(const char* name)
{
    return mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kEngineAssembly), "TamsoEngine", name);
}

MonoString* String(const char* text)
{
    return mono_string_new(mono_domain_get(), text);
}

// Takes a MonoObject because that is what an invocation returns; the object must really be a
// string.
std::string Text(MonoObject* text)
{
    return TestSupport::ToStdString(reinterpret_cast<MonoString*>(text));
}

// Calls the probe members through the runtime, as scripts do, and keeps what they raise.
class BindingMarshallingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Scene.emplace(TestSupport::FunctionGameClock{[] { return 0.0; }, [] { return 0; }});
    }
    void TearDown() override { m_Scene.reset(); }

    // Finds the method by name and parameter count. Arguments follow the runtime's convention: a
    // value type is passed as a pointer to the value, a reference type as the object pointer
    // itself, and a ref or out parameter as a pointer to its storage. An unknown method fails the
    // test and returns null without invoking anything.
    MonoObject* Call(const char* className, const char* method, int parameters, MonoObject* self = nullptr,
                     std::vector<void*> arguments = {})
    {
        MonoMethod* found = mono_class_get_method_from_name(EngineClass(className), method, parameters);
        EXPECT_NE(found, nullptr) << className << "." << method;
        if (found == nullptr)
            return nullptr;
        // Cleared before each invocation so that Raised speaks of this call and not of an earlier
        // exception.
        m_Raised = nullptr;
        return mono_runtime_invoke(found, self, arguments.empty() ? nullptr : arguments.data(), &m_Raised);
    }
    MonoObject* Probe(const char* method, int parameters, std::vector<void*> arguments = {})
    {
        return Call("BindingProbe", method, parameters, nullptr, std::move(arguments));
    }
    // Copies the value out of its box. The box must not be null, and T must have the layout of the
    // managed type, since nothing is converted.
    template<class T>
    static T Unbox(MonoObject* boxed)
    {
        return *static_cast<T*>(mono_object_unbox(boxed));
    }

    // What the last call raised: "Namespace.Class: message", or "" when nothing.
    std::string Raised() const
    {
        if (m_Raised == nullptr)
            return "";
        MonoClass* klass = mono_object_get_class(m_Raised);
        // The property is looked up on System.Exception, where it is declared, so this works for
        // any derived exception; the name printed still comes from the raised object's own class.
        MonoProperty* message = mono_class_get_property_from_name(mono_get_exception_class(), "Message");
        MonoObject* text = mono_property_get_value(message, m_Raised, nullptr, nullptr);
        return std::string(mono_class_get_namespace(klass)) + "." + mono_class_get_name(klass) + ": " + Text(text);
    }

    static Tamso::GameObject& MakeGameObject(const char* name = "Probe")
    {
        return CreateGameObject(name, "Transform", nullptr);
    }
    static MonoObject* WrapperOf(Object* object) { return AsMono(GetOrCreateScriptingWrapper(object)); }
    // Elements may be null. They are stored with mono_array_setref, which tells the collector
    // about each reference.
    static MonoArray* ObjectArray(const char* className, const std::vector<MonoObject*>& elements)
    {
        MonoArray* array = mono_array_new(mono_domain_get(), EngineClass(className), elements.size());
        for (size_t i = 0; i < elements.size(); ++i)
            mono_array_setref(array, i, elements[i]);
        return array;
    }

private:
    // Optional so that the scope opens in SetUp and closes in TearDown instead of following the
    // fixture's construction.
    std::optional<TestSupport::SceneObjectsScope> m_Scene;
    MonoObject* m_Raised = nullptr;
};

// Each direction is checked against the native object: a managed write is read natively, and a
// native write is read through the managed getters. A setter and getter sharing the same mistake
// could not cancel each other out.
TEST_F(BindingMarshallingTest, InstanceCallsReachTheNativeObjectWrappedAndUnwrapped)
{
    Tamso::GameObject& gameObject = MakeGameObject();
    Transform& transform = *gameObject.GetTransform();
    MonoObject* managed = WrapperOf(&transform);
    ProbeVector position{1.0F, 2.0F, 3.0F};
    Call("Transform", "set_probePosition", 1, managed, {&position});
    EXPECT_EQ(Raised(), "");
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(1.0F, 2.0F, 3.0F));

    transform.SetLocalPosition(Vector3f(4.0F, 5.0F, 6.0F));
    // The same property in its two call forms must give the same answer.
    for (const char* getter : {"get_probePosition", "get_probePositionUnwrapped"})
    {
        const ProbeVector read = Unbox<ProbeVector>(Call("Transform", getter, 0, managed));
        EXPECT_EQ(Raised(), "") << getter;
        EXPECT_EQ(Vector3f(read.x, read.y, read.z), Vector3f(4.0F, 5.0F, 6.0F)) << getter;
    }

    MakeGameObject("Child").GetTransform()->SetParent(&transform);
    EXPECT_EQ(Unbox<int>(Call("Transform", "ProbeChildCountUnwrapped", 0, managed)), 1);

    MonoObject* managedGameObject = WrapperOf(&gameObject);
    int layer = 5;
    Call("GameObject", "set_probeLayer", 1, managedGameObject, {&layer});
    EXPECT_EQ(gameObject.GetLayer(), 5U);
    EXPECT_EQ(Unbox<int>(Call("GameObject", "get_probeLayer", 0, managedGameObject)), 5);
}

// The wrapper normally caches its native pointer. With the cache cleared while the object is
// alive, the call must still reach the transform and raise nothing.
TEST_F(BindingMarshallingTest, AnUnwrappedCallFindsAnObjectWhoseWrapperLostItsCachedPointer)
{
    Transform& transform = *MakeGameObject().GetTransform();
    transform.SetLocalPosition(Vector3f(7.0F, 8.0F, 9.0F));
    MonoObject* managed = WrapperOf(&transform);
    ClearScriptingWrapperCachedPtr(AsScripting(managed));
    const ProbeVector read = Unbox<ProbeVector>(Call("Transform", "get_probePositionUnwrapped", 0, managed));
    EXPECT_EQ(Raised(), "");
    EXPECT_EQ(Vector3f(read.x, read.y, read.z), Vector3f(7.0F, 8.0F, 9.0F));
}

// The parameter count both selects the method and decides whether the destroyed-object test passes
// an argument.
struct InstanceCall
{
    const char* className;
    const char* method;
    int parameters;
};

class DestroyedObjectTest : public BindingMarshallingTest, public testing::WithParamInterface<InstanceCall>
{
};

// Covers wrapped and unwrapped calls alike: a managed object that outlives its native one gives an
// exception with an empty message, hence nothing after the colon and space.
TEST_P(DestroyedObjectTest, RaisesTheEmptyNullReferenceException)
{
    Tamso::GameObject& gameObject = MakeGameObject();
    const bool onGameObject = std::string(GetParam().className) == "GameObject";
    // The wrapper is taken while the object lives, because afterwards there is no native object to
    // ask. Destroying the game object takes its transform with it, so both kinds of case use the
    // same destruction.
    MonoObject* managed = WrapperOf(onGameObject ? static_cast<Object*>(&gameObject) : gameObject.GetTransform());
    DestroyObjectWithChecks(&gameObject);
    ProbeVector point{1.0F, 0.0F, 0.0F};
    int layer = 1;
    std::vector<void*> arguments;
    // One-parameter calls still need a valid argument of the right type: an int for the layer, a
    // vector for the transform calls.
    if (GetParam().parameters == 1)
        arguments.push_back(onGameObject ? static_cast<void*>(&layer) : static_cast<void*>(&point));
    Call(GetParam().className, GetParam().method, GetParam().parameters, managed, arguments);
    EXPECT_EQ(Raised(), "System.NullReferenceException: ");
}

INSTANTIATE_TEST_SUITE_P(Calls, DestroyedObjectTest,
                         testing::Values(InstanceCall{"Transform", "get_probePosition", 0},
                                         InstanceCall{"Transform", "set_probePosition", 1},
                                         InstanceCall{"Transform", "get_probePositionUnwrapped", 0},
                                         InstanceCall{"Transform", "ProbeTransformPoint", 1},
                                         InstanceCall{"Transform", "ProbeChildCountUnwrapped", 0},
                                         InstanceCall{"GameObject", "get_probeLayer", 0},
                                         InstanceCall{"GameObject", "set_probeLayer", 1}),
                         [](const testing::TestParamInfo<InstanceCall>& info) {
                             // Class and method joined by an underscore give each case a unique
                             // name made only of characters the framework accepts.
                             return std::string(info.param.className) + "_" + info.param.method;
                         });

TEST_F(BindingMarshallingTest, StringsCrossBothWaysAsUTF8)
{
    EXPECT_EQ(Text(Probe("Concat", 2, {String("Grüße, "), String("Welt ✓")})), "Grüße, Welt ✓");
    const std::string longText(300, 'a');
    EXPECT_EQ(Text(Probe("Concat", 2, {String(longText.c_str()), String("b")})), longText + "b");
    // Concat treats null as empty text, while IsNull just below has to tell null from an empty
    // string, so the difference survives the crossing.
    EXPECT_EQ(Text(Probe("Concat", 2, {nullptr, String("x")})), "x");
    EXPECT_TRUE(Unbox<bool>(Probe("IsNull", 1, {nullptr})));
    EXPECT_FALSE(Unbox<bool>(Probe("IsNull", 1, {String("")})));
    // The length is in UTF-8 bytes, not characters: three one-byte letters plus two bytes each for
    // ü and ß make 7.
    EXPECT_EQ(Unbox<int>(Probe("Length", 1, {String("Grüße")})), 7);
    // An out string is written only when the body stores one.
    int number = 42;
    MonoString* text = String("before");
    // Passes the address of the local string pointer, so a stored result replaces the pointer and
    // leaves the old string object alone.
    EXPECT_TRUE(Unbox<bool>(Probe("Describe", 2, {&number, &text})));
    EXPECT_EQ(Text(reinterpret_cast<MonoObject*>(text)), "42");
    number = -1;
    text = String("kept");
    EXPECT_FALSE(Unbox<bool>(Probe("Describe", 2, {&number, &text})));
    EXPECT_EQ(Text(reinterpret_cast<MonoObject*>(text)), "kept");
}

TEST_F(BindingMarshallingTest, ValueStructsAndStructResultsCrossByReference)
{
    ProbeVector vector{1.0F, 2.0F, 3.0F};
    float factor = 2.0F;
    const ProbeVector scaled = Unbox<ProbeVector>(Probe("Scale", 2, {&vector, &factor}));
    EXPECT_EQ(Vector3f(scaled.x, scaled.y, scaled.z), Vector3f(2.0F, 4.0F, 6.0F));
    // The source vector must be unchanged, although it crosses by reference.
    EXPECT_EQ(Vector3f(vector.x, vector.y, vector.z), Vector3f(1.0F, 2.0F, 3.0F));

    ProbeVector sides{3.0F, 4.0F, 0.0F};
    float length = 0.0F;
    int calls = 1;
    // One call with three kinds of parameter: sides is read, length is written as sqrt(9 + 16) =
    // 5, and calls is read and written, going from 1 to 2.
    Probe("Split", 3, {&sides, &length, &calls});
    EXPECT_EQ(length, 5.0F);
    EXPECT_EQ(calls, 2);

    ProbeVector first{1.0F, 2.0F, 3.0F};
    ProbeVector second{4.0F, 5.0F, 6.0F};
    Probe("Swap", 2, {&first, &second});
    EXPECT_EQ(Vector3f(first.x, first.y, first.z), Vector3f(4.0F, 5.0F, 6.0F));
    EXPECT_EQ(Vector3f(second.x, second.y, second.z), Vector3f(1.0F, 2.0F, 3.0F));
    // Runs on the swapped value, so first is (4, 5, 6) here and the result is (-4, -5, -6).
    const ProbeVector negated = Unbox<ProbeVector>(Probe("Negate", 1, {&first}));
    EXPECT_EQ(Vector3f(negated.x, negated.y, negated.z), Vector3f(-4.0F, -5.0F, -6.0F));

    Tamso::GameObject& parent = MakeGameObject("Parent");
    // With only a shift of 10 along x, the local point (1, 2, 3) becomes (11, 2, 3) in the world.
    parent.GetTransform()->SetLocalPosition(Vector3f(10.0F, 0.0F, 0.0F));
    ProbeVector point{1.0F, 2.0F, 3.0F};
    const ProbeVector world =
        Unbox<ProbeVector>(Call("Transform", "ProbeTransformPoint", 1, WrapperOf(parent.GetTransform()), {&point}));
    EXPECT_EQ(Vector3f(world.x, world.y, world.z), Vector3f(11.0F, 2.0F, 3.0F));
}

TEST_F(BindingMarshallingTest, EnumsAndBoolsCrossAsTheirValues)
{
    // The modes form a cycle of three: forward from 0 gives 1, backward from 0 wraps to 2, and
    // forward from 2 wraps to 0.
    for (const auto& [mode, backwards, next] : {std::tuple{0, false, 1}, std::tuple{0, true, 2}, std::tuple{2, false, 0}})
    {
        int from = mode;
        bool reverse = backwards;
        EXPECT_EQ(Unbox<int>(Probe("Next", 2, {&from, &reverse})), next) << mode << " " << backwards;
    }
}

TEST_F(BindingMarshallingTest, ArraysOfValuesAreReadInPlaceAndMadeWithTheirElementClass)
{
    MonoArray* values = mono_array_new(mono_domain_get(), mono_get_int32_class(), 4);
    for (int i = 0; i < 4; ++i)
        mono_array_set(values, int32_t, i, i + 1);
    // 1 + 2 + 3 + 4 is 10, and a null array counts as one without elements.
    EXPECT_EQ(Unbox<int>(Probe("Sum", 1, {values})), 10);
    EXPECT_EQ(Unbox<int>(Probe("Sum", 1, {nullptr})), 0);

    MonoArray* floats = mono_array_new(mono_domain_get(), mono_get_single_class(), 2);
    mono_array_set(floats, float, 0, 1.5F);
    mono_array_set(floats, float, 1, -2.0F);
    // Nothing is returned; the doubled values must show up in the very array that was passed,
    // which a marshalled copy would not achieve.
    Probe("Double", 1, {floats});
    EXPECT_EQ(mono_array_get(floats, float, 0), 3.0F);
    EXPECT_EQ(mono_array_get(floats, float, 1), -4.0F);

    int count = 3;
    MonoArray* range = reinterpret_cast<MonoArray*>(Probe("Range", 1, {&count}));
    ASSERT_NE(range, nullptr);
    // The element class is checked as well as the contents, since an array of another four-byte
    // type would hold the same bits.
    EXPECT_EQ(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(range))), mono_get_int32_class());
    ASSERT_EQ(mono_array_length(range), 3U);
    EXPECT_EQ(mono_array_get(range, int32_t, 2), 2);

    ProbeVector vector{1.0F, 2.0F, 3.0F};
    count = 2;
    MonoArray* repeated = reinterpret_cast<MonoArray*>(Probe("Repeat", 2, {&vector, &count}));
    ASSERT_NE(repeated, nullptr);
    EXPECT_EQ(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(repeated))),
              EngineClass("BindingProbeVector"));
    ASSERT_EQ(mono_array_length(repeated), 2U);
    EXPECT_EQ(mono_array_get(repeated, ProbeVector, 1).z, 3.0F);

    MonoArray* modes = reinterpret_cast<MonoArray*>(Probe("Modes", 0));
    ASSERT_NE(modes, nullptr);
    // The elements are read as 32-bit integers below, but the array must be one of the enum type
    // and not of plain int.
    EXPECT_EQ(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(modes))),
              EngineClass("BindingProbeMode"));
    ASSERT_EQ(mono_array_length(modes), 3U);
    EXPECT_EQ(mono_array_get(modes, int32_t, 0), 2);
}

TEST_F(BindingMarshallingTest, StringArraysCrossBothWays)
{
    MonoArray* words = reinterpret_cast<MonoArray*>(Probe("Words", 1, {String("a bc déf")}));
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(mono_array_length(words), 3U);
    EXPECT_EQ(Text(reinterpret_cast<MonoObject*>(mono_array_get(words, MonoString*, 2))), "déf");
    // The total is in UTF-8 bytes: 1 for "a", 2 for "bc" and 4 for "déf", whose é takes two.
    EXPECT_EQ(Unbox<int>(Probe("TotalLength", 1, {words})), 7);
    EXPECT_EQ(Unbox<int>(Probe("TotalLength", 1, {nullptr})), 0);
}

TEST_F(BindingMarshallingTest, EngineObjectsCrossAsTheirWrappers)
{
    Tamso::GameObject& gameObject = MakeGameObject("Kept");
    MonoObject* managed = WrapperOf(&gameObject);
    // Identity is compared, not equality: an object that crosses and returns must come back as the
    // same wrapper.
    EXPECT_EQ(Probe("Echo", 1, {managed}), managed);
    EXPECT_EQ(Probe("Echo", 1, {nullptr}), nullptr);
    EXPECT_EQ(Probe("TransformOf", 1, {managed}), WrapperOf(gameObject.GetTransform()));

    Tamso::GameObject& gone = MakeGameObject("Gone");
    MonoObject* managedGone = WrapperOf(&gone);
    // Read before the destruction, after which the native reference must not be used.
    const int goneID = gone.GetInstanceID();
    DestroyObjectWithChecks(&gone);
    // A destroyed object passed as an argument arrives as null when the call merely hands it on.
    // Its instance ID can still be read from the wrapper, while asking for its transform raises.
    EXPECT_EQ(Probe("Echo", 1, {managedGone}), nullptr);
    EXPECT_EQ(Unbox<int>(Probe("InstanceID", 1, {managedGone})), goneID);
    Probe("TransformOf", 1, {managedGone});
    EXPECT_EQ(Raised(), "System.NullReferenceException: ");
}

TEST_F(BindingMarshallingTest, ArraysOfObjectsResolveEachElementAndComeBackAsWrappers)
{
    Tamso::GameObject& first = MakeGameObject("First");
    Tamso::GameObject& gone = MakeGameObject("Gone");
    Tamso::GameObject& last = MakeGameObject("Last");
    // The four elements cover a live object, one destroyed before the call, a null and another
    // live object. Only the two live ones come back, in their original order.
    MonoArray* objects = ObjectArray("GameObject", {WrapperOf(&first), WrapperOf(&gone), nullptr, WrapperOf(&last)});
    DestroyObjectWithChecks(&gone);
    MonoArray* live = reinterpret_cast<MonoArray*>(Probe("Live", 1, {objects}));
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(live))), EngineClass("GameObject"));
    ASSERT_EQ(mono_array_length(live), 2U);
    EXPECT_EQ(mono_array_get(live, MonoObject*, 0), WrapperOf(&first));
    EXPECT_EQ(mono_array_get(live, MonoObject*, 1), WrapperOf(&last));
}

// The names the generator gives each form, and the entries registered without the wrapper.
TEST(BindingProbeGroup, CallsAreNamedByTheirFormAndOnlyFastOnesGoUnwrapped)
{
    // In this table the names with an INTERNAL_ prefix are those of calls that pass or return a
    // vector struct; calls with only plain values, strings or objects keep the managed name. The
    // form is independent of that: both kinds of name occur wrapped and unwrapped.
    const std::vector<std::pair<std::string, ScriptingCallForm>> expected = {
        {"TamsoEngine.Transform::INTERNAL_get_probePosition", ScriptingCallForm::kWrapped},
        {"TamsoEngine.Transform::INTERNAL_set_probePosition", ScriptingCallForm::kWrapped},
        {"TamsoEngine.Transform::INTERNAL_get_probePositionUnwrapped", ScriptingCallForm::kUnwrapped},
        {"TamsoEngine.Transform::INTERNAL_CALL_ProbeTransformPoint", ScriptingCallForm::kWrapped},
        {"TamsoEngine.Transform::ProbeChildCountUnwrapped", ScriptingCallForm::kUnwrapped},
        {"TamsoEngine.GameObject::get_probeLayer", ScriptingCallForm::kUnwrapped},
        {"TamsoEngine.GameObject::set_probeLayer", ScriptingCallForm::kWrapped},
        {"TamsoEngine.BindingProbe::Concat", ScriptingCallForm::kWrapped},
        {"TamsoEngine.BindingProbe::Length", ScriptingCallForm::kUnwrapped},
        {"TamsoEngine.BindingProbe::INTERNAL_CALL_Scale", ScriptingCallForm::kWrapped},
        {"TamsoEngine.BindingProbe::INTERNAL_CALL_Split", ScriptingCallForm::kWrapped},
        {"TamsoEngine.BindingProbe::INTERNAL_CALL_Swap", ScriptingCallForm::kWrapped},
        {"TamsoEngine.BindingProbe::INTERNAL_CALL_Negate", ScriptingCallForm::kUnwrapped},
        {"TamsoEngine.BindingProbe::INTERNAL_CALL_Repeat", ScriptingCallForm::kWrapped},
    };
    for (const auto& [name, form] : expected)
    {
        const ScriptingInternalCall* found = nullptr;
        for (const ScriptingInternalCall& call : kBindingProbeBindings.calls)
        {
            if (name == call.name)
                found = &call;
        }
        // Stops the test at a missing name, because the next check reads through the pointer.
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->form, form) << name;
    }
}

TEST(BindingProbeGroup, TheTestBuildDeclaresExactlyTheRegisteredCallsAndItsStructsMatch)
{
    // The beginning and end come from separate calls, so the getters must return the same storage
    // each time.
    std::vector<const ScriptingBindingGroup*> groups(GetEngineAssemblyBindingGroups().begin(), GetEngineAssemblyBindingGroups().end());
    groups.insert(groups.end(), GetBindingProbeBindingGroups().begin(), GetBindingProbeBindingGroups().end());
    const std::vector<std::string> declared = BindingChecks::DeclaredEngineInternalCalls();
    // An empty survey means the survey itself failed; stopping here avoids reporting every
    // registered call as undeclared.
    ASSERT_FALSE(declared.empty());
    // Messages are gathered into one text so that a failure shows all mismatches at once. Names
    // are compared over both sets of groups, struct sizes over the probe's groups alone.
    std::string text;
    for (const std::string& message : BindingChecks::CompareWithDeclared(groups, declared))
        text += message + "\n";
    for (const std::string& message : BindingChecks::CheckStructLayouts(GetBindingProbeBindingGroups()))
        text += message + "\n";
    EXPECT_EQ(text, "");
}
}
