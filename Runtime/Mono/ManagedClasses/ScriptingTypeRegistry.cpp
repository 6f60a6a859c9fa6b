#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"

#include "Runtime/Mono/Embedding/MonoIncludes.h"

ScriptingClassPtr ScriptingTypeRegistry::GetType(const char* nameSpace, const char* name)
{
    QualifiedName key(nameSpace, name);
    const auto found = m_ClassByName.find(key);
    if (found != m_ClassByName.end())
        return found->second;
    ScriptingClassPtr klass = m_Provider.FindClass(nameSpace, name);
    if (klass != nullptr)
        klass = m_Provider.ProvideClass(klass);
    m_ClassByName.emplace(std::move(key), klass);
    return klass;
}

ScriptingClassPtr ScriptingTypeRegistry::GetType(ScriptingClassPtr handle)
{
    const auto found = m_ClassByHandle.find(handle);
    if (found != m_ClassByHandle.end())
        return found->second;
    ScriptingClassPtr klass = m_Provider.ProvideClass(handle);
    m_ClassByHandle.emplace(handle, klass);
    return klass;
}

void ScriptingTypeRegistry::Clear()
{
    m_ClassByName.clear();
    m_ClassByHandle.clear();
}

ScriptingClassPtr GetClassFromSystemType(ScriptingTypeRegistry& registry, ScriptingObjectPtr systemType)
{
    if (systemType == nullptr)
        return nullptr;
    MonoType* type = mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(AsMono(systemType)));
    return registry.GetType(AsScripting(mono_class_from_mono_type(type)));
}
