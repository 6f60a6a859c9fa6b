/*
 * Holds a material's values twice: in m_SavedProperties, which is serialized and keeps colours as
 * given, and in m_Properties, a sheet laid out by the shader, with colours converted for the
 * active colour space, that passes are set up with. RebuildPropertySheet makes the sheet from the
 * shader and the saved values, and EnsurePropertySheet does so on demand. Setters of floats,
 * colours, matrices and textures write the new value and then refresh the hashes that depend on
 * it. Pass set-up adds the material's keywords to the active set for its duration and hands over
 * the sheet and the state hash.
 */
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <set>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/AlignedString.h"
#include "Runtime/Shaders/ImmediatePass.h"
#include "Runtime/Shaders/PassState.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Textures/Texture.h"

namespace Tamso
{
namespace
{
const TransferMetaFlags kVector2MetaFlags = 0x200000;

// Alpha is not a light intensity, so it stays as it is in both directions.
ColorRGBAf GammaToLinear(const ColorRGBAf& color)
{
    return ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);
}

ColorRGBAf LinearToGamma(const ColorRGBAf& color)
{
    return ColorRGBAf(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b), color.a);
}

Vector4f ToVector(const ColorRGBAf& color)
{
    return Vector4f(color.r, color.g, color.b, color.a);
}

// Sets the material's keywords into the active set for the life of a pass set-up.
class ScopedMaterialKeywords
{
public:
    // Copies the whole active set before adding to it, so the destructor also leaves on a keyword
    // that was active before and that the material has too. Taking the material's keywords out one
    // by one would switch that one off.
    explicit ScopedMaterialKeywords(const ShaderKeywordSet& keywords) : m_Saved(GetActiveShaderKeywords())
    {
        GetActiveShaderKeywords().Add(keywords);
    }
    ~ScopedMaterialKeywords() { GetActiveShaderKeywords() = m_Saved; }
    ScopedMaterialKeywords(const ScopedMaterialKeywords&) = delete;
    ScopedMaterialKeywords& operator=(const ScopedMaterialKeywords&) = delete;

private:
    const ShaderKeywordSet m_Saved;
};
}

template<class TransferFunction>
void TamsoTexEnv::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_Scale, "m_Scale", kVector2MetaFlags);
    transfer.Transfer(m_Offset, "m_Offset", kVector2MetaFlags);
}

template<class TransferFunction>
void TamsoPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(m_TexEnvs, "m_TexEnvs");
    transfer.Transfer(m_Floats, "m_Floats");
    transfer.Transfer(m_Colors, "m_Colors");
}

// A queue of -1 leaves the choice to the shader, and an owner of 0 means that no object has
// claimed the material.
Material::Material(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_PropertiesChanged(false), m_CustomRenderQueue(-1),
      m_OwnerID(0), m_ShadowCollectorHash(0), m_ShadowCasterHash(0), m_StateHash(0)
{
}

Material::~Material() = default;

template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    // The keywords travel as AlignedString, so a temporary list stands in for m_ShaderKeywords:
    // filled before the transfer when writing, copied back after it when reading.
    std::vector<AlignedString> keywords;
    if (!transfer.IsReading())
    {
        for (const EngineString& keyword : m_ShaderKeywords)
            keywords.push_back(AlignedString{keyword});
    }
    transfer.Transfer(keywords, "m_ShaderKeywords");
    // m_KeywordSet still holds the old keywords after this; AwakeAfterLoad brings it into line.
    if (transfer.IsReading())
    {
        m_ShaderKeywords.clear();
        for (const AlignedString& keyword : keywords)
            m_ShaderKeywords.push_back(keyword.text);
    }
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

IMPLEMENT_OBJECT_SERIALIZE(Material)

void Material::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // The keyword set comes first, because the rebuild ends in UpdatePassHashes, which hashes it.
    // If the shader has no runtime shader yet, the sheet stays null and the next call that needs
    // it tries again.
    UpdateKeywordSet();
    ReleasePropertySheet();
    RebuildPropertySheet();
}

void Material::Reset()
{
    Super::Reset();
    m_CustomRenderQueue = -1;
    ReleasePropertySheet();
    m_SavedProperties.m_TexEnvs.clear();
    m_SavedProperties.m_Floats.clear();
    m_SavedProperties.m_Colors.clear();
    UpdateKeywordSet();
    // The saved maps are empty now, so the rebuild refills them with the defaults of the shader,
    // or of the default shader when none is set.
    RebuildPropertySheet();
}

int Material::GetRuntimeMemorySize() const
{
    return Super::GetRuntimeMemorySize() + (m_Properties != nullptr ? m_Properties->GetMemoryUsage() : 0);
}

Material* Material::CreateMaterialObject(AwakeFromLoadMode awakeMode, MemLabelId label)
{
    // No shader is assigned here, so the sheet made on the way belongs to the default shader. A
    // caller that sets m_Shader directly has to rebuild the sheet afterwards.
    Material* const material = TAMSO_NEW_ALIGNED(Material, label, 16)(label, kCreateObjectDefault);
    material->AssignNewInstanceID();
    material->Reset();
    material->AwakeAfterLoad(awakeMode);
    return material;
}

Material* Material::CreateMaterial(Shader& shader, HideFlags hideFlags)
{
    Material* const material = CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    material->SetHideFlags(hideFlags);
    material->SetName(shader.GetName());
    material->m_Shader = PPtr<Shader>(&shader);
    material->RebuildPropertySheet();
    return material;
}

Material* Material::CreateMaterialFromShaderText(const char* text, HideFlags hideFlags)
{
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetHideFlags(hideFlags);
    shader->SetScriptText(TextAsset::ScriptString(text));
    shader->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return CreateMaterial(*shader, hideFlags);
}

Material* Material::CreateMaterialCopy(const Material& source, HideFlags hideFlags)
{
    Material* const material = CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->MergeSavedProperties(source);
    material->RebuildPropertySheet();
    return material;
}

Material* Material::GetDefaultMaterial()
{
    // Kept by instance ID: the unloading of every object at shut-down takes it too.
    static int s_DefaultID = 0;
    // The lookup by ID gives null once the object is gone, and a new one is then made. Its shader
    // is left unset, so GetShader supplies the default one.
    if (Material* const existing = PPtr<Material>(s_DefaultID))
        return existing;
    Material* const material = CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    material->SetHideFlags(kHideFlagHideAndDontSave);
    s_DefaultID = material->GetInstanceID();
    return material;
}

Material* Material::GetDefaultDiffuseMaterial()
{
    static int s_DiffuseID = 0;
    if (Material* const existing = PPtr<Material>(s_DiffuseID))
        return existing;
    ScriptMapper* const mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Diffuse") : nullptr;
    if (shader == nullptr)
        shader = GetDefaultShader();
    Material* const material = CreateMaterial(*shader, kHideFlagHideAndDontSave);
    s_DiffuseID = material->GetInstanceID();
    return material;
}

// Gives an owner its own copy, once, as long as the caller stores the result. A shared material
// with m_OwnerID 0, asked for by owner 42, comes back as a copy marked 42. Asked again with that
// copy, the IDs match and the same pointer is returned, while owner 43 asking with it gets a
// further copy. A null owner counts as 0, so an unclaimed material is returned as it is.
Material* Material::InstantiateForOwner(Material* material, const Object* owner)
{
    if (material == nullptr)
        material = GetDefaultDiffuseMaterial();
    const int ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    if (material->m_OwnerID == ownerID)
        return material;

    // A procedural material's copy keeps its graph, inputs and outputs.
    Material* const copy = material->GetClassID() == ProceduralMaterial::kClassID
                               ? static_cast<ProceduralMaterial*>(material)->Clone()
                               : CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    copy->SetName((EngineString(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_OwnerID = ownerID;
    if (material->m_Properties != nullptr)
    {
        // A rebuild from the saved values would drop what is held in the sheet alone, such as a
        // matrix, so the sheet itself is copied. SetOwner then ties it to the new material instead
        // of the source.
        copy->m_Properties = TAMSO_NEW_SHARED(ShaderScript::PropertySheet, kMemShader)(*material->m_Properties);
        copy->m_Properties->SetOwner(copy);
    }
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    copy->m_KeywordSet = material->m_KeywordSet;
    // The hashes belong to the shader, keywords and values just copied, so they are taken over and
    // not computed again.
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_StateHash = material->m_StateHash;
    return copy;
}

// May be null. Tags and hashes go by this shader, while passes, the queue and the sheet go by
// GetShader, which falls back to the default one.
Shader* Material::GetOwnShader() const
{
    return m_Shader;
}

Shader* Material::GetShader() const
{
    Shader* const shader = m_Shader;
    return shader != nullptr ? shader : GetDefaultShader();
}

void Material::SetShader(Shader* shader)
{
    if (shader == nullptr)
    {
        m_Shader = PPtr<Shader>();
        return;
    }
    m_Shader = PPtr<Shader>(shader);
    // Saved values carry over by name: if _Color was set to red and the new shader has a _Color
    // too, it starts out red. Entries that the new shader lacks stay in the saved maps, so
    // switching back restores them.
    RebuildPropertySheet();
    m_PropertiesChanged = false;
}

int Material::GetRenderQueue() const
{
    // 0 is a valid custom queue; a negative one, such as the initial -1, defers to the shader.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    const Shader* const shader = GetShader();
    return shader->GetRuntimeShader() != nullptr ? shader->GetRenderQueue() : 0;
}

int Material::GetPassCount() const
{
    const ShaderScript::RuntimeShader* const shader = GetShader()->GetRuntimeShader();
    if (shader == nullptr || shader->GetSubShaderCount() == 0)
        return 0;
    return shader->GetSubShader(shader->GetActiveSubShaderIndex()).GetValidPassCount();
}

EngineString Material::GetTag(const char* tag, bool currentSubShaderOnly, const char* defaultValue) const
{
    const Shader* const shader = GetOwnShader();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return defaultValue;
    const int value = shader->GetRuntimeShader()->GetTag(GetShaderTagID(tag), currentSubShaderOnly);
    return value >= 0 ? EngineString(GetShaderTagName(value)) : EngineString(defaultValue);
}

const VertexChannelBindings* Material::SetPass(int passIndex, int subShaderIndex)
{
    // Has to be a named object that lives to the end of the function; an unnamed temporary would
    // take the keywords out again at once.
    const ScopedMaterialKeywords keywords(m_KeywordSet);
    Shader* const shader = GetShader();
    EnsurePropertySheet();
    m_PropertiesChanged = false;
    const VertexChannelBindings* const channels =
        m_Properties != nullptr && shader->GetRuntimeShader() != nullptr
            ? shader->ApplyShaderPass(subShaderIndex, passIndex, static_cast<int>(m_StateHash), m_Properties.get())
            : nullptr;
    // A failed set-up clears the record, so immediate drawing does not go on with the pass of an
    // earlier material. The shader recorded is the one really used, which may be the default one.
    if (channels != nullptr)
        SetImmediatePass(shader->GetInstanceID(), *channels);
    else
        ClearImmediatePass();
    return channels;
}

const VertexChannelBindings* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    // The material's own shader takes the SetPass route, which also updates the immediate pass
    // record. Another shader is applied with this material's sheet and state hash, and the record
    // stays as it was.
    if (shader == GetShader())
        return SetPass(passIndex, subShaderIndex);
    const ScopedMaterialKeywords keywords(m_KeywordSet);
    EnsurePropertySheet();
    if (m_Properties == nullptr || shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return nullptr;
    return shader->ApplyShaderPass(subShaderIndex, passIndex, static_cast<int>(m_StateHash), m_Properties.get());
}

// The shadow passes all end here. A null pass gives null, as a missing sheet does, and the
// immediate pass record is not touched.
const VertexChannelBindings* Material::ApplyOtherPass(ShaderScript::Pass* pass)
{
    const ScopedMaterialKeywords keywords(m_KeywordSet);
    EnsurePropertySheet();
    if (pass == nullptr || m_Properties == nullptr)
        return nullptr;
    return pass->ApplyPass(static_cast<int>(m_StateHash), m_Properties.get());
}

const VertexChannelBindings* Material::SetShadowCasterPass(int subShaderIndex)
{
    return ApplyOtherPass(GetShader()->GetShadowCasterPass(subShaderIndex));
}

const VertexChannelBindings* Material::SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex)
{
    if (shader == GetShader())
        return SetShadowCasterPass(subShaderIndex);
    // A null shader is not accepted here, unlike in SetPassWithShader, which answers it with null.
    return ApplyOtherPass(shader->GetShadowCasterPass(subShaderIndex));
}

const VertexChannelBindings* Material::SetShadowCollectorPass(int subShaderIndex)
{
    return ApplyOtherPass(GetShader()->GetShadowCollectorPass(subShaderIndex));
}

const VertexChannelBindings* Material::SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex)
{
    if (shader == GetShader())
        return SetShadowCollectorPass(subShaderIndex);
    return ApplyOtherPass(shader->GetShadowCollectorPass(subShaderIndex));
}

void Material::EnsurePropertySheet()
{
    // The sheet can still be null after this, when the shader has no runtime shader, so callers
    // check m_Properties again.
    if (m_Properties == nullptr)
        RebuildPropertySheet();
}

// A vector that the sheet does not mark as a colour passes unchanged, even in linear space.
// Without a sheet the answer is false, so callers ensure the sheet first.
bool Material::ConvertsToLinear(int name) const
{
    return GetActiveColorSpace() == kLinearColorSpace && m_Properties != nullptr && m_Properties->IsColorProperty(name);
}

void Material::SetFloat(int name, float value)
{
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    // Changes a saved entry but does not add one. AddShaderDefaults has made an entry for each
    // float of the shader; another name goes into the sheet alone and is lost when the sheet is
    // rebuilt. The colour and texture setters follow the same rule.
    const auto saved = m_SavedProperties.m_Floats.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    if (m_Properties != nullptr)
        m_Properties->SetFloat(name, value);
    // Comes last, because the hashes are computed from the values in the sheet.
    UpdateHashesForProperty(name);
}

float Material::GetFloat(int name)
{
    EnsurePropertySheet();
    const float* const value = m_Properties != nullptr ? m_Properties->FindFloat(name) : nullptr;
    return value != nullptr ? *value : 0.0f;
}

void Material::SetColor(int name, const ColorRGBAf& color)
{
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    const auto saved = m_SavedProperties.m_Colors.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    // The saved entry keeps the colour as given and the sheet gets the converted one. If the
    // converted colour were saved, ApplySavedProperties would convert it a second time at the next
    // rebuild.
    if (m_Properties != nullptr)
        m_Properties->SetVector(name, ToVector(ConvertsToLinear(name) ? GammaToLinear(color) : color));
    UpdateHashesForProperty(name);
}

void Material::SetColorComponent(int name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    const auto saved = m_SavedProperties.m_Colors.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second.GetPtr()[index] = value;
    if (m_Properties != nullptr)
    {
        // Red, green and blue are converted independently, as in GammaToLinear, so writing one of
        // them matches what SetColor would store. Index 3 is alpha and stays unconverted.
        const bool convert = index < 3 && ConvertsToLinear(name);
        m_Properties->SetVectorComponent(name, index, convert ? GammaToLinearSpace(value) : value);
    }
    UpdateHashesForProperty(name);
}

ColorRGBAf Material::GetColor(int name)
{
    EnsurePropertySheet();
    const Vector4f* const value = m_Properties != nullptr ? m_Properties->FindVector(name) : nullptr;
    if (value == nullptr)
        return ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    const ColorRGBAf color(value->x, value->y, value->z, value->w);
    return ConvertsToLinear(name) ? LinearToGamma(color) : color;
}

void Material::SetMatrix(int name, const float matrix[16])
{
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    // A matrix has no saved counterpart, so it is not serialized and lasts until the sheet is
    // rebuilt.
    if (m_Properties != nullptr)
        m_Properties->SetArray(name, 16, matrix);
    UpdateHashesForProperty(name);
}

void Material::GetMatrix(int name, float matrix[16])
{
    EnsurePropertySheet();
    int count = 0;
    const float* const values = m_Properties != nullptr ? m_Properties->GetArray(name, count) : nullptr;
    if (values != nullptr && count == 16)
    {
        std::copy(values, values + 16, matrix);
        return;
    }
    // Without a stored array of 16 the result is the identity: i % 5 is 0 at 0, 5, 10 and 15, the
    // diagonal.
    for (int i = 0; i < 16; ++i)
        matrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void Material::SetTexture(int name, Texture* texture)
{
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    const auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = PPtr<Texture>(texture);
    if (m_Properties != nullptr)
        m_Properties->SetTexture(name, texture);
    UpdateHashesForProperty(name);
}

Texture* Material::GetTexture(int name)
{
    EnsurePropertySheet();
    const auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    return saved != m_SavedProperties.m_TexEnvs.end() ? static_cast<Texture*>(saved->second.m_Texture) : nullptr;
}

void Material::SetTextureOffset(int name, const Vector2f& offset)
{
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    const auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Offset = offset;
    if (m_Properties != nullptr)
        m_Properties->SetTextureOffset(name, offset.x, offset.y);
    UpdateHashesForProperty(name);
}

void Material::SetTextureScale(int name, const Vector2f& scale)
{
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    const auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Scale = scale;
    if (m_Properties != nullptr)
        m_Properties->SetTextureScale(name, scale.x, scale.y);
    UpdateHashesForProperty(name);
}

void Material::SetTexturePlacementComponent(int name, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    const auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        // Indices 0 and 1 are the scale, 2 and 3 the offset, so index 2 writes m_Offset.x. The
        // sheet's setter below takes the same index.
        float* const components[4] = {&saved->second.m_Scale.x, &saved->second.m_Scale.y, &saved->second.m_Offset.x,
                                      &saved->second.m_Offset.y};
        *components[index] = value;
    }
    if (m_Properties != nullptr)
        m_Properties->SetTextureScaleOffsetComponent(name, index, value);
    UpdateHashesForProperty(name);
}

Vector2f Material::GetTextureOffset(int name)
{
    EnsurePropertySheet();
    // The sheet is asked first, then the saved entry. With neither, the placement is neutral: an
    // offset of 0 here, a scale of 1 in GetTextureScale.
    if (const ShaderScript::TexEnv* const texEnv = m_Properties != nullptr ? m_Properties->GetTexEnv(name) : nullptr)
        return Vector2f(texEnv->GetOffsetX(), texEnv->GetOffsetY());
    const auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Offset : Vector2f(0.0f, 0.0f);
}

Vector2f Material::GetTextureScale(int name)
{
    EnsurePropertySheet();
    if (const ShaderScript::TexEnv* const texEnv = m_Properties != nullptr ? m_Properties->GetTexEnv(name) : nullptr)
        return Vector2f(texEnv->GetScaleX(), texEnv->GetScaleY());
    const auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    return saved != m_SavedProperties.m_TexEnvs.end() ? saved->second.m_Scale : Vector2f(1.0f, 1.0f);
}

void Material::SetBuffer(int name, int handle)
{
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    if (m_Properties != nullptr)
        m_Properties->SetBuffer(name, handle);
}

bool Material::HasProperty(int name)
{
    EnsurePropertySheet();
    return m_Properties != nullptr && m_Properties->HasProperty(name);
}

void Material::LerpProperties(Material& start, Material& end, float t)
{
    start.EnsurePropertySheet();
    end.EnsurePropertySheet();
    EnsurePropertySheet();
    m_PropertiesChanged = true;
    // t is limited to the range 0 to 1, so 1.5 gives the values of end. The result goes into the
    // sheet alone; the saved values stay, and a rebuild returns to them.
    if (m_Properties != nullptr && start.m_Properties != nullptr && end.m_Properties != nullptr)
        m_Properties->LerpProperties(*start.m_Properties, *end.m_Properties, std::clamp(t, 0.0f, 1.0f));
}

void Material::CopyPropertiesFromMaterial(Material& other)
{
    // Takes over the values but not the shader or the keywords. The other material may have no
    // sheet yet, so it is made to build one before the copy. If it cannot, m_Properties stays null
    // and is later built on demand from the saved values taken here.
    m_SavedProperties = other.m_SavedProperties;
    m_Properties.reset();
    other.EnsurePropertySheet();
    if (other.m_Properties != nullptr)
    {
        m_Properties = TAMSO_NEW_SHARED(ShaderScript::PropertySheet, kMemShader)(*other.m_Properties);
        m_Properties->SetOwner(this);
    }
    m_PropertiesChanged = true;
    UpdatePassHashes();
}

void Material::SetShaderKeywords(const std::vector<EngineString>& keywords)
{
    m_ShaderKeywords = keywords;
    // The shadow pass hashes include the keyword set, so the set is rebuilt from the names first
    // and hashed afterwards.
    UpdateKeywordSet();
    UpdatePassHashes();
}

void Material::EnableKeyword(const EngineString& name)
{
    if (std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), name) != m_ShaderKeywords.end())
        return;
    m_ShaderKeywords.push_back(name);
    UpdateKeywordSet();
    UpdatePassHashes();
}

void Material::DisableKeyword(const EngineString& name)
{
    const auto found = std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), name);
    if (found == m_ShaderKeywords.end())
        return;
    m_ShaderKeywords.erase(found);
    UpdateKeywordSet();
    UpdatePassHashes();
}

void Material::UpdateKeywordSet()
{
    m_KeywordSet = ShaderKeywordSet();
    for (const EngineString& keyword : m_ShaderKeywords)
        m_KeywordSet.Enable(GetOrCreateShaderKeyword(keyword.c_str()));
}

const ShaderScript::PropertySheet* Material::GetProperties()
{
    EnsurePropertySheet();
    // The material keeps ownership. The pointer must not be held across a rebuild, such as
    // SetShader makes, and it is null without a runtime shader.
    return m_Properties.get();
}

void Material::ReleasePropertySheet()
{
    m_Properties.reset();
    m_PropertiesChanged = true;
}

void Material::RebuildPropertySheet()
{
    m_Properties.reset();
    const Shader* const shader = GetShader();
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    // The order matters: defaults first fill gaps in the saved maps, the saved values then
    // overwrite the sheet, and the hashes read the finished sheet. With a default of 0.5 and
    // nothing saved, 0.5 is saved and applied; a saved 0.8 stays and replaces the 0.5 in the
    // sheet.
    m_Properties = shader->CreatePropertySheet();
    m_Properties->SetOwner(this);
    if (const ShaderScript::PropertySheet* const defaults = shader->GetRuntimeShader()->GetDefaultProperties())
        AddShaderDefaults(*defaults);
    ApplySavedProperties(*m_Properties);
    UpdatePassHashes();
}

bool Material::AddShaderDefaults(const ShaderScript::PropertySheet& defaults)
{
    bool added = false;
    for (const auto& [name, value] : defaults.GetFloats())
        added |= m_SavedProperties.m_Floats.emplace(FastPropertyName{name}, value).second;

    // A texture's scale and offset and its texel size also stand in the sheet's vector table. They
    // are recognised by address and left out, or they would be saved as colours beside the texture
    // entry that holds the placement.
    std::set<const Vector4f*> companions;
    for (const auto& [name, texture] : defaults.GetTextures())
    {
        companions.insert(texture.scaleOffset);
        companions.insert(texture.texelSize);
    }
    // value has to be bound by reference: a copy would have an address of its own and match no
    // companion.
    for (const auto& [name, value] : defaults.GetVectors())
    {
        if (companions.count(&value) != 0)
            continue;
        added |= m_SavedProperties.m_Colors.emplace(FastPropertyName{name}, ColorRGBAf(value.x, value.y, value.z, value.w))
                     .second;
    }
    for (const auto& [name, texture] : defaults.GetTextures())
    {
        const Matrix4x4f& matrix = texture.texEnv->GetMatrix();
        TamsoTexEnv saved;
        // The scale is on the diagonal and the offset in the last column: scale 2, 3 with offset
        // 0.5, 0 has 2 at (0, 0), 3 at (1, 1) and 0.5 at (0, 3).
        saved.m_Scale = Vector2f(matrix.Get(0, 0), matrix.Get(1, 1));
        saved.m_Offset = Vector2f(matrix.Get(0, 3), matrix.Get(1, 3));
        added |= m_SavedProperties.m_TexEnvs.emplace(FastPropertyName{name}, saved).second;
    }
    return added;
}

void Material::ApplySavedProperties(ShaderScript::PropertySheet& sheet)
{
    // Walks the sheet's names and not the saved ones, so saved entries that this shader lacks are
    // passed over but not removed.
    for (const auto& [name, value] : sheet.GetFloats())
    {
        const auto saved = m_SavedProperties.m_Floats.find(FastPropertyName{name});
        if (saved != m_SavedProperties.m_Floats.end())
            sheet.SetFloat(name, saved->second);
    }
    for (const auto& [name, value] : sheet.GetVectors())
    {
        const auto saved = m_SavedProperties.m_Colors.find(FastPropertyName{name});
        if (saved == m_SavedProperties.m_Colors.end())
            continue;
        const bool convert = GetActiveColorSpace() == kLinearColorSpace && sheet.IsColorProperty(name);
        sheet.SetVector(name, ToVector(convert ? GammaToLinear(saved->second) : saved->second));
    }
    for (const auto& [name, texture] : sheet.GetTextures())
    {
        const auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
        if (saved == m_SavedProperties.m_TexEnvs.end())
            continue;
        const TamsoTexEnv& env = saved->second;
        sheet.SetTextureWithPlacement(name, env.m_Texture, env.m_Scale.x, env.m_Scale.y, env.m_Offset.x, env.m_Offset.y);
    }
}

void Material::MergeSavedProperties(const Material& from)
{
    const TamsoPropertySheet& other = from.m_SavedProperties;
    // insert keeps an entry that is already present: with 0.5 here and 0.8 in from, 0.5 stays, and
    // just the missing names are added. The sheet is not touched, so the caller rebuilds it.
    m_SavedProperties.m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_SavedProperties.m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
    m_SavedProperties.m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
}

void Material::UpdatePassHashes()
{
    // Cleared first, so an early return leaves 0 and not the hashes of an earlier shader.
    m_ShadowCasterHash = 0;
    m_ShadowCollectorHash = 0;
    m_StateHash = 0;
    Shader* const shader = GetOwnShader();
    if (shader == nullptr || m_Properties == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    if (const ShaderScript::Pass* const caster = shader->GetShaderShadowCasterPass())
        m_ShadowCasterHash = caster->ComputeParameterHash(m_KeywordSet, m_Properties.get());
    if (const ShaderScript::Pass* const collector = shader->GetShaderShadowCollectorPass())
        m_ShadowCollectorHash = collector->ComputeParameterHash(m_KeywordSet, m_Properties.get());
    ShaderScript::RuntimeShader& runtime = *shader->GetRuntimeShader();
    m_StateHash = ShaderScript::ComputeStatePropertyHash(runtime.GetStateProperties(), m_Properties.get());
    // The blocks are filed under the hash, cast in the same way, that SetPass later hands to the
    // shader.
    runtime.CreateStateBlocks(static_cast<int>(m_StateHash), m_Properties.get());
}

void Material::UpdateHashesForProperty(int name)
{
    Shader* const shader = GetOwnShader();
    if (shader == nullptr || m_Properties == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    const ShaderScript::Pass* const caster = shader->GetShaderShadowCasterPass();
    // A hash is computed again just where it depends on the property: a name used by the caster
    // program and by no render state leaves m_StateHash alone and makes no state blocks.
    if (caster != nullptr && caster->GetProgramProperties().Contains(name))
        m_ShadowCasterHash = caster->ComputeParameterHash(m_KeywordSet, m_Properties.get());
    const ShaderScript::Pass* const collector = shader->GetShaderShadowCollectorPass();
    if (collector != nullptr && collector->GetProgramProperties().Contains(name))
        m_ShadowCollectorHash = collector->ComputeParameterHash(m_KeywordSet, m_Properties.get());
    ShaderScript::RuntimeShader& runtime = *shader->GetRuntimeShader();
    const dynamic_array<int>& stateProperties = runtime.GetStateProperties();
    if (std::find(stateProperties.begin(), stateProperties.end(), name) != stateProperties.end())
    {
        m_StateHash = ShaderScript::ComputeStatePropertyHash(stateProperties, m_Properties.get());
        runtime.CreateStateBlocks(static_cast<int>(m_StateHash), m_Properties.get());
    }
}

void RegisterMaterialClass()
{
    RegisterClassImplementation<Material>();
}
}
