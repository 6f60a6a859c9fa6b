#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

class AsyncOperation;

// The native halves of the managed level-loading, background-loading, level-state and
// user-authorization calls of Application, of AsyncOperation's members and of
// Resources.UnloadUnusedAssets; also lets coroutines wait on operations. Part of the
// application's internal-call registration.
void RegisterLoadingInternalCalls();

// A new managed AsyncOperation that takes over the caller's reference (released when the
// managed object is finalized); null, with the reference released, when none can be made.
ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation);
