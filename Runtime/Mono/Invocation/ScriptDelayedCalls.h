#pragma once

#include "Runtime/Scene/DelayedCallManager.h"

// Script Invoke, the deferred Start and coroutine resumption are delayed calls of their script
// component, scheduled with ScheduleDelayedCall. These two do nothing, and find nothing, while
// the delayed-call manager does not exist.

// Removes, with their cleanups, the object's calls of the callback that the match accepts (all
// of them without a match).
void CancelScriptDelayedCalls(int instanceID, DelayedFunction* callback, ShouldCancelCall* match, void* userData);
bool HasScriptDelayedCall(int instanceID, DelayedFunction* callback, ShouldCancelCall* match, void* userData);
