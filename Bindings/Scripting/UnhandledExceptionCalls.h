#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

// The runtime's unhandled-exception event: on the main thread the process ends at once by
// abort, which the crash reporter records; on any other thread nothing happens and the
// runtime's own handling goes on.
void HandleUnhandledScriptException(ScriptingObjectPtr sender, ScriptingObjectPtr args);
