#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

class AsyncOperation;

// The managed AsyncOperation handles the loading calls pass: a managed object whose first field
// holds one reference to the native operation.

// A new managed AsyncOperation that takes over the caller's reference (released when the
// managed object is finalized); null for null, and null, with the reference released, when none
// can be made.
ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation);
// The same with a managed class derived from AsyncOperation; its other fields stay null.
ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation, ScriptingClassPtr klass);
// The operation of a managed AsyncOperation; one without raises the null-reference exception
// "(null)".
AsyncOperation& AsyncOperationOfManaged(ScriptingObjectPtr managed);
// Gives up the reference of a managed AsyncOperation; runs on the finalizer thread. Nothing for a
// handle without an operation.
void ReleaseManagedAsyncOperation(ScriptingObjectPtr managed);
