#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
bool IsBeforeClass(const std::pair<ScriptingClassPtr, int>& entry, ScriptingClassPtr klass)
{
    return std::less<ScriptingClassPtr>()(entry.first, klass);
}
}

ScriptingManager::ScriptingManager(MemLabelId label, ObjectCreationMode mode, IScriptingTypeProvider& typeProvider)
    : GlobalGameManager(label, mode)
    , m_MethodFactory(TAMSO_NEW_OWNED(ScriptingMethodFactory_Mono, kMemManager)())
    , m_TypeRegistry(TAMSO_NEW_OWNED(ScriptingTypeRegistry, kMemManager)(typeProvider))
    , m_MethodRegistry(TAMSO_NEW_OWNED(ScriptingMethodRegistry, kMemManager)(*m_MethodFactory, *m_TypeRegistry))
{
}

ScriptingManager::~ScriptingManager()
{
    // The method records go before the factory that releases them.
    m_MethodRegistry.reset();
    m_TypeRegistry.reset();
}

void ScriptingManager::ClearScriptingCaches()
{
    m_CommonScriptingClasses.Clear();
    m_MethodRegistry->InvalidateAll();
    m_TypeRegistry->Clear();
}

void ScriptingManager::ClearClassMaps()
{
    m_ClassIDToClass.clear();
    m_ScriptingClassToClassID.clear();
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    dynamic_array<int> classIDs(kMemTempAlloc);
    Object::FindAllDerivedClasses(ClassID(Object), classIDs, false);
    int largest = 0;
    for (int classID : classIDs)
        largest = std::max(largest, classID);
    ClearClassMaps();
    m_ClassIDToClass.resize_initialized(static_cast<size_t>(largest) + 1, nullptr);

    ScriptingClassPtr engineObject = m_TypeRegistry->GetType("TamsoEngine", "Object");
    auto managedClassNamed = [&](int classID) -> ScriptingClassPtr {
        ScriptingClassPtr klass = m_TypeRegistry->GetType("TamsoEngine", Object::ClassIDToString(classID).c_str());
        if (klass == nullptr || engineObject == nullptr)
            return nullptr;
        return klass == engineObject || mono_class_is_subclass_of(AsMono(klass), AsMono(engineObject), true) != 0 ? klass : nullptr;
    };

    for (int classID : classIDs)
    {
        ScriptingClassPtr own = managedClassNamed(classID);
        ScriptingClassPtr klass = own;
        for (int current = classID; klass == nullptr && current != 0;)
        {
            current = Object::GetSuperClassID(current);
            klass = managedClassNamed(current);
        }
        m_ClassIDToClass[classID] = klass;
        if (own == nullptr)
            continue;
        auto entry = std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), own, &IsBeforeClass);
        if (entry != m_ScriptingClassToClassID.end() && entry->first == own)
            entry->second = classID;
        else
            m_ScriptingClassToClassID.insert(entry, std::make_pair(own, classID));
    }
}

ScriptingClassPtr ScriptingManager::GetScriptingClassForClassID(int classID) const
{
    if (classID < 0 || classID >= GetClassIDTableSize())
        return nullptr;
    return m_ClassIDToClass[classID];
}

int ScriptingManager::GetClassIDForScriptingClass(ScriptingClassPtr klass) const
{
    auto entry = std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), klass, &IsBeforeClass);
    return entry != m_ScriptingClassToClassID.end() && entry->first == klass ? entry->second : -1;
}

ScriptingObjectPtr ScriptingManager::CreateInstance(ScriptingClassPtr klass)
{
    return klass != nullptr ? AsScripting(mono_object_new(mono_domain_get(), AsMono(klass))) : nullptr;
}

void ScriptingManager::RegisterScript(const Object* script)
{
    m_Scripts.insert(ScriptReference(script != nullptr ? script->GetInstanceID() : 0));
}

ScriptingManager& GetScriptingManager()
{
    return *static_cast<ScriptingManager*>(GetManagerFromContext(kMonoManagerSlot));
}

ScriptingManager* GetScriptingManagerPtr()
{
    return static_cast<ScriptingManager*>(GetManagerPtrFromContext(kMonoManagerSlot));
}

ScriptingClassPtr FindEngineScriptingClass(const char* name, bool optional)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoImage* engine = manager != nullptr ? manager->GetScriptImage(ScriptingManager::kEngineAssembly) : nullptr;
    MonoClass* klass = engine != nullptr ? mono_class_from_name(engine, "TamsoEngine", name) : nullptr;
    if (klass == nullptr && !optional)
        ErrorString(FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!", name).c_str());
    return AsScripting(klass);
}

ScriptingClassPtr GetEngineScriptingClass(const char* name)
{
    return FindEngineScriptingClass(name, false);
}

ScriptingClassPtr GetScriptingClassForClassIDChecked(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}

ScriptingObjectPtr NewScriptingObjectForClassID(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoVTable* vtable = manager != nullptr ? manager->GetVTableForClassID(classID) : nullptr;
    return vtable != nullptr ? AsScripting(mono_object_new_specific(vtable)) : nullptr;
}
