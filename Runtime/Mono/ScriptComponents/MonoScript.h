#pragma once

#include <cstdint>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/ScriptComponents/MonoScriptCache.h"
#include "Runtime/Scene/TextAsset.h"

// The script asset: names one script class (class name, namespace, assembly) and owns one
// reference to the class's method cache, which every script component of the class shares.
class MonoScript : public TextAsset
{
    TAMSO_OBJECT_CLASS(MonoScript, TextAsset)
    DECLARE_OBJECT_SERIALIZE()

public:
    MonoScript(MemLabelId label, ObjectCreationMode mode);
    ~MonoScript() override;

    // Builds the cache unless the mode has kDidLoadThreaded (the loading thread built it).
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    bool ExcludeFromReferenceScan() const override { return true; }
    const EngineString& GetScriptClassName() const override { return m_ClassName; }

    // Finds the class by its names and builds a new cache for it (or for no class).
    void Rebuild();
    void RebuildFromClass(ScriptingClassPtr klass);
    // Names the class; the assembly's full display name when the runtime can name it.
    void Init(ScriptingClassPtr klass);
    // A registered, awoken script for a class that has no script asset.
    static MonoScript* CreateForClass(ScriptingClassPtr klass);

    // The stored names as the data builder writes them.
    void SetClassIdentity(const EngineString& className, const EngineString& nameSpace, const EngineString& assemblyName);
    void SetExecutionOrder(int executionOrder) { m_ExecutionOrder = executionOrder; }

    int GetExecutionOrder() const { return m_ExecutionOrder; }
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    ScriptingClassPtr GetScriptClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    int GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized; }
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    EngineString GetScriptFullClassName() const;
    EngineString GetNameSpace() const { return m_Namespace; }
    const EngineString& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    int32_t m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    MonoScriptCache* m_ScriptCache = nullptr;
    EngineString m_ClassName;
    EngineString m_Namespace;
    EngineString m_AssemblyName;
    bool m_IsEditorScript = false;
};
