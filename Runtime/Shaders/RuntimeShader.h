#pragma once

#include <bit>
#include <utility>

#include "Runtime/Allocator/OwnedVector.h"
#include "Runtime/Shaders/ShaderLookup.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Threads/SharedRef.h"

namespace ShaderScript
{
class PropertySheet;

// A shader after conversion: its subshaders in preference order, the one drawing uses and the
// one each rendering path prefers under the level-of-detail limit, its queue and its defaults.
class RuntimeShader
{
public:
    typedef std::pair<EngineString, EngineString> Dependency;  // (dependency name, shader name)

    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    void AddSubShader(OwnedPtr<SubShader, kMemShader> subShader);
    // Destroys the subshader at the index.
    void RemoveSubShader(int index);
    int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }

    // Chooses the active subshader and the subshader of each path among those within the LOD
    // limit (the shader's, or the global one when it is -1), then reads the queue and the
    // IGNOREPROJECTOR tag of the active subshader.
    void SelectSubShaders();
    // Appends a copy of every subshader of the fallback shader after this shader's own; a fallback
    // that is not found is reported on the console. Nothing without a fallback name.
    void ResolveFallback(ShaderDependencyList& dependencies, bool baked);
    // Reports dependencies that are not found, drops the subshaders the device cannot run, then
    // computes the channels of the rest and collects the properties their states read.
    void PostLoad(ShaderDependencyList& dependencies, bool baked);
    // Every pass drops its programs and its device fixed-function state.
    void ReleaseGpuResources();
    // The state blocks of the key in every pass, built against the sheet.
    void CreateStateBlocks(int stateHash, const PropertySheet* sheet);
    // The properties any pass's render state reads.
    const dynamic_array<int>& GetStateProperties() const { return m_StateProperties; }

    // Reselects only when the value changes.
    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const { return m_MaximumLOD; }

    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    // The subshader a rendering path prefers, -1 when none; lightmapped asks for the vertex-lit
    // path's subshader for lightmapped objects.
    int GetPathSubShaderIndex(RenderingPath path, bool lightmapped = false) const
    {
        const int flag = PathFlagOf(path, lightmapped);
        return flag != 0 ? m_PathSubShaders[std::countr_zero(static_cast<unsigned>(flag))] : -1;
    }
    int GetQueue() const { return m_Queue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    // The subshader's own queue, else the shader's.
    int GetSubShaderQueue(int index) const;
    // With activeOnly, the value in the active subshader's tags; else in the first subshader that
    // has the key; -1 when absent.
    int GetTag(ShaderTagID key, bool activeOnly) const;

    // The defaults declared by the shader (taken); new material sheets are copies of them.
    void SetDefaultProperties(SharedRef<PropertySheet> sheet);
    const PropertySheet* GetDefaultProperties() const { return m_DefaultProperties.get(); }
    // A copy of the defaults (an empty sheet without them).
    SharedRef<PropertySheet> CreatePropertySheet() const;

    const EngineString& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name; }
    const EngineString& GetFallbackName() const { return m_FallbackName; }
    void SetFallbackName(const char* name) { m_FallbackName = name; }
    const EngineString& GetCustomEditorName() const { return m_CustomEditorName; }
    void SetCustomEditorName(const char* name) { m_CustomEditorName = name; }
    void AddDependency(const char* dependency, const char* shader) { m_Dependencies.emplace_back(dependency, shader); }
    // The shader name of the first dependency of that name; null when there is none.
    const EngineString* FindDependency(const char* dependency) const;

private:
    OwnedVector<SubShader, kMemShader> m_SubShaders;
    // By path flag, in the order of the flags' bits.
    int m_PathSubShaders[kPathFlagCount];
    int m_ActiveSubShader;
    int m_Queue;
    int m_MaximumLOD;
    bool m_IgnoreProjector;
    dynamic_array<int> m_StateProperties;
    SharedRef<PropertySheet> m_DefaultProperties;
    EngineString m_Name;
    EngineString m_FallbackName;
    EngineString m_CustomEditorName;
    std::vector<Dependency, stl_allocator<Dependency, kMemShader>> m_Dependencies;
};
}
