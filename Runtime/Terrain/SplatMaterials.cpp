/*
 * Builds and caches the materials a terrain is drawn with, and fills them from the terrain's splat
 * database at each request. Both GetMaterials and GetSplatBaseMaterial first go through
 * LoadSplatShaders, which settles the shaders and drops the cached materials when the template
 * changes. Missing materials are then created from those shaders, take the template's properties,
 * and get the terrain's own textures last, because the copy could replace them. The returned
 * pointers stay owned by this object and are no longer usable once Cleanup has run.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The hide flags of the materials the terrain makes for itself.
constexpr HideFlags kSplatMaterialHideFlags = kHideFlagHideAndDontSave;
constexpr int kSplatsPerPass = 4;

// Initialises the name on its first use only; later calls just read the stored index. The callers
// keep their names in function statics, so the work is done once for the program, not once per
// terrain.
int SplatPropertyID(FastPropertyName& name, const char* text)
{
    if (!name.IsValid())
        name.Init(text);
    return name.index;
}

int MainTexProperty()
{
    static FastPropertyName s_Name;
    return SplatPropertyID(s_Name, "_MainTex");
}

int ControlProperty()
{
    static FastPropertyName s_Name;
    return SplatPropertyID(s_Name, "_Control");
}

int SplatProperty(int channel)
{
    static FastPropertyName s_Names[kSplatsPerPass];
    static const char* const kTexts[kSplatsPerPass] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
    return SplatPropertyID(s_Names[channel], kTexts[channel]);
}

int NormalProperty(int channel)
{
    static FastPropertyName s_Names[kSplatsPerPass];
    static const char* const kTexts[kSplatsPerPass] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
    return SplatPropertyID(s_Names[channel], kTexts[channel]);
}

Texture2D* BaseMapOf(TerrainData* terrainData)
{
    return terrainData != nullptr ? terrainData->GetSplatDatabase().GetBasemap() : nullptr;
}

// Takes the pointer by reference so that it is null afterwards: a second call does nothing, and
// the next request sees an empty slot and creates a new material.
void DestroyMaterial(Tamso::Material*& material)
{
    if (material != nullptr)
        DestroyAndDeleteObjectWhenAllowed(material);
    material = nullptr;
}
}

SplatMaterials::SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData)
{
}

SplatMaterials::~SplatMaterials()
{
    Cleanup();
}

void SplatMaterials::Cleanup()
{
    m_BaseMapShader = nullptr;
    m_SplatShader = nullptr;
    m_AddPassShader = nullptr;
    m_CurrentTemplateMaterial = nullptr;
    for (Tamso::Material*& material : m_AllocatedMaterials)
        DestroyMaterial(material);
    DestroyMaterial(m_BaseMapMaterial);
}

void SplatMaterials::LoadSplatShaders(Tamso::Material* materialTemplate)
{
    // The template alone cannot tell whether shaders were loaded, as it is null both at the start
    // and for a terrain without one; the base-map shader test settles that.
    if (materialTemplate == m_CurrentTemplateMaterial && m_BaseMapShader != nullptr)
        return;
    if (materialTemplate != m_CurrentTemplateMaterial)
    {
        // Cleanup also clears the remembered template, so the new one must be stored after it. The
        // shaders are null from here on, which lets the lookups below fill just what the template
        // does not supply.
        Cleanup();
        m_CurrentTemplateMaterial = materialTemplate;
    }
    if (materialTemplate != nullptr)
    {
        m_SplatShader = materialTemplate->GetShader();
        if (m_SplatShader != nullptr)
        {
            m_AddPassShader = m_SplatShader->GetDependency("AddPassShader");
            m_BaseMapShader = m_SplatShader->GetDependency("BaseMapShader");
        }
    }
    const ScriptMapper* const mapper = GetScriptMapperPtr();
    const auto find = [mapper](const char* name) { return mapper != nullptr ? mapper->FindShader(name) : nullptr; };
    // Each shader falls back separately: a template whose shader names no add pass keeps its own
    // first pass and takes the add pass by name.
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = find("Diffuse");
    if (m_SplatShader == nullptr)
        m_SplatShader = find("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = find("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    if (m_SplatShader == nullptr || m_AddPassShader == nullptr)
    {
        Shader* const diffuse = find("Diffuse");
        if (m_SplatShader == nullptr)
            m_SplatShader = diffuse;
        if (m_AddPassShader == nullptr)
            m_AddPassShader = diffuse;
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
    }
}

Tamso::Material* SplatMaterials::GetSplatBaseMaterial(Tamso::Material* materialTemplate)
{
    LoadSplatShaders(materialTemplate);
    TerrainData* const terrainData = m_TerrainData;
    Texture2D* const baseMap = BaseMapOf(terrainData);
    // A material that has lost its base-map texture is made anew, as is one created before the
    // base map was calculated.
    if (m_BaseMapMaterial == nullptr || m_BaseMapMaterial->GetTexture(MainTexProperty()) == nullptr)
    {
        DestroyMaterial(m_BaseMapMaterial);
        if (m_BaseMapShader != nullptr)
        {
            m_BaseMapMaterial = Tamso::Material::CreateMaterial(*m_BaseMapShader, kSplatMaterialHideFlags);
            m_BaseMapMaterial->SetTexture(MainTexProperty(), baseMap);
        }
    }
    if (materialTemplate != nullptr && m_BaseMapMaterial != nullptr)
    {
        m_BaseMapMaterial->CopyPropertiesFromMaterial(*materialTemplate);
        // Set again after the copy, which may have brought in the template's own main texture.
        m_BaseMapMaterial->SetTexture(MainTexProperty(), baseMap);
    }
    return m_BaseMapMaterial;
}

Tamso::Material* const* SplatMaterials::GetMaterials(Tamso::Material* materialTemplate, int& passCount)
{
    TerrainData* const terrainData = m_TerrainData;
    // Must come before the material array is used, since a changed template destroys its
    // materials.
    LoadSplatShaders(materialTemplate);
    passCount = 0;
    if (terrainData == nullptr)
        return m_AllocatedMaterials;
    SplatDatabase& splats = terrainData->GetSplatDatabase();
    const int count = int(splats.GetSplatPrototypes().size());
    // Splats past the material slots are not drawn.
    const int limited = count < kMaxPasses * kSplatsPerPass ? count : kMaxPasses * kSplatsPerPass;
    // A terrain without layers still runs one round, which gives pass 0 a null control texture and
    // clears its channel 0.
    const int n = limited > 1 ? limited : 1;
    int current = -1;
    for (int i = 0; i < n; ++i)
    {
        const int pass = i / kSplatsPerPass;
        Tamso::Material*& material = m_AllocatedMaterials[pass];
        // True for the first splat of each pass, so creation and the template copy happen once per
        // pass. With 6 splats, i = 0 and i = 4 enter here, and the others only set their channel.
        if (pass != current)
        {
            if (material == nullptr)
            {
                Shader* const shader = pass == 0 ? m_SplatShader : m_AddPassShader;
                if (shader == nullptr)
                    break;
                material = Tamso::Material::CreateMaterial(*shader, kSplatMaterialHideFlags);
                // Each pass is queued one step later than the one before, so that add passes are
                // drawn over the first pass.
                material->SetCustomRenderQueue(material->GetRenderQueue() + pass);
            }
            if (materialTemplate != nullptr)
                material->CopyPropertiesFromMaterial(*materialTemplate);
            if (material->HasProperty(MainTexProperty()))
                material->SetTexture(MainTexProperty(), splats.GetBasemap());
            // A shader not tagged for four splats gets no control or splat textures. Its pass
            // still counts and no further ones are set up: an untagged first-pass shader gives
            // passCount 1, showing the base map if it has a main texture.
            if (material->GetTag("SplatCount", true, "") != "4")
            {
                current = pass;
                break;
            }
        }
        material->SetTexture(ControlProperty(), count > 0 ? splats.GetAlphaTexture(pass) : nullptr);
        // Splat 5 lies in pass 1 and becomes channel 5 - 4 * 1 = 1.
        SetSplatTextures(*material, i - kSplatsPerPass * pass, i, true);
        current = pass;
    }
    // Only completed passes count: if the add-pass shader is null, the loop stops at pass 1 with
    // current still 0, and the result is 1.
    passCount = current + 1;
    return m_AllocatedMaterials;
}

// Properties the shader lacks are left alone. The channel must be 0 to 3, as it indexes the
// property name tables.
void SplatMaterials::SetSplatTextures(Tamso::Material& material, int channel, int splatIndex, bool withNormalMaps)
{
    const bool hasSplat = material.HasProperty(SplatProperty(channel));
    const bool hasNormal = withNormalMaps && material.HasProperty(NormalProperty(channel));
    TerrainData* const terrainData = m_TerrainData;
    const TerrainVector<SplatPrototype>* const prototypes =
        terrainData != nullptr ? &terrainData->GetSplatDatabase().GetSplatPrototypes() : nullptr;
    if (prototypes != nullptr && splatIndex < int(prototypes->size()))
    {
        const SplatPrototype& splat = (*prototypes)[size_t(splatIndex)];
        const Vector3f size = terrainData->GetHeightmap().GetSize();
        // Scale is the number of repeats across the terrain, and the offset comes out in tiles. A
        // 600 unit side with 15 unit tiles repeats 40 times, and a tile offset of 3 units gives 3
        // / 600 * 40 = 0.2. The y of the tile values runs along the terrain's z axis.
        const Vector2f scale(size.x / splat.tileSize.x, size.z / splat.tileSize.y);
        const Vector2f offset(splat.tileOffset.x / size.x * scale.x, splat.tileOffset.y / size.z * scale.y);
        if (hasSplat)
        {
            material.SetTexture(SplatProperty(channel), static_cast<Texture2D*>(splat.texture));
            material.SetTextureScale(SplatProperty(channel), scale);
            material.SetTextureOffset(SplatProperty(channel), offset);
        }
        if (hasNormal)
            material.SetTexture(NormalProperty(channel), static_cast<Texture2D*>(splat.normalMap));
        return;
    }
    // No such splat, or no terrain: the channel is emptied so that a reused material does not keep
    // showing an earlier layer.
    if (hasSplat)
        material.SetTexture(SplatProperty(channel), nullptr);
    if (hasNormal)
        material.SetTexture(NormalProperty(channel), nullptr);
}
