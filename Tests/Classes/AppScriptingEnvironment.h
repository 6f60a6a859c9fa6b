#pragma once

#include <string>

#include "Runtime/Mono/Embedding/MonoIncludes.h"

// The one runtime of the test program: the object model with the scene and script classes, the
// player's internal calls, and a script manager that loaded TamsoEngine.dll and AppTests.dll.
namespace AppScriptingTest
{
// A class of AppTests.dll in the TamsoAppTests namespace, or null.
MonoClass* AppClass(const char* name);
// The scripts' trace since the last call, cleared.
std::string TakeTrace();
}
