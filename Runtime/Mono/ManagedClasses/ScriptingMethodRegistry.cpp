#include "Runtime/Mono/ManagedClasses/ScriptingMethodRegistry.h"

#include <set>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"

ScriptingMethod* ScriptingMethodRegistry::GetMethod(const char* nameSpace, const char* className, const char* methodName, int flags)
{
    ScriptingClassPtr klass = m_Types.GetType(nameSpace, className);
    return klass != nullptr ? GetMethod(klass, methodName, flags) : nullptr;
}

ScriptingMethod* ScriptingMethodRegistry::GetMethod(ScriptingClassPtr klass, const char* methodName, int flags)
{
    MethodsByName& byName = m_MethodsByClass[klass];
    const auto cached = byName.find(EngineString(methodName));
    if (cached != byName.end())
    {
        for (ScriptingMethod* method : cached->second)
        {
            if (method == nullptr || ScriptingMethodSatisfiesFlags(*method, flags))
                return method;
        }
    }

    ScriptingMethod* method = m_Factory.FindMethod(klass, methodName, flags);
    if (method == nullptr && (flags & kDontSearchBaseClasses) == 0)
    {
        if (MonoClass* parent = mono_class_get_parent(AsMono(klass)))
            method = GetMethod(AsScripting(parent), methodName, flags);
    }
    if (cached == byName.end())
    {
        MethodList list(kMemManager);
        list.push_back(method);
        byName.emplace(EngineString(methodName), std::move(list));
    }
    return method;
}

ScriptingMethod* ScriptingMethodRegistry::GetMethod(ScriptingMethodPtr method)
{
    const auto found = m_MethodsByHandle.find(method);
    if (found != m_MethodsByHandle.end())
        return found->second;
    ScriptingMethod* record = m_Factory.Produce(method);
    m_MethodsByHandle.emplace(method, record);
    return record;
}

void ScriptingMethodRegistry::AllMethods(ScriptingClassPtr klass, dynamic_array<ScriptingMethod*>& methods, int flags)
{
    for (MonoClass* current = AsMono(klass); current != nullptr; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoMethod* method = mono_class_get_methods(current, &iterator))
        {
            ScriptingMethod* record = GetMethod(method);
            if (ScriptingMethodSatisfiesFlags(*record, flags))
                methods.push_back(record);
        }
        if ((flags & kDontSearchBaseClasses) != 0)
            break;
    }
}

void ScriptingMethodRegistry::InvalidateAll()
{
    std::set<ScriptingMethod*, std::less<ScriptingMethod*>, stl_allocator<ScriptingMethod*, kMemTempAlloc>> records;
    for (const auto& byClass : m_MethodsByClass)
    {
        for (const auto& byName : byClass.second)
            records.insert(byName.second.begin(), byName.second.end());
    }
    for (const auto& byHandle : m_MethodsByHandle)
        records.insert(byHandle.second);
    for (ScriptingMethod* record : records)
    {
        if (record != nullptr)
            m_Factory.Release(record);
    }
    m_MethodsByClass.clear();
    m_MethodsByHandle.clear();
}
