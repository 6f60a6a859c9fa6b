#pragma once

#include <string>
#include <vector>

#include "Runtime/Mono/Embedding/MonoIncludes.h"

// Calls from the tests into managed code.
namespace TestSupport
{
// Runs the static method of the class (or of a base class) taking as many arguments (pointers as mono_runtime_invoke
// takes them) and returns its result. A missing class or method, or an exception the method
// raises, is a test failure; the result is then null.
MonoObject* CallStatic(MonoClass* klass, const char* method, std::vector<void*> arguments = {});
// The same for a method returning a string: its text, empty for null.
std::string CallStaticText(MonoClass* klass, const char* method, std::vector<void*> arguments = {});
}
