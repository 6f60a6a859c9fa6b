#pragma once

#include <string>

#include "Runtime/Mono/Embedding/MonoHandles.h"

// The one runtime of the test process, started before the first test with the object model and a
// script manager that loaded the test bundle's Managed folder: TamsoEngine.dll, a reserved slot,
// TestScripts.dll, Corrupt.dll and the absent Missing.dll.
namespace ScriptingTest
{
std::string ClassLibraryFolder();
std::string ManagedFolder();
std::string DataFolder();

MonoImage* TestScriptsImage();
MonoClass* TestClass(const char* name, const char* nameSpace = "TamsoTests");
// What the console showed while the script manager loaded the assemblies.
const std::string& AssemblyLoadOutput();
}
