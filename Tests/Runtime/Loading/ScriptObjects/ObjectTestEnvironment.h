#pragma once

#include "Runtime/Mono/Embedding/MonoIncludes.h"

// The one runtime of the suite, started before the first test with the object model, the scene
// and script classes, the message tables and a script manager that loaded TamsoEngine.dll and
// ObjectTests.dll.
namespace ObjectTest
{
// A class of ObjectTests.dll in the TamsoTests namespace, or null.
MonoClass* TestClass(const char* name);
// Runs a static method of a TamsoTests class with at most one argument (pointers as
// mono_runtime_invoke takes them) and returns its result.
MonoObject* CallStatic(const char* className, const char* method, void* argument = nullptr);
MonoObject* GetStaticObject(const char* className, const char* field);
}
