#pragma once

#include <map>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Threads/SharedRef.h"

class Shader;
class Texture;
struct VertexChannelBindings;

namespace ShaderScript
{
class Pass;
}

namespace Tamso
{
// One saved texture property of a material: placement and texture.
struct TamsoTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "TamsoTexEnv"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The property values a material was given, by property name, as they are saved.
struct TamsoPropertySheet
{
    typedef std::map<FastPropertyName, TamsoTexEnv> TexEnvs;
    typedef std::map<FastPropertyName, float> Floats;
    typedef std::map<FastPropertyName, ColorRGBAf> Colors;

    TexEnvs m_TexEnvs;
    Floats m_Floats;
    Colors m_Colors;  // as given, in gamma space

    static const char* GetTypeString() { return "TamsoPropertySheet"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// What renderers draw with: a shader, the saved property values and keywords, and the live
// property sheet built from the shader's defaults with the saved values on top.
class Material : public NamedObject, public ShaderScript::PropertySheetOwner
{
    TAMSO_OBJECT_CLASS(Material, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    Material(MemLabelId label, ObjectCreationMode mode);
    ~Material() override;

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void Reset() override;
    int GetRuntimeMemorySize() const override;
    void SetPropertiesChanged() override { m_PropertiesChanged = true; }

    // Created from code (awake mode 4), label BaseObject.
    static Material* CreateMaterialObject(AwakeFromLoadMode awakeMode, MemLabelId label);
    static Material* CreateMaterial(Shader& shader, HideFlags hideFlags);
    static Material* CreateMaterialFromShaderText(const char* text, HideFlags hideFlags);
    // The source's shader and saved values; not its keywords nor its queue.
    static Material* CreateMaterialCopy(const Material& source, HideFlags hideFlags);
    // Without a shader: it draws with the default shader.
    static Material* GetDefaultMaterial();
    // "Diffuse" of the script mapper, else the default shader; made again when destroyed.
    static Material* GetDefaultDiffuseMaterial();
    // The owner's own copy of the material (" (Instance)"); the material itself when it already is.
    static Material* InstantiateForOwner(Material* material, const Object* owner);

    // The shader, or the default shader when there is none.
    Shader* GetShader() const;
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    void SetShader(Shader* shader);
    int GetRenderQueue() const;
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetPassCount() const;
    EngineString GetTag(const char* tag, bool currentSubShaderOnly, const char* defaultValue) const;

    // Sets a pass up with the material's keywords added for the call and records it as the pass
    // immediate drawing uses (ImmediatePass.h); a pass that cannot be set up clears the record.
    const VertexChannelBindings* SetPass(int passIndex, int subShaderIndex = 0);
    const VertexChannelBindings* SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex);
    const VertexChannelBindings* SetShadowCasterPass(int subShaderIndex);
    const VertexChannelBindings* SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex);
    const VertexChannelBindings* SetShadowCollectorPass(int subShaderIndex);
    const VertexChannelBindings* SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex);

    void SetFloat(int name, float value);
    float GetFloat(int name);
    void SetColor(int name, const ColorRGBAf& color);
    // Components 0 to 2 are converted to linear space like SetColor's; alpha never is.
    void SetColorComponent(int name, int index, float value);
    ColorRGBAf GetColor(int name);
    void SetMatrix(int name, const float matrix[16]);
    void GetMatrix(int name, float matrix[16]);
    void SetTexture(int name, Texture* texture);
    Texture* GetTexture(int name);
    void SetTextureOffset(int name, const Vector2f& offset);
    void SetTextureScale(int name, const Vector2f& scale);
    // Index 0, 1: scale x, y; 2, 3: offset x, y.
    void SetTexturePlacementComponent(int name, int index, float value);
    Vector2f GetTextureOffset(int name);
    Vector2f GetTextureScale(int name);
    void SetBuffer(int name, int handle);
    bool HasProperty(int name);
    void CopyPropertiesFromMaterial(Material& other);
    // The live sheet's floats and vectors of start, each (1 - t) * start + t * end with t held in
    // 0..1 and 0 where end lacks the property; the saved values stay as they are.
    void LerpProperties(Material& start, Material& end, float t);

    const std::vector<EngineString>& GetShaderKeywords() const { return m_ShaderKeywords; }
    void SetShaderKeywords(const std::vector<EngineString>& keywords);
    void EnableKeyword(const EngineString& name);
    void DisableKeyword(const EngineString& name);
    const ShaderKeywordSet& GetKeywordSet() const { return m_KeywordSet; }

    // The sheet, rebuilt when it was released; null when the shader has no runtime shader yet.
    const ShaderScript::PropertySheet* GetProperties();
    const ShaderScript::PropertySheet* GetPropertiesIfBuilt() const { return m_Properties.get(); }
    void ReleasePropertySheet();
    void RebuildPropertySheet();
    bool ArePropertiesChanged() const { return m_PropertiesChanged; }

    const TamsoPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    TamsoPropertySheet& GetSavedProperties() { return m_SavedProperties; }
    uint32_t GetStateHash() const { return m_StateHash; }
    uint32_t GetShadowCasterHash() const { return m_ShadowCasterHash; }
    uint32_t GetShadowCollectorHash() const { return m_ShadowCollectorHash; }
    int GetOwnerID() const { return m_OwnerID; }

private:
    void EnsurePropertySheet();
    bool AddShaderDefaults(const ShaderScript::PropertySheet& defaults);
    void ApplySavedProperties(ShaderScript::PropertySheet& sheet);
    void MergeSavedProperties(const Material& from);
    void UpdateKeywordSet();
    void UpdatePassHashes();
    void UpdateHashesForProperty(int name);
    // The colour as the sheet holds it: linear in linear colour space for declared colours.
    bool ConvertsToLinear(int name) const;
    // The shader m_Shader names, without falling back to the default shader.
    Shader* GetOwnShader() const;
    const VertexChannelBindings* ApplyOtherPass(ShaderScript::Pass* pass);

    PPtr<Shader> m_Shader;
    SharedRef<ShaderScript::PropertySheet> m_Properties;
    bool m_PropertiesChanged;
    int m_CustomRenderQueue;
    int m_OwnerID;
    TamsoPropertySheet m_SavedProperties;
    std::vector<EngineString> m_ShaderKeywords;
    ShaderKeywordSet m_KeywordSet;
    uint32_t m_ShadowCollectorHash;
    uint32_t m_ShadowCasterHash;
    uint32_t m_StateHash;
};

void RegisterMaterialClass();
}
