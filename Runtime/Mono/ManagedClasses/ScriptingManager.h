#pragma once

#include <set>
#include <utility>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedClasses/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ManagedClasses/ScriptingTypeRegistry.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

// Names the script asset class in the script set's references ("PPtr<MonoScript>"); the
// references are held and compared by instance ID only.
struct MonoScriptReference
{
    static constexpr int kClassID = ClassID(MonoScript);
};
typedef PPtr<MonoScriptReference> ScriptReference;

struct ScriptReferenceLess
{
    bool operator()(const ScriptReference& a, const ScriptReference& b) const { return a.GetInstanceID() < b.GetInstanceID(); }
};

// What the engine knows about managed code, independent of the runtime: the script set, the
// common classes, the mapping of native class IDs to managed classes and both registries. The
// assemblies and the classes in them are the runtime's script manager's (Host/MonoManager.h).
class ScriptingManager : public GlobalGameManager
{
public:
    typedef std::set<ScriptReference, ScriptReferenceLess, stl_allocator<ScriptReference, kMemManager>> ScriptSet;

    // The assemblies by index.
    enum
    {
        kEngineAssembly = 0,
        kReservedAssembly = 1,  // never loaded by the player
        kFirstScriptAssembly = 2
    };

    ScriptingManager(MemLabelId label, ObjectCreationMode mode, IScriptingTypeProvider& typeProvider);
    ~ScriptingManager() override;

    // Maps every registered class ID to the managed class of its name, or of its nearest base that
    // has one; the reverse map holds only the exact names.
    virtual void RebuildClassIDToScriptingClass();

    ScriptingClassPtr GetScriptingClassForClassID(int classID) const;
    int GetClassIDForScriptingClass(ScriptingClassPtr klass) const;
    int GetClassIDTableSize() const { return static_cast<int>(m_ClassIDToClass.size()); }
    // A new object of the class without constructor; null for null.
    ScriptingObjectPtr CreateInstance(ScriptingClassPtr klass);

    // Script assets by instance ID, ascending.
    void RegisterScript(const Object* script);
    ScriptSet& GetScripts() { return m_Scripts; }

    CommonScriptingClasses& GetCommonClasses() { return m_CommonScriptingClasses; }
    ScriptingTypeRegistry& GetScriptingTypeRegistry() { return *m_TypeRegistry; }
    ScriptingMethodRegistry& GetScriptingMethodRegistry() { return *m_MethodRegistry; }

    // The core library first, then each loaded assembly in index order.
    virtual ScriptingClassPtr FindClass(const char* nameSpace, const char* name) = 0;
    // In the listed assembly of that name, else in an assembly of that name the runtime has loaded.
    virtual ScriptingClassPtr FindClassInAssembly(const char* className, const char* nameSpace, const char* assemblyName) = 0;
    // The index of a loaded assembly's image; -1 for any other image.
    virtual int GetAssemblyIndexFromImage(ScriptingImagePtr image) const = 0;
    // Null for an index not loaded.
    virtual ScriptingImagePtr GetScriptImage(int index) const = 0;
    virtual MonoVTable* GetVTableForClassID(int classID) const = 0;

protected:
    // Empties the caches a reload invalidates.
    void ClearScriptingCaches();
    void ClearClassMaps();

    ScriptSet m_Scripts;
    CommonScriptingClasses m_CommonScriptingClasses{};
    dynamic_array<ScriptingClassPtr> m_ClassIDToClass{kMemManager};
    // Sorted by class handle.
    dynamic_array<std::pair<ScriptingClassPtr, int>> m_ScriptingClassToClassID{kMemManager};
    OwnedPtr<IScriptingMethodFactory, kMemManager> m_MethodFactory;
    OwnedPtr<ScriptingTypeRegistry, kMemManager> m_TypeRegistry;
    OwnedPtr<ScriptingMethodRegistry, kMemManager> m_MethodRegistry;
};

ScriptingManager& GetScriptingManager();
// Null while there is no script manager.
ScriptingManager* GetScriptingManagerPtr();

// The class of namespace TamsoEngine in the engine assembly; an error unless optional when missing.
ScriptingClassPtr FindEngineScriptingClass(const char* name, bool optional);
ScriptingClassPtr GetEngineScriptingClass(const char* name);
ScriptingClassPtr GetScriptingClassForClassIDChecked(int classID);
// A new object of the class mapped to the class ID, without constructor; null when none is mapped.
ScriptingObjectPtr NewScriptingObjectForClassID(int classID);
