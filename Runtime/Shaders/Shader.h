#pragma once

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Shaders/ShaderLookup.h"
#include "Runtime/Threads/SharedRef.h"

namespace ShaderScript
{
enum LightMode : int;
class Pass;
class PropertySheet;
class RuntimeShader;
}
struct VertexChannelBindings;

// The asset that holds ShaderScript text and the runtime shader made from it. A text that
// cannot be drawn on the device draws with the shared error shader, which paints magenta.
class Shader : public TextAsset
{
    TAMSO_OBJECT_CLASS(Shader, TextAsset)
    DECLARE_OBJECT_SERIALIZE()

public:
    Shader(MemLabelId label, ObjectCreationMode mode);
    ~Shader() override;

    bool CleanupOnMainThread() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // On the loading thread: drops the error shader, so that the main thread parses.
    void AwakeAfterLoadThreaded() override;
    // The name the text gives in its Shader statement.
    const char* GetName() const override { return m_DefinedName.c_str(); }
    // Stores the text as it is, parses it and selects the subshaders.
    bool SetScriptDefault(const ScriptString& text) override { return SetScriptText(text); }

    // Stores the text as it is, parses it and selects the subshaders; true when supported.
    bool SetScriptText(const ScriptString& text);
    const EngineString& GetDefinedName() const { return m_DefinedName; }

    // Parses the text into a new runtime shader; the error shader takes the place of one that
    // cannot be drawn. Without a graphics device nothing is parsed and the shader waits, with no
    // runtime shader, for a parse on demand. Selecting the subshaders is left to the caller.
    void ParseScript(const char* text, size_t length);
    // Selects the subshaders under the LOD limits and finds the shadow passes.
    void ResolveSubShaders();
    // Parses when the runtime shader was dropped.
    void EnsureParsed();

    // False while the error shader stands in.
    bool IsSupported() const;
    ShaderScript::RuntimeShader* GetRuntimeShader() const { return m_Shader; }
    // Replaces the runtime shader without owning it (the default shader object's error shader).
    void SetRuntimeShader(ShaderScript::RuntimeShader* shader) { m_Shader = shader; }
    // A copy of the declared defaults.
    SharedRef<ShaderScript::PropertySheet> CreatePropertySheet() const;
    // Sets one pass up for a draw; null when it draws nothing.
    const VertexChannelBindings* ApplyShaderPass(int subShaderIndex, int passIndex, int stateHash,
                                                               const ShaderScript::PropertySheet* sheet) const;
    ShaderScript::Pass* GetShadowCasterPass(int subShaderIndex) const;
    ShaderScript::Pass* GetShadowCollectorPass(int subShaderIndex) const;
    ShaderScript::Pass* GetShaderShadowCasterPass() const { return m_ShadowCasterPass; }
    ShaderScript::Pass* GetShaderShadowCollectorPass() const { return m_ShadowCollectorPass; }
    int GetActiveSubShaderIndex() const;
    // The first subshader whose tag of the key is the value; -1 when none.
    int FindSubShaderWithTag(int tagKey, int tagValue) const;
    // The shader a dependency of the text names, looked up like a fallback.
    Shader* GetDependency(const char* name);
    int GetRenderQueue() const;

    void SetMaximumLOD(int lod);
    int GetMaximumLOD() const;
    // Reselects the subshaders of every loaded shader when the value changes.
    static void SetGlobalMaximumLOD(int lod);
    static int GetGlobalMaximumLOD();

    // The first valid pass of any subshader whose light mode is the mode; null when none.
    static ShaderScript::Pass* FindPassWithLightMode(const ShaderScript::RuntimeShader& shader, ShaderScript::LightMode lightMode);

    ShaderScript::ShaderDependencyList& GetDependencies() { return m_Dependencies; }
    bool GetShaderIsBaked() const { return m_ShaderIsBaked; }
    void SetShaderIsBaked(bool baked) { m_ShaderIsBaked = baked; }
    bool GetNeedsParse() const { return m_NeedsParse; }

private:
    friend void ReloadAllShaders();
    friend void ReleaseErrorShader();
    // Frees the runtime shader unless it is the error shader.
    void DropRuntimeShader();

    // The shader's own runtime shader, when its text parsed; m_Shader is it or the error shader.
    OwnedPtr<ShaderScript::RuntimeShader, kMemShader> m_OwnShader;
    ShaderScript::RuntimeShader* m_Shader;
    ShaderScript::Pass* m_ShadowCasterPass;
    ShaderScript::Pass* m_ShadowCollectorPass;
    EngineString m_DefinedName;
    ShaderScript::ShaderDependencyList m_Dependencies;
    bool m_ShaderIsBaked;
    bool m_NeedsParse;
};

// The hidden shader object (hide flags 13) that draws with the error shader, made on first call.
Shader* GetDefaultShader();
// The graphics start-up: the default shader object exists before the first frame.
void InitializeDefaultShader();
// Builds the error shader from its built-in text; "Default Shader has errors! Something is
// wrong." when the text gives any message.
void CreateErrorShader();
// The error shader; null before the first shader and after clean-up.
ShaderScript::RuntimeShader* GetErrorShader();
// The shader of a name for a text being converted: with baked dependencies only among them (old
// names of built-in shaders included), else through the script mapper, appending what it finds.
Shader* FindShaderForShaderScript(const char* name, ShaderScript::ShaderDependencyList& dependencies, bool baked);
// After a device reset: every shader parses again; the default shader object keeps the error shader.
void ReloadAllShaders();
// Destroys the error shader; the shaders that drew with it, the default shader object among
// them, are left without a runtime shader. The next shader made builds it again.
void ReleaseErrorShader();
// Engine shut-down: the error shader and the shader layer's globals go.
void CleanupShaders();

void RegisterShaderClass();
