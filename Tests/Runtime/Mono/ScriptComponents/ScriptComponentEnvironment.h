#pragma once

#include <mono/metadata/object.h>

// The one runtime of the test program, started before the first test with the object model,
// the scene classes, the real script classes, the message tables and a script manager that
// loaded TamsoEngine.dll and ScriptTests.dll from the parent suite's test bundle.
namespace ScriptTest
{
// A class of ScriptTests.dll in the TamsoTests namespace, or null.
MonoClass* ScriptClass(const char* name);
}
