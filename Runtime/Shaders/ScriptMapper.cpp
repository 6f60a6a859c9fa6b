/*
 * Keeps the game's shaders findable by name. The serialized map from shader to name is the source
 * of truth, and the multimap that answers lookups is derived from it, rebuilt after an Add and
 * after a read. A lookup tries the name as given and then, once, the name the rename table gives
 * for it. Callers reach the mapper through its slot in the manager context.
 */
#include "Runtime/Shaders/ScriptMapper.h"

#include <cstring>
#include <iterator>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
struct ShaderRename
{
    const char* oldName;
    const char* newName;
};

// Old names of built-in shaders and the names they go by now, searched in order.
const ShaderRename kShaderRenames[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};
static_assert(std::size(kShaderRenames) == 37);
}

void NameToObjectMap::Add(PPtr<Shader> shader, const EngineString& name)
{
    // Does nothing when the shader is already a key, so the name passed in may be dropped.
    m_ObjectToName.emplace(shader, AlignedString{name});
    // Rebuilding from the map, rather than inserting the new pair, keeps a dropped name out of the
    // index.
    RebuildNameIndex();
}

void NameToObjectMap::RebuildNameIndex()
{
    m_NameToObject.clear();
    // The map is walked in ascending instance-ID order, and a multimap puts a new equal key after
    // the existing ones. FindByExactName relies on that order when names repeat.
    for (const auto& [shader, name] : m_ObjectToName)
        m_NameToObject.emplace(name.text, shader);
}

Shader* NameToObjectMap::FindByExactName(const EngineString& name) const
{
    Shader* chosen = nullptr;
    const auto [begin, end] = m_NameToObject.equal_range(name);
    for (auto entry = begin; entry != end; ++entry)
    {
        Shader* const shader = entry->second;
        if (shader == nullptr)
            continue;
        // The mask has several bits and all must be set: with the mask 13, a shader with flags 1
        // still counts as visible.
        const bool hidden = (shader->GetHideFlags() & kHideFlagHideAndDontSave) == kHideFlagHideAndDontSave;
        // A hidden shader only fills an empty choice, while a visible one replaces whatever was
        // chosen. For hidden A, visible B, hidden C the choice goes A, B, B.
        if (chosen == nullptr || !hidden)
            chosen = shader;
    }
    return chosen;
}

template<class TransferFunction>
void NameToObjectMap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_ObjectToName, "m_ObjectToName");
    // The index is not serialized, so it has to be derived again once the map has been read.
    if (transfer.IsReading())
        RebuildNameIndex();
}

template<class TransferFunction>
void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Shaders, "m_Shaders");
}

IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

Shader* ScriptMapper::FindShaderByExactName(const char* name) const
{
    return m_Shaders.FindByExactName(EngineString(name));
}

Shader* ScriptMapper::FindShader(const char* name) const
{
    // A shader registered under an old name wins over the renamed one.
    if (Shader* const shader = FindShaderByExactName(name))
        return shader;
    const char* const newName = FindNewShaderName(name);
    return newName != nullptr ? FindShaderByExactName(newName) : nullptr;
}

void ScriptMapper::AddShader(Shader* shader, const char* name)
{
    m_Shaders.Add(PPtr<Shader>(shader), EngineString(name));
}

ScriptMapper* GetScriptMapperPtr()
{
    return static_cast<ScriptMapper*>(GetManagerPtrFromContext(kScriptMapperSlot));
}

ScriptMapper& GetScriptMapper()
{
    // Dereferenced at once, so this form is for callers that know the manager is loaded.
    return *static_cast<ScriptMapper*>(GetManagerFromContext(kScriptMapperSlot));
}

const char* FindNewShaderName(const char* name)
{
    for (const ShaderRename& rename : kShaderRenames)
    {
        // The whole string must match, leading space included: " Glossy" becomes "Specular", but
        // "Glossy" is not an old name. The result points into the table and is not the caller's to
        // free.
        if (std::strcmp(rename.oldName, name) == 0)
            return rename.newName;
    }
    return nullptr;
}

void RegisterScriptMapperClass()
{
    RegisterClassImplementation<ScriptMapper>();
}
