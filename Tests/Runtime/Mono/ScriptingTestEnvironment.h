#pragma once

#include <string>

#include "Runtime/Mono/ScriptingHandles.h"

// The one runtime of the test process, started before the first test. Its assembly paths are the class-library folder and the test bundle's Managed folder.
namespace ScriptingTest
{
std::string ClassLibraryFolder();
std::string ManagedFolder();
std::string DataFolder();

// The test scripts' assembly, loaded on first use, and its classes by name.
MonoImage* TestScriptsImage();
MonoClass* TestClass(const char* name, const char* nameSpace = "TamsoTests");
}
