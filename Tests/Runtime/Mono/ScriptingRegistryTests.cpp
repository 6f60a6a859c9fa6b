/*
 * Tests the type and method registries apart from the script manager, using a provider and a
 * factory that count what reaches them. The type registry turns to the provider for names it has
 * not cached, the method registry resolves class names through the type registry, and the factory
 * makes and releases the method records. The counts therefore show which answers came from a
 * cache. Every test gets new registries, because cached answers, nulls included, would change
 * later lookups. The last test fills the table of common classes from the same parts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "LogCapture.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedClasses/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "ScriptingTestEnvironment.h"

namespace
{
// Finds classes in the core library and the test scripts, counting the questions.
class CountingProvider : public IScriptingTypeProvider
{
public:
    ScriptingClassPtr FindClass(const char* nameSpace, const char* name) override
    {
        ++questions;
        MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, name);
        // The test scripts are searched only after the core library misses, so a name held by both
        // resolves to the core library's class.
        if (klass == nullptr)
            klass = mono_class_from_name(ScriptingTest::TestScriptsImage(), nameSpace, name);
        return AsScripting(klass);
    }
    ScriptingClassPtr ProvideClass(ScriptingClassPtr handle) override { return handle; }
    int questions = 0;
};

// Counts the records the factory makes and releases.
class CountingFactory : public ScriptingMethodFactory_Mono
{
public:
    ScriptingMethod* Produce(ScriptingMethodPtr method) override
    {
        ++produced;
        return ScriptingMethodFactory_Mono::Produce(method);
    }
    void Release(ScriptingMethod* method) override
    {
        // Counted per record address, so that releasing the same record twice shows up as 2
        // instead of being lost in a total.
        ++released[method];
        ScriptingMethodFactory_Mono::Release(method);
    }
    int produced = 0;
    std::map<ScriptingMethod*, int> released;
};

class ScriptingRegistries : public testing::Test
{
protected:
    ScriptingClassPtr Class(const char* name) { return AsScripting(ScriptingTest::TestClass(name)); }
    ScriptingClassPtr ClassOf(const ScriptingMethod* method) { return AsScripting(mono_method_get_class(method->monoMethod)); }

    // Members are built in this order and destroyed in reverse, so the provider and the factory
    // exist for the whole life of the registries that are given them.
    CountingProvider m_Provider;
    CountingFactory m_Factory;
    ScriptingTypeRegistry m_Types{m_Provider};
    ScriptingMethodRegistry m_Methods{m_Factory, m_Types};
};

TEST_F(ScriptingRegistries, MissingTypeIsAskedForOnce)
{
    EXPECT_EQ(m_Types.GetType("TamsoTests", "NoSuchClass"), nullptr);
    EXPECT_EQ(m_Types.GetType("TamsoTests", "NoSuchClass"), nullptr);
    EXPECT_EQ(m_Provider.questions, 1);
    EXPECT_EQ(m_Types.GetType("TamsoTests", "RegistryBase"), Class("RegistryBase"));
    m_Types.Clear();
    m_Types.GetType("TamsoTests", "NoSuchClass");
    // One question for the missing class, one for RegistryBase, and one more for the missing class
    // after Clear dropped its cached null.
    EXPECT_EQ(m_Provider.questions, 3);
}

TEST_F(ScriptingRegistries, NamesCompareNamespaceThenName)
{
    EXPECT_NE(m_Types.GetType("System", "String"), nullptr);
    // Both pairs join to "SystemString". If the key were the joined text, this lookup would
    // wrongly find the cached String class, and the provider would be asked only once.
    EXPECT_EQ(m_Types.GetType("SystemS", "tring"), nullptr);
    EXPECT_EQ(m_Provider.questions, 2);
}

TEST_F(ScriptingRegistries, MethodOfABaseClassIsFoundAndCachedUnderTheDerivedClass)
{
    ScriptingMethod* method = m_Methods.GetMethod(Class("RegistryDerived"), "OnlyInBase");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(ClassOf(method), Class("RegistryBase"));
    // Both classes share a single record, which belongs to the base class. Releasing therefore
    // cannot simply go through the cache entry by entry.
    EXPECT_EQ(m_Methods.GetMethod(Class("RegistryBase"), "OnlyInBase"), method);
    EXPECT_EQ(m_Methods.GetMethod(Class("RegistryDerived"), "OnlyInBase"), method);
    EXPECT_EQ(m_Methods.GetMethod(Class("RegistryDerived"), "OnlyInBase", kDontSearchBaseClasses), method)
        << "the cached record answers whatever the search flags";
}

TEST_F(ScriptingRegistries, BaseClassesAreSkippedWhenAsked)
{
    // The flag takes effect because nothing is cached yet in this test's registry; a record found
    // earlier would be returned despite it.
    EXPECT_EQ(m_Methods.GetMethod(Class("RegistryDerived"), "OnlyInBase", kDontSearchBaseClasses), nullptr);
}

TEST_F(ScriptingRegistries, ACachedNullAnswersEveryLaterLookup)
{
    // The method takes an argument, so this filter rejects it and a null is cached for the class
    // and name. The filter is not part of the key, so the wider search below gets the same null;
    // in the reverse order both would find the method.
    EXPECT_EQ(m_Methods.GetMethod(Class("RegistryDerived"), "TakesOne", kMethodsWithoutArguments), nullptr);
    EXPECT_EQ(m_Methods.GetMethod(Class("RegistryDerived"), "TakesOne", kAnyMethod), nullptr);
}

TEST_F(ScriptingRegistries, FlagsFilterInstanceAndStaticMethods)
{
    ScriptingMethod* method = m_Methods.GetMethod(Class("RegistryDerived"), "StaticInBase", kStaticMethodsOnly);
    ASSERT_NE(method, nullptr);
    EXPECT_FALSE(method->IsInstance());
    EXPECT_TRUE(m_Methods.GetMethod(Class("RegistryDerived"), "Shared", kInstanceMethodsOnly)->IsInstance());
    // Asked on RegistryBase, whose entry for this name is still empty, so the record cached above
    // for RegistryDerived cannot answer in its place.
    EXPECT_EQ(m_Methods.GetMethod(Class("RegistryBase"), "Shared", kStaticMethodsOnly), nullptr);
}

TEST_F(ScriptingRegistries, ByNamespaceAndClassName)
{
    ScriptingMethod* method = m_Methods.GetMethod("TamsoTests", "RegistryDerived", "TakesOne");
    ASSERT_NE(method, nullptr);
    EXPECT_STREQ(mono_method_get_name(method->monoMethod), "TakesOne");
    EXPECT_EQ(m_Methods.GetMethod("TamsoTests", "NoSuchClass", "TakesOne"), nullptr);
}

TEST_F(ScriptingRegistries, AllMethodsListsTheDerivedClassFirst)
{
    dynamic_array<ScriptingMethod*> methods;
    m_Methods.AllMethods(Class("RegistryDerived"), methods, kInstanceMethodsOnly);
    std::vector<std::string> shared;
    for (ScriptingMethod* method : methods)
    {
        EXPECT_TRUE(method->IsInstance());
        if (std::strcmp(mono_method_get_name(method->monoMethod), "Shared") == 0)
            shared.push_back(mono_class_get_name(mono_method_get_class(method->monoMethod)));
    }
    // A method declared in both classes is listed twice: the base version is not dropped in favour
    // of the derived one.
    EXPECT_EQ(shared, (std::vector<std::string>{"RegistryDerived", "RegistryBase"}));
}

TEST_F(ScriptingRegistries, InvalidateAllReleasesEachRecordOnce)
{
    ScriptingMethod* byName = m_Methods.GetMethod(Class("RegistryDerived"), "Shared");
    m_Methods.GetMethod(Class("RegistryBase"), "OnlyInBase");
    m_Methods.GetMethod(Class("RegistryDerived"), "OnlyInBase");
    // This caches a null. Releasing it as if it were a record would add a key to the factory's map
    // and push its size past the number produced.
    m_Methods.GetMethod(Class("RegistryDerived"), "Missing");
    dynamic_array<ScriptingMethod*> all;
    m_Methods.AllMethods(Class("RegistryDerived"), all, kAnyMethod);
    ASSERT_NE(byName, nullptr);
    // The records are gone after this call, so the pointers in byName and all must not be followed
    // any more; the factory's map uses them only as keys.
    m_Methods.InvalidateAll();
    EXPECT_EQ(static_cast<int>(m_Factory.released.size()), m_Factory.produced);
    for (const auto& release : m_Factory.released)
        EXPECT_EQ(release.second, 1);
}

TEST_F(ScriptingRegistries, DirectCallsStayOffInThePlayer)
{
    ASSERT_FALSE(AreScriptingDirectCallsEnabled());
    ScriptingMethod* method = m_Methods.GetMethod(Class("RegistryBase"), "OnlyInBase");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->directCall, nullptr);
}

// Answers every engine class lookup with null and logs nothing, so the entries captured below come
// from elsewhere.
ScriptingClassPtr NoEngineAssemblyClass(const char*, bool)
{
    return nullptr;
}

TEST_F(ScriptingRegistries, CommonClassesLogOnlyTheRowsThatMustExist)
{
    LogCapture capture;
    CommonScriptingClasses classes{};
    // The provider knows only the core library and the test scripts, so engine types are not
    // found. Vector3 must exist and is reported; RaycastHit may be absent and is passed over
    // silently.
    FillCommonScriptingClasses(classes, {m_Types, m_Methods, m_Provider, &NoEngineAssemblyClass});
    EXPECT_TRUE(capture.Contains("Unable to find type TamsoEngine.Vector3"));
    EXPECT_FALSE(capture.Contains("TamsoEngine.RaycastHit"));
    EXPECT_TRUE(capture.Contains("Unable to find method InvokeMember in SetupCoroutine"));
    EXPECT_FALSE(capture.Contains("FireBannerWasClicked"));
    EXPECT_EQ(classes.string, AsScripting(mono_get_string_class()));
    EXPECT_EQ(classes.enumClass, AsScripting(mono_get_enum_class()));
    // Mono keeps one class per element type and rank, so asking again for the one-dimensional
    // float array gives a pointer that can be compared directly.
    EXPECT_EQ(classes.floatSingleArray, AsScripting(mono_array_class_get(mono_get_single_class(), 1)));
    EXPECT_NE(classes.iEnumeratorMoveNext, nullptr);
    EXPECT_NE(classes.iDisposableDispose, nullptr);
    classes.Clear();
    EXPECT_EQ(classes.string, nullptr);
    EXPECT_EQ(classes.iEnumeratorMoveNext, nullptr);
}
}
