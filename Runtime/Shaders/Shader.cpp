/*
 * Turns ShaderScript text into runtime shaders and keeps each Shader object pointing either at its
 * own or at the one shared error shader. ParseScript builds the runtime shader, and
 * ResolveSubShaders must follow it to select subshaders and find the shader-wide shadow passes.
 * Where parsing has to wait, m_NeedsParse stays set until ParseScript runs with a device. Looking
 * up another shader by name can parse that shader in the middle of a conversion, so the shader
 * name in the global parse context is saved and restored around such lookups.
 */
#include "Runtime/Shaders/Shader.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/ErrorShaderText.h"
#include "Runtime/Shaders/Parser/ParseShader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/Log.h"

using ShaderScript::Pass;
using ShaderScript::RuntimeShader;
using ShaderScript::SubShader;

namespace
{
constinit OwnedPtr<RuntimeShader, kMemShader> s_ErrorShader;
// Not an owning pointer; the destructor of the object clears it, after which GetDefaultShader
// makes a new one.
Shader* s_DefaultShader = nullptr;

// The device's renderer code; tools without a device parse for the GLES2 device.
int RendererCode()
{
    const GfxDevice* const device = GetUncheckedGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererOpenGLES20;
}

// Built for the device on first need. Tools that write shader assets have no device: their
// shaders hold no runtime shader, and nothing is parsed for them.
void EnsureErrorShader()
{
    if (s_ErrorShader != nullptr || !IsGfxDeviceAvailable())
        return;
    ShaderScript::InitShaderScript();
    CreateErrorShader();
}

// The pointers are collected before the first call, so an action must not destroy shaders: later
// entries would dangle.
template<class Action>
void ForEachLoadedShader(Action action)
{
    dynamic_array<Object*> shaders(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(Shader), &shaders, 0);
    for (Object* object : shaders)
        action(*static_cast<Shader*>(object));
}
}

Shader::Shader(MemLabelId label, ObjectCreationMode mode)
    : TextAsset(label, mode), m_Shader(nullptr), m_ShadowCasterPass(nullptr), m_ShadowCollectorPass(nullptr),
      m_Dependencies(kMemShader), m_ShaderIsBaked(false), m_NeedsParse(false)
{
    EnsureErrorShader();
    m_Shader = s_ErrorShader.get();
    // Resolving writes a selection into the error shader that other objects share, so an object
    // created off the main thread leaves it alone.
    if (mode != kCreateObjectFromNonMainThread)
        ResolveSubShaders();
}

Shader::~Shader()
{
    DropRuntimeShader();
    if (s_DefaultShader == this)
        s_DefaultShader = nullptr;
}

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    // The defined name, the runtime shader and m_NeedsParse are not transferred, because they come
    // from parsing the text.
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Shader)

void Shader::DropRuntimeShader()
{
    // The shadow pass pointers may point into the shader freed here, so a caller whose object
    // lives on must clear them as well.
    m_OwnShader.reset();
    m_Shader = nullptr;
}

bool Shader::CleanupOnMainThread()
{
    // Only the shader's own runtime shader is released; the error shader is still in use by
    // others.
    if (m_OwnShader != nullptr)
        m_OwnShader->ReleaseGpuResources();
    return true;
}

void Shader::AwakeAfterLoadThreaded()
{
    // Without a device both pointers are null and compare equal, so the object is marked for
    // parsing in that case too.
    if (m_Shader != s_ErrorShader.get())
        return;
    m_Shader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    m_NeedsParse = true;
}

void Shader::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    ParseScript(m_Script.data(), m_Script.size());
    ResolveSubShaders();
}

bool Shader::SetScriptText(const ScriptString& text)
{
    AssignScript(text);
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    ParseScript(m_Script.data(), m_Script.size());
    ResolveSubShaders();
    return IsSupported();
}

void Shader::ParseScript(const char* text, size_t length)
{
    // Dropped before the device test, so a shader that has to wait holds no runtime shader from
    // its former text.
    DropRuntimeShader();
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // Conversion builds device state: without a device the text waits for a parse on demand.
    if (!IsGfxDeviceAvailable())
    {
        m_NeedsParse = true;
        return;
    }
    // Cleared before the conversion starts. If a fallback lookup leads back to this shader,
    // EnsureParsed returns at once and the lookup sees a null runtime shader, instead of parsing
    // in an endless circle.
    m_NeedsParse = false;
    EnsureErrorShader();

    ShaderErrors errors;
    ShaderScript::ParserOwned<ShaderScript::ParserShader> tree;
    m_OwnShader = ShaderScript::ParseShader(text, length, m_Dependencies, m_ShaderIsBaked, tree, errors, RendererCode());
    m_Shader = m_OwnShader.get();
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // The parse context is global, so this is right only if nested parses have put the name back.
    // It is taken even when no runtime shader came out, since the message below prints it.
    m_DefinedName = ShaderScript::GetShaderParseContext().shaderName.c_str();

    // Without fixed function a subshader left with only its shadow passes draws the error pass
    // in front of them.
    if (!GetGraphicsCaps().hasFixedFunction && m_Shader != nullptr && s_ErrorShader != nullptr)
    {
        SubShader& active = m_Shader->GetSubShader(m_Shader->GetActiveSubShaderIndex());
        if (active.OnlyShadowPassesRemain())
        {
            PrintConsole("Unsupported: %s\n", m_DefinedName.c_str());
            const SubShader& error = s_ErrorShader->GetSubShader(s_ErrorShader->GetActiveSubShaderIndex());
            // m_Shader stays the shader's own here, so IsSupported still answers true, unlike in
            // the case below.
            active.InsertPassAtFront(error.GetPass(0));
        }
    }
    if (m_Shader == nullptr)
    {
        PrintConsole("Unsupported: %s\n", m_DefinedName.c_str());
        m_Shader = s_ErrorShader.get();
    }
}

void Shader::ResolveSubShaders()
{
    if (m_Shader == nullptr)
        return;
    m_Shader->SelectSubShaders();
    // The search covers all subshaders, not just the active one. The result serves any subshader
    // that has no shadow pass of its own.
    m_ShadowCasterPass = FindPassWithLightMode(*m_Shader, ShaderScript::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(*m_Shader, ShaderScript::kLightModeShadowCollector);
}

void Shader::EnsureParsed()
{
    if (!m_NeedsParse)
        return;
    // This must be a copy, because ParseScript overwrites the context's name. An outer conversion
    // that asked for this shader then goes on under its own name.
    const ShaderScript::ParserString savedName = ShaderScript::GetShaderParseContext().shaderName;
    ParseScript(m_Script.data(), m_Script.size());
    ResolveSubShaders();
    ShaderScript::GetShaderParseContext().shaderName = savedName;
}

Pass* Shader::FindPassWithLightMode(const RuntimeShader& shader, ShaderScript::LightMode lightMode)
{
    // Subshader order decides: if subshader 0 has no such pass and subshaders 1 and 2 both do, the
    // pass of subshader 1 is returned.
    for (int index = 0; index < shader.GetSubShaderCount(); ++index)
    {
        const SubShader& subShader = shader.GetSubShader(index);
        const int pass = subShader.FindPassWithLightMode(lightMode);
        if (pass >= 0)
            return subShader.GetPass(pass);
    }
    return nullptr;
}

bool Shader::IsSupported() const
{
    // Pointer identity is the whole test. With no device both pointers are null, so the answer is
    // false and SetScriptText returns false as well.
    return m_Shader != s_ErrorShader.get();
}

SharedRef<ShaderScript::PropertySheet> Shader::CreatePropertySheet() const
{
    // The runtime shader must exist, here and in the other queries that use m_Shader without a
    // null test. A shader that is waiting for its parse needs EnsureParsed on a device first.
    return m_Shader->CreatePropertySheet();
}

const VertexChannelBindings* Shader::ApplyShaderPass(int subShaderIndex, int passIndex, int stateHash,
                                                     const ShaderScript::PropertySheet* sheet) const
{
    return m_Shader->GetSubShader(subShaderIndex).GetPass(passIndex)->ApplyPass(stateHash, sheet);
}

Pass* Shader::GetShadowCasterPass(int subShaderIndex) const
{
    const SubShader& subShader = m_Shader->GetSubShader(subShaderIndex);
    // A subshader that does not cast shadows gets no pass, even when the shader-wide one exists.
    if (!subShader.CastsShadows())
        return nullptr;
    const int own = subShader.GetShadowCasterPassIndex();
    // An own index of -1 selects the shader-wide pass, which may belong to a different subshader.
    return own >= 0 ? subShader.GetPass(own) : m_ShadowCasterPass;
}

Pass* Shader::GetShadowCollectorPass(int subShaderIndex) const
{
    const SubShader& subShader = m_Shader->GetSubShader(subShaderIndex);
    const int own = subShader.GetShadowCollectorPassIndex();
    return own >= 0 ? subShader.GetPass(own) : m_ShadowCollectorPass;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_Shader->GetActiveSubShaderIndex();
}

int Shader::FindSubShaderWithTag(int tagKey, int tagValue) const
{
    // Subshaders over the LOD limit are searched too, so the result need not be one that selection
    // would choose.
    for (int index = 0; index < m_Shader->GetSubShaderCount(); ++index)
    {
        const ShaderScript::ShaderTagMap& tags = m_Shader->GetSubShader(index).GetTags();
        const auto found = tags.find(tagKey);
        if (found != tags.end() && found->second == tagValue)
            return index;
    }
    return -1;
}

Shader* Shader::GetDependency(const char* name)
{
    if (m_Shader == nullptr)
        return nullptr;
    const EngineString* const shaderName = m_Shader->FindDependency(name);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    // With an unbaked shader this can append to m_Dependencies, which is why the method is not
    // const.
    return FindShaderForShaderScript(shaderName->c_str(), m_Dependencies, m_ShaderIsBaked);
}

int Shader::GetRenderQueue() const
{
    return m_Shader->GetQueue();
}

void Shader::SetMaximumLOD(int lod)
{
    if (lod != m_Shader->GetMaximumLOD())
        m_Shader->SetMaximumLOD(lod);
}

int Shader::GetMaximumLOD() const
{
    return m_Shader->GetMaximumLOD();
}

void Shader::SetGlobalMaximumLOD(int lod)
{
    if (lod == ShaderScript::GetGlobalMaximumShaderLOD())
        return;
    // Stored before the loop, because SelectSubShaders reads the global limit. The shadow passes
    // need no new search, as theirs does not depend on the selection.
    ShaderScript::SetGlobalMaximumShaderLOD(lod);
    ForEachLoadedShader([](Shader& shader) {
        if (shader.m_Shader != nullptr)
            shader.m_Shader->SelectSubShaders();
    });
}

int Shader::GetGlobalMaximumLOD()
{
    return ShaderScript::GetGlobalMaximumShaderLOD();
}

Shader* GetDefaultShader()
{
    if (s_DefaultShader != nullptr)
        return s_DefaultShader;
    Shader* const shader = TAMSO_NEW(Shader, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    // Without a device this is null and the resolve below does nothing; CreateErrorShader gives
    // the object its runtime shader later.
    shader->SetRuntimeShader(s_ErrorShader.get());
    shader->ResolveSubShaders();
    shader->SetHideFlags(kHideFlagHideAndDontSave);
    s_DefaultShader = shader;
    return shader;
}

void InitializeDefaultShader()
{
    GetDefaultShader();
}

void CreateErrorShader()
{
    ShaderScript::ShaderDependencyList dependencies(kMemShader);
    ShaderErrors errors;
    ShaderScript::ParserOwned<ShaderScript::ParserShader> tree;
    // The assignment destroys any previous error shader; EnsureErrorShader comes here only when
    // there is none.
    s_ErrorShader = ShaderScript::ParseShader(ShaderScript::kErrorShaderText, ShaderScript::kErrorShaderTextLength,
                                              dependencies, false, tree, errors, RendererCode());
    if (!errors.IsEmpty())
        ErrorString("Default Shader has errors! Something is wrong.");
    // The default shader object does not get its runtime shader from its own text, so it has to be
    // pointed at the new one here.
    if (s_DefaultShader != nullptr)
    {
        s_DefaultShader->SetRuntimeShader(s_ErrorShader.get());
        s_DefaultShader->ResolveSubShaders();
    }
}

RuntimeShader* GetErrorShader()
{
    return s_ErrorShader.get();
}

RuntimeShader* ShaderScript::FindShaderForConversion(const char* name, ShaderDependencyList& dependencies, bool baked)
{
    Shader* const shader = FindShaderForShaderScript(name, dependencies, baked);
    // The result is the error shader when the found shader cannot be drawn, and null when that
    // shader is itself still being parsed.
    return shader != nullptr ? shader->GetRuntimeShader() : nullptr;
}

Shader* FindShaderForShaderScript(const char* name, ShaderScript::ShaderDependencyList& dependencies, bool baked)
{
    // A reference to the live context name, while the next line takes a copy to restore from.
    ShaderScript::ParserString& currentName = ShaderScript::GetShaderParseContext().shaderName;
    const ShaderScript::ParserString savedName = currentName;
    Shader* found = nullptr;
    if (baked)
    {
        // Either name matches an entry, and the first match in list order wins. Asked for "
        // Diffuse", the loop accepts a shader that defines " Diffuse" or "Diffuse", whichever is
        // listed first.
        const char* const newName = FindNewShaderName(name);
        for (const PPtr<Shader>& entry : dependencies)
        {
            Shader* const shader = entry;
            if (shader == nullptr)
                continue;
            // The defined name is known only after parsing, so each candidate is parsed before the
            // comparison. That can change the context's name, hence the restore after the search.
            shader->EnsureParsed();
            const EngineString& defined = shader->GetDefinedName();
            if (defined == name || (newName != nullptr && defined == newName))
            {
                found = shader;
                break;
            }
        }
    }
    else if (ScriptMapper* const mapper = GetScriptMapperPtr())
    {
        found = mapper->FindShader(name);
    }
    currentName = savedName;
    if (found == nullptr)
        return nullptr;
    found->EnsureParsed();
    // A baked list is only searched. Otherwise the found shader is recorded, once per instance ID
    // however often the text names it.
    if (!baked)
    {
        const PPtr<Shader> reference(found);
        bool listed = false;
        for (const PPtr<Shader>& entry : dependencies)
            listed = listed || entry.GetInstanceID() == reference.GetInstanceID();
        if (!listed)
            dependencies.push_back(reference);
    }
    return found;
}

void ReloadAllShaders()
{
    // The first device of the process also builds the error shader, which the default shader's
    // materials need for their properties even when no other shader was made on a device.
    EnsureErrorShader();
    dynamic_array<Object*> shaders(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(Shader), &shaders, 0);
    // All shaders are dropped before the first is parsed again. If A falls back to B, parsing A
    // finds B marked and parses it through EnsureParsed, rather than copying subshaders built
    // before the reset.
    for (Object* object : shaders)
    {
        Shader& shader = *static_cast<Shader*>(object);
        // These have no runtime shader of their own to drop. The second loop still parses them, so
        // a text that failed before gets another try.
        if (shader.m_Shader == s_ErrorShader.get())
            continue;
        shader.DropRuntimeShader();
        shader.m_ShadowCasterPass = nullptr;
        shader.m_ShadowCollectorPass = nullptr;
        shader.m_NeedsParse = true;
    }
    for (Object* object : shaders)
    {
        Shader& shader = *static_cast<Shader*>(object);
        if (&shader == s_DefaultShader)
            continue;
        shader.ParseScript(shader.m_Script.data(), shader.m_Script.size());
        shader.ResolveSubShaders();
    }
}

void ReleaseErrorShader()
{
    // No shader may keep pointing at the error shader once it is gone.
    ForEachLoadedShader([](Shader& shader) {
        if (shader.m_Shader == s_ErrorShader.get())
        {
            shader.m_Shader = nullptr;
            shader.m_ShadowCasterPass = nullptr;
            shader.m_ShadowCollectorPass = nullptr;
        }
    });
    s_ErrorShader.reset();
}

void CleanupShaders()
{
    // The error shader goes first, while the globals of the layer it was built with still exist.
    ReleaseErrorShader();
    ShaderScript::CleanupShaderScript();
}

void RegisterShaderClass()
{
    RegisterClassImplementation<Shader>();
}
