/*
 * Turns an instance ID into a PPtr and forwards to the delayed-call manager, testing on each call
 * whether that manager exists, so callers need no check of their own.
 */
#include "Runtime/Mono/Invocation/ScriptDelayedCalls.h"

void CancelScriptDelayedCalls(int instanceID, DelayedFunction* callback, ShouldCancelCall* match, void* userData)
{
    if (DelayedCallManager* manager = GetDelayedCallManagerPtr())
        manager->CancelDelayedCalls(PPtr<Object>(instanceID), callback, match, userData);
}

bool HasScriptDelayedCall(int instanceID, DelayedFunction* callback, ShouldCancelCall* match, void* userData)
{
    const DelayedCallManager* manager = GetDelayedCallManagerPtr();
    return manager != nullptr && manager->HasDelayedCall(PPtr<Object>(instanceID), callback, match, userData);
}
