#include "Classes/InternalCalls.h"

#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Misc/LoadingInternalCalls.h"
#include "Runtime/Misc/ScriptObjectInternalCalls.h"
#include "Runtime/Mono/ScriptComponentInternalCalls.h"
#include "Runtime/Scene/GameObjectScripting.h"

void RegisterInternalCalls()
{
    RegisterScriptComponentInternalCalls();
    RegisterScriptObjectInternalCalls();
    RegisterLoadingInternalCalls();
}

void RegisterInternalCallsAndModulesOfPlayer()
{
    SetInternalCallRegistrations(&RegisterInternalCalls, &RegisterModuleInternalCalls);
    RegisterInternalCallsAndModules();
}
