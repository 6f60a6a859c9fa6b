#pragma once

#include <map>
#include <utility>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Utilities/EngineString.h"

// Finds managed classes for the type registry: the script manager.
class IScriptingTypeProvider
{
public:
    virtual ~IScriptingTypeProvider() = default;
    virtual ScriptingClassPtr FindClass(const char* nameSpace, const char* name) = 0;
    // The class the registry stores for a runtime class handle; for this runtime the handle itself.
    virtual ScriptingClassPtr ProvideClass(ScriptingClassPtr handle) = 0;
};

// Managed classes by namespace and name and by runtime handle, cached until the next reload;
// a missing class is cached as null.
class ScriptingTypeRegistry
{
public:
    explicit ScriptingTypeRegistry(IScriptingTypeProvider& provider) : m_Provider(provider) {}

    ScriptingClassPtr GetType(const char* nameSpace, const char* name);
    ScriptingClassPtr GetType(ScriptingClassPtr handle);
    void Clear();

private:
    typedef std::pair<EngineString, EngineString> QualifiedName;
    typedef std::pair<const QualifiedName, ScriptingClassPtr> NameEntry;
    typedef std::pair<const ScriptingClassPtr, ScriptingClassPtr> HandleEntry;

    std::map<QualifiedName, ScriptingClassPtr, std::less<QualifiedName>, stl_allocator<NameEntry, kMemManager>> m_ClassByName;
    std::map<ScriptingClassPtr, ScriptingClassPtr, std::less<ScriptingClassPtr>, stl_allocator<HandleEntry, kMemManager>> m_ClassByHandle;
    IScriptingTypeProvider& m_Provider;
};

// The class a System.Type object describes, through the registry; null for null.
ScriptingClassPtr GetClassFromSystemType(ScriptingTypeRegistry& registry, ScriptingObjectPtr systemType);
