/*
 * Schedules, cancels and looks up script method calls by name on top of the delayed-call manager.
 * Each entry uses InvokeDelayedScriptMethod as its callback and a heap copy of the method name as
 * its user data. The callback's address therefore tells these entries from a component's other
 * delayed calls, and the name tells them from one another. When an entry fires, the callback
 * passes the name through the IScriptMethodByNameCall seam.
 */
#include "Runtime/Mono/Invocation/ScriptInvokeScheduling.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Mono/Invocation/ScriptDelayedCalls.h"
#include "Runtime/Utilities/Seam.h"

// constinit makes the slot ready before any dynamic initialisation, so the listing below can refer
// to it.
template<> constinit Seam<IScriptMethodByNameCall> Seams::Slot<IScriptMethodByNameCall>{"IScriptMethodByNameCall", SeamNeed::kRequired};

namespace
{
// Run by the delayed-call passes of the fixed step and after Update and LateUpdate.
const int kScriptInvokeMode = kDelayedCallFixedStep | kDelayedCallAfterUpdate;

const SeamListing s_CallByNameListing{Seams::Slot<IScriptMethodByNameCall>};

// A string_view need not end in a zero, while strcmp and the seam's call do need one, hence the
// extra byte.
char* CopyMethodName(std::string_view methodName)
{
    char* copy = static_cast<char*>(TAMSO_MALLOC(kMemScriptManager, methodName.size() + 1));
    std::memcpy(copy, methodName.data(), methodName.size());
    copy[methodName.size()] = '\0';
    return copy;
}

// Must name the same memory label as the allocation in CopyMethodName.
void FreeMethodName(void* name)
{
    TAMSO_FREE(kMemScriptManager, name);
}

bool SameMethodName(void* callUserData, void* userData)
{
    return std::strcmp(static_cast<const char*>(callUserData), static_cast<const char*>(userData)) == 0;
}
}

void InvokeDelayedScriptMethod(Object* component, void* methodName)
{
    IScriptMethodByNameCall* const call = Seams::Get<IScriptMethodByNameCall>();
    if (call != nullptr && component != nullptr)
        call->CallMethodByName(*component, static_cast<const char*>(methodName));
}

// The negated test also refuses NaN: 0.5 and 0 pass, while 0.00001, -1 and NaN raise.
void ScheduleScriptInvoke(Object* component, std::string_view methodName, float delay, float repeatRate)
{
    // Checked before the name is copied: the raise does not return.
    if (!(repeatRate > 0.00001f || repeatRate == 0.0f))
        RaiseTamsoException("Invoke repeat rate has to be larger than 0.00001F)");
    // The name copy now belongs to the delayed call, which releases it through FreeMethodName.
    ScheduleDelayedCall(&InvokeDelayedScriptMethod, PPtr<Object>(component), delay, CopyMethodName(methodName), repeatRate,
                        &FreeMethodName, kScriptInvokeMode);
}

void CancelScriptInvoke(Object* component, std::string_view methodName)
{
    // This copy serves only the comparison and is freed here; scheduled entries hold their own.
    char* name = CopyMethodName(methodName);
    CancelScriptDelayedCalls(component->GetInstanceID(), &InvokeDelayedScriptMethod, &SameMethodName, name);
    FreeMethodName(name);
}

void CancelAllScriptInvokes(Object* component)
{
    // With no match function the callback alone selects, so other kinds of delayed calls on the
    // component remain.
    CancelScriptDelayedCalls(component->GetInstanceID(), &InvokeDelayedScriptMethod, nullptr, nullptr);
}

bool IsScriptInvokePending(Object* component, std::string_view methodName)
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
