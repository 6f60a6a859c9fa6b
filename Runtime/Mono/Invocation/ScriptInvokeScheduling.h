#pragma once

#include "Runtime/Utilities/Seam.h"

#include <string_view>

class Object;

// The native side of a script's Invoke, InvokeRepeating, CancelInvoke and IsInvoking: named
// method calls scheduled as delayed calls of the script component.

// The script components' named calls, installed by their class.
class IScriptMethodByNameCall
{
public:
    // Calls the component's parameterless method of that name when it has a managed instance.
    virtual void CallMethodByName(Object& component, const char* methodName) = 0;

protected:
    ~IScriptMethodByNameCall() = default;
};
// A seam that crosses no layer: the script component class, of this library, fills it; the call
// reaches a folder above the invocation, and the invocation tests schedule on components of
// their own under that class, whose calls they record here.
template<> Seam<IScriptMethodByNameCall> Seams::Slot<IScriptMethodByNameCall>;

// A repeat rate neither 0 nor above 0.00001 raises the engine's exception; 0 calls once. Names
// compare exactly, byte for byte; each entry keeps its own copy of the name.
void ScheduleScriptInvoke(Object* component, std::string_view methodName, float delay, float repeatRate);
void CancelScriptInvoke(Object* component, std::string_view methodName);
void CancelAllScriptInvokes(Object* component);
bool IsScriptInvokePending(Object* component, std::string_view methodName);
bool IsAnyScriptInvokePending(Object* component);

// The delayed call's callback: the named method of the component's instance.
void InvokeDelayedScriptMethod(Object* component, void* methodName);
