#include "Classes/InternalCalls.h"

#include "Bindings/EngineBindings.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Runtime/Misc/LoadingInternalCalls.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Scene/GameObjectScripting.h"

std::span<const ScriptingBindingGroup* const> GetPlayerBindingGroups()
{
    return GetEngineBindingGroups();
}

void RegisterInternalCalls()
{
    for (const ScriptingBindingGroup* group : GetPlayerBindingGroups())
        RegisterScriptingBindingGroup(*group);
    InstallCoroutineOperationWaits();
}

void RegisterInternalCallsAndModulesOfPlayer()
{
    SetInternalCallRegistrations(&RegisterInternalCalls, &RegisterModuleInternalCalls);
    RegisterInternalCallsAndModules();
}
