#include "Bindings/Core/ResourcesCalls.h"

#include <string>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Loading/BuiltinResourceManager.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/ScriptComponents/ComponentsByScriptingType.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Utilities/Word.h"

using Tamso::GameObject;

namespace
{
ScriptingClassPtr ClassOfType(ScriptingObjectPtr systemType)
{
    return GetClassFromSystemType(GetScriptingManager().GetScriptingTypeRegistry(), systemType);
}

// The wrapper of an object when its managed class is the class or derives from it.
ScriptingObjectPtr WrapperOfClass(Object* object, ScriptingClassPtr klass)
{
    if (object == nullptr || klass == nullptr)
        return nullptr;
    const ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(object);
    if (wrapper == nullptr || !ScriptingClassIsSubclassOf(GetScriptingObjectClass(wrapper), klass))
        return nullptr;
    return wrapper;
}

// The resources container; absent only before the global managers are loaded.
ResourceManager* ResourcesOrNull()
{
    return static_cast<ResourceManager*>(GetManagerPtrFromContext(kResourceManagerSlot));
}

char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A key lies under a folder when it starts with the folder (ASCII letters in any case) and is the
// folder, continues with a '/', or the folder is empty or ends with one.
bool LiesUnder(const EngineString& key, const EngineString& folder)
{
    if (key.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        if (FoldAscii(key[i]) != FoldAscii(folder[i]))
            return false;
    }
    return key.size() == folder.size() || folder.empty() || folder.back() == '/' || key[folder.size()] == '/';
}

// An entry's object, loaded with its dependencies, when its managed class is the class or derives
// from it; else, for an active game object, its first component of the class; else null.
ScriptingObjectPtr LoadedResourceOfClass(ResourceManager& resources, const PPtr<Object>& entry, ScriptingClassPtr klass)
{
    Object* const object = entry;
    if (object == nullptr || klass == nullptr)
        return nullptr;
    resources.PreloadDependencies(object->GetInstanceID());
    if (const ScriptingObjectPtr wrapper = WrapperOfClass(object, klass))
        return wrapper;
    GameObject* const gameObject = DynamicCastToGameObject(object);
    if (gameObject == nullptr || !gameObject->IsActive())
        return nullptr;
    return GetComponentByScriptingClass(*gameObject, klass);
}
}


ScriptingObjectPtr LoadResource(const char* path, ScriptingObjectPtr systemType)
{
    CheckArgumentNotNull(systemType);
    const ScriptingClassPtr klass = ClassOfType(systemType);
    ResourceManager* const resources = ResourcesOrNull();
    if (resources == nullptr)
        return nullptr;
    const ResourceManager::Range range = resources->GetPathRange(EngineString(path));
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        if (const ScriptingObjectPtr match = LoadedResourceOfClass(*resources, entry->second, klass))
            return match;
    }
    return nullptr;
}

ScriptingArrayPtr LoadAllResources(const char* path, ScriptingObjectPtr systemType)
{
    CheckArgumentNotNull(systemType);
    const ScriptingClassPtr klass = ClassOfType(systemType);
    const EngineString folder = ToLower(EngineString(path));
    dynamic_array<ScriptingObjectPtr> found(kMemTempAlloc);
    if (ResourceManager* const resources = ResourcesOrNull())
    {
        const ResourceManager::Range range = resources->GetAllEntries();
        for (auto entry = range.first; entry != range.second; ++entry)
        {
            if (!LiesUnder(entry->first.path, folder))
                continue;
            if (const ScriptingObjectPtr match = LoadedResourceOfClass(*resources, entry->second, klass))
                found.push_back(match);
        }
    }
    const ScriptingArrayPtr array =
        CreateScriptingArray(GetScriptingManager().GetCommonClasses().engineObject, static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(array, static_cast<int>(i), found[i]);
    return array;
}

ScriptingObjectPtr GetBuiltinResourceOfType(ScriptingObjectPtr systemType, std::string_view path)
{
    CheckArgumentNotNull(systemType);
    if (path.empty())
        RaiseArgumentException("Invalid path");
    const ScriptingClassPtr klass = ClassOfType(systemType);
    if (klass == nullptr)
        return nullptr;
    Object* const object = FindBuiltinResource(GetClassIDFromScriptingClass(klass), std::string(path).c_str());
    return WrapperOfClass(object, klass);
}
