/*
 * Formats floats through a managed probe class, which exercises the system helper library the
 * runtime loads for number formatting, and checks that the library's folder is known and that
 * mapping it succeeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/SystemNativeLibraries.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "ScriptingTestEnvironment.h"

namespace
{
std::string CallFormatter(const char* method, float value)
{
    MonoClass* probe = ScriptingTest::TestClass("FormattingProbe");
    // The runtime takes a value type argument as a pointer to the value, not as the value itself.
    void* arguments[] = {&value};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(mono_class_get_method_from_name(probe, method, 1), nullptr, arguments, &exception);
    EXPECT_EQ(exception, nullptr);
    // After an exception the result is not read; the empty string then fails the caller's
    // comparison too.
    return exception == nullptr ? ScriptingStringToStdString(AsScripting(reinterpret_cast<MonoString*>(result))) : std::string();
}
}

TEST(ManagedNumberFormatting, FloatFormatsThroughTheSystemHelperLibrary)
{
    EXPECT_EQ(CallFormatter("FormatFloat", 1.5f), "1.5");
    EXPECT_EQ(CallFormatter("FormatFloat", -0.25f), "-0.25");
    // The decimal and sign characters depend on the machine's culture, so just some text is
    // required.
    EXPECT_FALSE(CallFormatter("FormatFloatInCurrentCulture", 3.0f).empty());
}

TEST(ManagedNumberFormatting, HelperLibraryComesFromTheRuntimeLibraryFolder)
{
    const EngineString folder = GetScriptingRuntimeLibraryFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_TRUE(MapSystemNativeLibraries());
}
