/*
 * Schedules script methods to be called later by name, on top of the engine's general delayed
 * calls. Scheduling stores a private heap copy of the method name as the call's user data, along
 * with the function that frees it. When the call fires, InvokeDelayedScriptMethod passes component
 * and name to the installed callback. Cancelling and querying find these calls by instance ID, by
 * that same function's address and, for one method, by comparing name text.
 */
#include "Runtime/Mono/ScriptInvokeScheduling.h"

#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Mono/ScriptDelayedCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// Run by the delayed-call passes of the fixed step and after Update and LateUpdate.
const int kScriptInvokeMode = kDelayedCallFixedStep | kDelayedCallAfterUpdate;

// Until SetScriptMethodByNameCall installs a callback, calls that come due do nothing.
ScriptMethodByNameCall s_CallByName = nullptr;

char* CopyMethodName(ScriptingStringPtr methodName)
{
    const std::string name = ScriptingStringToStdString(methodName);
    // The extra byte takes the terminating zero, so the copy works with strcmp and as a C string.
    char* copy = static_cast<char*>(TAMSO_MALLOC(kMemScriptManager, name.size() + 1));
    std::memcpy(copy, name.c_str(), name.size() + 1);
    return copy;
}

void FreeMethodName(void* name)
{
    TAMSO_FREE(kMemScriptManager, name);
}

// Each request makes its own copy of the name, so equal names have different addresses and the
// text has to be compared.
bool SameMethodName(void* callUserData, void* userData)
{
    return std::strcmp(static_cast<const char*>(callUserData), static_cast<const char*>(userData)) == 0;
}
}

void SetScriptMethodByNameCall(ScriptMethodByNameCall call)
{
    s_CallByName = call;
}

void InvokeDelayedScriptMethod(Object* component, void* methodName)
{
    if (s_CallByName != nullptr && component != nullptr)
        s_CallByName(component, static_cast<const char*>(methodName));
}

// A repeat rate of 0 is accepted, while negative rates, NaN and 0.00001 itself raise the
// exception. The copied name is handed over with FreeMethodName and is not freed here.
void ScheduleScriptInvoke(Object* component, ScriptingStringPtr methodName, float delay, float repeatRate)
{
    // Checked before the name is copied: the raise does not return.
    if (!(repeatRate > 0.00001f || repeatRate == 0.0f))
        RaiseTamsoException("Invoke repeat rate has to be larger than 0.00001F)");
    ScheduleDelayedCall(&InvokeDelayedScriptMethod, PPtr<Object>(component), delay, CopyMethodName(methodName), repeatRate,
                        &FreeMethodName, kScriptInvokeMode);
}

void CancelScriptInvoke(Object* component, ScriptingStringPtr methodName)
{
    // This copy only serves the comparison and is freed below; the scheduled calls hold their own.
    char* name = CopyMethodName(methodName);
    CancelScriptDelayedCalls(component->GetInstanceID(), &InvokeDelayedScriptMethod, &SameMethodName, name);
    FreeMethodName(name);
}

void CancelAllScriptInvokes(Object* component)
{
    // With neither comparator nor name, the request is limited only by component and callback.
    CancelScriptDelayedCalls(component->GetInstanceID(), &InvokeDelayedScriptMethod, nullptr, nullptr);
}

bool IsScriptInvokePending(Object* component, ScriptingStringPtr methodName)
{
    char* name = CopyMethodName(methodName);
    const bool pending = HasScriptDelayedCall(component->GetInstanceID(), &InvokeDelayedScriptMethod, &SameMethodName, name);
    FreeMethodName(name);
    return pending;
}

bool IsAnyScriptInvokePending(Object* component)
{
    return HasScriptDelayedCall(component->GetInstanceID(), &InvokeDelayedScriptMethod, nullptr, nullptr);
}
