#pragma once

#include <utility>

#include "Runtime/Shaders/SubShader.h"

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

    // Takes the subshader.
    void AddSubShader(SubShader* subShader);
    // Destroys the subshader at the index.
    void RemoveSubShader(int index);
    int GetSubShaderCount() const { return static_cast<int>(m_SubShaders.size()); }
    SubShader& GetSubShader(int index) const { return *m_SubShaders[index]; }

    // Chooses the active subshader and the subshader of each path among those within the LOD
    // limit (the shader's, or the global one when it is -1), then reads the queue and the
    // IGNOREPROJECTOR tag of the active subshader.
    void SelectSubShaders();
    // Reselects only when the value changes.
    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const { return m_MaximumLOD; }

    int GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    // The subshader a rendering path prefers, -1 when none.
    int GetPathSubShaderIndex(int path) const { return m_PathSubShaders[path]; }
    int GetQueue() const { return m_Queue; }
    bool GetIgnoreProjector() const { return m_IgnoreProjector; }
    // The subshader's own queue, else the shader's.
    int GetSubShaderQueue(int index) const;
    // With activeOnly, the value in the active subshader's tags; else in the first subshader that
    // has the key; -1 when absent.
    int GetTag(ShaderTagID key, bool activeOnly) const;

    // The defaults declared by the shader (taken); new material sheets are copies of them.
    void SetDefaultProperties(PropertySheet* sheet);
    const PropertySheet* GetDefaultProperties() const { return m_DefaultProperties; }
    PropertySheet* CreatePropertySheet() const;

    const EngineString& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name; }
    const EngineString& GetFallbackName() const { return m_FallbackName; }
    void SetFallbackName(const char* name) { m_FallbackName = name; }
    void AddDependency(const char* dependency, const char* shader) { m_Dependencies.emplace_back(dependency, shader); }
    // The shader name of the first dependency of that name; null when there is none.
    const EngineString* FindDependency(const char* dependency) const;

private:
    dynamic_array<SubShader*> m_SubShaders;
    int m_PathSubShaders[kRenderingPathCount];
    int m_ActiveSubShader;
    int m_Queue;
    int m_MaximumLOD;
    bool m_IgnoreProjector;
    PropertySheet* m_DefaultProperties;
    EngineString m_Name;
    EngineString m_FallbackName;
    std::vector<Dependency, stl_allocator<Dependency, kMemShader>> m_Dependencies;
};
}
