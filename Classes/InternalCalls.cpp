/*
 * Collects the script binding groups and registers them in a fixed order: engine, application
 * layer, advertising, then the two coroutine waits. The player's entry point hands these steps to
 * the runtime as callbacks and then starts its registration.
 */
#include "Classes/InternalCalls.h"

#include "Bindings/AdvertisingBindings.h"
#include "Bindings/AppLayerBindings.h"
#include "Bindings/EngineBindings.h"
#include "Runtime/BaseClasses/ModuleRegistry.h"
#include "Bindings/AsyncOperationCalls.h"
#include "Runtime/Misc/WWWCoroutineWait.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Scene/GameObjectScripting.h"
#include "Runtime/Utilities/dynamic_array.h"

// The lambda fills the list once, on the first call. Because the array is static, the returned
// span stays valid after the function returns.
std::span<const ScriptingBindingGroup* const> GetPlayerBindingGroups()
{
    // The engine's groups, then those of the application layer.
    static const dynamic_array<const ScriptingBindingGroup*> s_Groups = [] {
        dynamic_array<const ScriptingBindingGroup*> groups(kMemMono);
        for (const ScriptingBindingGroup* group : GetEngineBindingGroups())
            groups.push_back(group);
        for (const ScriptingBindingGroup* group : GetAppLayerBindingGroups())
            groups.push_back(group);
        return groups;
    }();
    return {s_Groups.data(), s_Groups.size()};
}

std::span<const ScriptingBindingGroup* const> GetGameBindingGroups()
{
    return GetAdvertisingBindingGroups();
}

void RegisterInternalCalls()
{
    for (const ScriptingBindingGroup* group : GetPlayerBindingGroups())
        RegisterScriptingBindingGroup(*group);
    for (const ScriptingBindingGroup* group : GetGameBindingGroups())
        RegisterScriptingBindingGroup(*group);
    InstallCoroutineOperationWaits();
    InstallCoroutineDownloadWaits();
}

void RegisterInternalCallsAndModulesOfPlayer()
{
    // Must precede the next call, which takes no arguments and so relies on the callbacks set
    // here.
    SetInternalCallRegistrations(&RegisterInternalCalls, &RegisterModuleInternalCalls);
    RegisterInternalCallsAndModules();
}
