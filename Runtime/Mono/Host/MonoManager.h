#pragma once

#include <vector>

#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Utilities/Seam.h"

// The script manager of the Mono runtime (class 116, manager-context slot 5): loads the engine's
// managed assembly and the game's script assemblies from the data folder's "Managed" folder and
// finds classes in them.
class MonoManager : public ScriptingManager, public IScriptingTypeProvider
{
    TAMSO_OBJECT_CLASS(MonoManager, ScriptingManager)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::vector<EngineString, stl_allocator<EngineString, kMemManager>> AssemblyNames;
    // One flag per assembly name: load it.
    typedef std::vector<bool, stl_allocator<bool, kMemTempAlloc>> AssemblyMask;

    MonoManager(MemLabelId label, ObjectCreationMode mode);
    ~MonoManager() override;

    // After the manager was read: loads the engine assembly, then every script assembly present.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void RebuildClassIDToScriptingClass() override;

    ScriptingClassPtr ProvideClass(ScriptingClassPtr handle) override { return handle; }
    virtual void RebuildCommonScriptingClasses();

    ScriptingClassPtr FindClass(const char* nameSpace, const char* name) override;
    ScriptingClassPtr FindClassInAssembly(const char* className, const char* nameSpace, const char* assemblyName) override;
    int GetAssemblyIndexFromImage(ScriptingImagePtr image) const override;
    ScriptingImagePtr GetScriptImage(int index) const override;
    MonoVTable* GetVTableForClassID(int classID) const override;

    AssemblyNames& GetAssemblyNames() { return m_AssemblyNames; }

    // The reload in its steps: the engine assembly (false when it failed), then the assemblies of
    // the mask (true when one of them failed).
    AssemblyMask GetAvailableAssemblies() const;
    bool BeginReloadAssembly();
    bool EndReloadAssembly(const AssemblyMask& mask);
    bool LoadAssemblies(const AssemblyMask& mask);

private:
    EngineString GetAssemblyPath(int index) const;
    void LogAssemblyFailure(const EngineString& path);

    dynamic_array<ScriptingImagePtr> m_ScriptImages{kMemManager};
    AssemblyNames m_AssemblyNames;
    dynamic_array<MonoVTable*> m_ClassIDToVTable{kMemManager};
    double m_ReloadStartTime = 0.0;
};

MonoManager& GetMonoManager();
MonoManager* GetMonoManagerPtr();

// Supplies the MonoManager class to the engine's class list.
void RegisterMonoManagerClass();

// The steps of an assembly reload that other subsystems own, registered by the loading code at
// the player's scripting start-up; while none is registered a reload skips them.
class IAssemblyReloadSteps
{
public:
    // The preload manager finishes every queued operation and stops its loading thread.
    virtual void FinishBackgroundLoading() = 0;

protected:
    ~IAssemblyReloadSteps() = default;
};
template<> Seam<IAssemblyReloadSteps> Seams::Slot<IAssemblyReloadSteps>;
