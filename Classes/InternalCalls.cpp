#include "Classes/InternalCalls.h"

#include "Runtime/Misc/ModuleRegistry.h"
#include "Runtime/Mono/ScriptComponentInternalCalls.h"
#include "Runtime/Scene/GameObjectScripting.h"

void RegisterInternalCalls()
{
    RegisterScriptComponentInternalCalls();
}

void RegisterInternalCallsAndModulesOfPlayer()
{
    SetInternalCallRegistrations(&RegisterInternalCalls, &RegisterModuleInternalCalls);
    RegisterInternalCallsAndModules();
}
