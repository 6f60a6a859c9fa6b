#pragma once

#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/ManagedClasses/ScriptingMethod.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class ScriptingTypeRegistry;

// Script method records by class and name (found in the class or its bases) and by runtime method,
// cached until InvalidateAll; a missing method is cached as null.
class ScriptingMethodRegistry
{
public:
    ScriptingMethodRegistry(IScriptingMethodFactory& factory, ScriptingTypeRegistry& types)
        : m_Factory(factory), m_Types(types) {}
    ~ScriptingMethodRegistry() { InvalidateAll(); }
    ScriptingMethodRegistry(const ScriptingMethodRegistry&) = delete;
    ScriptingMethodRegistry& operator=(const ScriptingMethodRegistry&) = delete;

    ScriptingMethod* GetMethod(const char* nameSpace, const char* className, const char* methodName, int flags = kAnyMethod);
    ScriptingMethod* GetMethod(ScriptingClassPtr klass, const char* methodName, int flags = kAnyMethod);
    ScriptingMethod* GetMethod(ScriptingMethodPtr method);
    // Appends the records of the methods each class declares, the most derived class first.
    void AllMethods(ScriptingClassPtr klass, dynamic_array<ScriptingMethod*>& methods, int flags);
    // Releases every record once and empties both caches.
    void InvalidateAll();

private:
    typedef dynamic_array<ScriptingMethod*> MethodList;
    typedef std::pair<const EngineString, MethodList> NameEntry;
    typedef std::map<EngineString, MethodList, std::less<EngineString>, stl_allocator<NameEntry, kMemManager>> MethodsByName;
    typedef std::pair<const ScriptingClassPtr, MethodsByName> ClassEntry;
    typedef std::pair<const ScriptingMethodPtr, ScriptingMethod*> HandleEntry;

    std::map<ScriptingClassPtr, MethodsByName, std::less<ScriptingClassPtr>, stl_allocator<ClassEntry, kMemManager>> m_MethodsByClass;
    std::map<ScriptingMethodPtr, ScriptingMethod*, std::less<ScriptingMethodPtr>, stl_allocator<HandleEntry, kMemManager>> m_MethodsByHandle;
    IScriptingMethodFactory& m_Factory;
    ScriptingTypeRegistry& m_Types;
};
