#pragma once

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Support/ObjectModelStartup.h"

// The scripting runtime of a test program, started once before its first test (the runtime cannot
// start twice in a process). After the last test and environment it shuts down as the player's
// clean-up shuts it down, before the program's memory clean-up: from then on its finalizer thread
// leaves the engine alone.
namespace TestSupport
{
struct ScriptingStartup
{
    void (*registerInternalCalls)();  // run once the runtime has started, or null
    const char* classLibraryFolder;  // the runtime's class libraries
    const char* managedFolder;       // TamsoEngine.dll and the suite's assembly
    const char* dataFolder;          // the current directory while the tests run
    const char* scriptAssembly;      // loaded after TamsoEngine.dll and Reserved.dll
    ClassSupply supplyClasses;       // the suite's own class implementations, or null
};

// Starts the runtime with the internal calls, then the object model with the message tables, the
// script manager's, the scene's and the script classes, and a script manager that loaded the
// engine assembly and the suite's. A failure is a fatal test failure showing the start-up log.
void StartScripting(const ScriptingStartup& startup);
// Shuts the runtime down after the last test and environment; called once or more by every test
// program that starts the runtime.
void ShutDownScriptingAfterTheLastTest();
// A class of the suite's assembly, or null.
MonoClass* ScriptAssemblyClass(const char* nameSpace, const char* name);
}
