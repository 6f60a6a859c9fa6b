#include "Runtime/BaseClasses/ModuleRegistry.h"

#include "Runtime/Utilities/Log.h"

namespace
{
constinit ModuleRegistry s_ModuleRegistry;
constinit BuiltinModuleRegistration s_BuiltinModules[kBuiltinModuleCount] = {};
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
