/*
 * Finds a static managed method by name and argument count, invokes it through Mono and turns each
 * way of failing into a test failure.
 */
#include "Support/ScriptCalls.h"

#include <gtest/gtest.h>

#include <utility>

#include "Support/ManagedStatics.h"

namespace TestSupport
{
MonoObject* CallStatic(MonoClass* klass, const char* method, std::vector<void*> arguments)
{
    // Only a non-fatal check fits a function that returns a value; a null class skips the loop and
    // leaves through the null method below.
    EXPECT_NE(klass, nullptr) << method;
    MonoMethod* found = nullptr;
    for (MonoClass* current = klass; current != nullptr && found == nullptr; current = mono_class_get_parent(current))
        found = mono_class_get_method_from_name(current, method, static_cast<int>(arguments.size()));
    EXPECT_NE(found, nullptr) << method;
    if (found == nullptr)
        return nullptr;
    MonoObject* raised = nullptr;
    MonoObject* const result = mono_runtime_invoke(found, nullptr, arguments.empty() ? nullptr : arguments.data(), &raised);
    EXPECT_EQ(raised, nullptr) << method;
    // After an exception the invoke result is not the method's return value, so it is dropped.
    return raised == nullptr ? result : nullptr;
}

std::string CallStaticText(MonoClass* klass, const char* method, std::vector<void*> arguments)
{
    return ToStdString(reinterpret_cast<MonoString*>(CallStatic(klass, method, std::move(arguments))));
}
}
