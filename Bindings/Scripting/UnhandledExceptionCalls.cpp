/*
 * Aborts the process for main-thread exceptions only; both event arguments are ignored.
 */
#include "Bindings/Scripting/UnhandledExceptionCalls.h"

#include <cstdlib>

#include "Runtime/Threads/Thread.h"

void HandleUnhandledScriptException(ScriptingObjectPtr, ScriptingObjectPtr)
{
    if (Thread::CurrentThreadIsMainThread())
        std::abort();
}
