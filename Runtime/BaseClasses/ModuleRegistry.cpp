#include "Runtime/BaseClasses/ModuleRegistry.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constinit ModuleRegistry s_ModuleRegistry;
constinit BuiltinModuleRegistration s_BuiltinModules[kBuiltinModuleCount] = {};
constinit SeamField<BuiltinModuleRegistration> s_BuiltinModuleFields[] = {
    {"BuiltinModules.navigation", SeamNeed::kRequired, s_BuiltinModules[kNavigationModule]},
    {"BuiltinModules.legacyAnimation", SeamNeed::kRequired, s_BuiltinModules[kLegacyAnimationModule]},
    {"BuiltinModules.physics", SeamNeed::kRequired, s_BuiltinModules[kPhysicsModule]},
    {"BuiltinModules.terrain", SeamNeed::kRequired, s_BuiltinModules[kTerrainModule]},
    {"BuiltinModules.physics2D", SeamNeed::kRequired, s_BuiltinModules[kPhysics2DModule]},
    {"BuiltinModules.audio", SeamNeed::kRequired, s_BuiltinModules[kAudioModule]},
};
static_assert(sizeof(s_BuiltinModuleFields) / sizeof(s_BuiltinModuleFields[0]) == kBuiltinModuleCount, "one field per module");
const SeamListing s_BuiltinModuleFieldsListing{s_BuiltinModuleFields};
}

void ModuleRegistry::RegisterModule(const ModuleRegistration& module)
{
    if (m_Count == kCapacity)
    {
        ErrorString("The module table is full: a module was not registered");
        return;
    }
    m_Modules[m_Count++] = module;
}

void ModuleRegistry::RegisterStaticModules()
{
    for (const BuiltinModuleRegistration registration : s_BuiltinModules)
    {
        if (registration != nullptr)
            registration(*this);
    }
}

void ModuleRegistry::RegisterModuleClasses(void* context)
{
    if (m_Count == 0)
        RegisterStaticModules();
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Modules[i].registerClasses != nullptr)
            m_Modules[i].registerClasses(context);
    }
}

void ModuleRegistry::RegisterModuleInternalCalls()
{
    if (m_Count == 0)
        RegisterStaticModules();
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Modules[i].registerInternalCalls != nullptr)
            m_Modules[i].registerInternalCalls();
    }
}

void SetBuiltinModuleRegistration(BuiltinModule module, BuiltinModuleRegistration registration)
{
    s_BuiltinModules[module] = registration;
}

ModuleRegistry& GetModuleRegistry()
{
    return s_ModuleRegistry;
}

void RegisterModule(const ModuleRegistration& module)
{
    s_ModuleRegistry.RegisterModule(module);
}

void RegisterModuleClasses(void* context)
{
    s_ModuleRegistry.RegisterModuleClasses(context);
}

void RegisterModuleInternalCalls()
{
    s_ModuleRegistry.RegisterModuleInternalCalls();
}
