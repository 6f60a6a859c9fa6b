/*
 * Holds the shared state of the shader layer and connects that layer to the graphics device.
 * InitShaderScript creates the global property sheet and registers three small adapter objects
 * through Seams, which give outside callers property indices, global texture binding and fog
 * patching. CleanupShaderScript drops the sheet, empties the name tables and sets the three hooks
 * back to null. The LOD limit, fog mode and stencil switch are plain variables, read and written
 * without locking.
 */
#include "Runtime/Shaders/ShaderScriptGlobals.h"

#include <climits>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlslFogPatch.h"
#include "Runtime/Shaders/GrabPass.h"
#include "Runtime/Shaders/ImmediatePass.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Parser/ShaderParseContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTextureServices.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Seam.h"

namespace ShaderScript
{
namespace
{
// kTexDimAny is the highest dimension number, 5, so the count is 6 and the initialiser list below
// needs one entry per dimension.
const int kDefaultTexEnvCount = kTexDimAny + 1;

// CleanupShaderScript leaves this true, so a later InitShaderScript returns at once and the global
// sheet stays null.
bool s_Initialized = false;
// constinit makes the null value part of static initialisation, so code that runs in another
// file's dynamic initialisers reads null and not an unconstructed reference.
constinit SharedRef<PropertySheet> s_GlobalProperties;
int s_GlobalMaximumLOD = INT_MAX;
FogMode s_SceneFogMode = kFogDisabled;
bool s_StencilStateEnabled = true;
// Plain values without resources: they hold their defaults from static initialisation on, so a
// lookup before start-up finds them too.
TexEnv s_DefaultTexEnvs[kDefaultTexEnvCount] = {TexEnv::MakeDefault(0), TexEnv::MakeDefault(1), TexEnv::MakeDefault(2),
                                                TexEnv::MakeDefault(3), TexEnv::MakeDefault(4), TexEnv::MakeDefault(5)};

// Assigns in place, so references from GetDefaultTexEnv stay valid. The assignment also ends the
// registration of an entry with a texture, because TexEnv's operator= relinks to the source's
// texture, here none.
void ResetDefaultTexEnvs()
{
    for (int dimension = 0; dimension < kDefaultTexEnvCount; ++dimension)
        s_DefaultTexEnvs[dimension] = TexEnv::MakeDefault(dimension);
}

int PropertyIndexOfName(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// A render texture published as a global texture samples with a plain environment.
class GlobalTextureProperties final : public IGlobalTextureProperties
{
public:
    void SetGlobalTexture(const char* name, RenderTexture& texture) override
    {
        // Without a sheet, before start-up or after clean-up, the texture is dropped silently and
        // is not remembered for later.
        if (s_GlobalProperties == nullptr)
            return;
        const int property = PropertyIndexOfName(name);
        s_GlobalProperties->SetTexture(property, &texture);
        if (TexEnv* const texEnv = s_GlobalProperties->GetTexEnv(property))
        {
            // SetIdentityMatrix resets the matrix and the identity flag but not the stored scale
            // and offset. A scale of 2 from earlier use would remain in the environment without
            // the two calls after it, and these leave the identity flag as it is.
            texEnv->SetIdentityMatrix();
            texEnv->SetScale(1.0f, 1.0f);
            texEnv->SetOffset(0.0f, 0.0f);
        }
    }
};

GlobalTextureProperties s_GlobalTextureProperties;

// The device's programs name their parameters through the shader property registry, and take
// the fog variants of their GLSL texts from the shader layer.
class ShaderPropertyNames final : public IShaderPropertyNames
{
public:
    int GetPropertyIndex(const char* name) override { return PropertyIndexOfName(name); }
};

class GlslFogPatch final : public IGlslFogPatch
{
public:
    bool PatchFog(EngineString& vertex, EngineString& fragment, FogMode fogMode, bool roomForVaryings) override
    {
        return PatchShaderForFog(vertex, fragment, fogMode, roomForVaryings);
    }
};

ShaderPropertyNames s_ShaderPropertyNames;
GlslFogPatch s_GlslFogPatch;

// Has no start-up callback, only the clean-up one. The tables may already have been emptied by
// CleanupShaderScript when it runs.
const RegisterInitCleanupCallbacks s_NameTablesCleanup(nullptr, &ClearShaderScriptNameTables, 0);
}

void InitShaderScript()
{
    if (s_Initialized)
        return;
    s_Initialized = true;
    s_GlobalMaximumLOD = INT_MAX;
    // The sheet exists before the global texture hook is registered, so a call through the hook
    // finds it.
    s_GlobalProperties = TAMSO_NEW_SHARED(PropertySheet, kMemShader)(kMemShader);
    ResetDefaultTexEnvs();
    Seams::Set<IShaderPropertyNames>(&s_ShaderPropertyNames);
    Seams::Set<IGlobalTextureProperties>(&s_GlobalTextureProperties);
    Seams::Set<IGlslFogPatch>(&s_GlslFogPatch);
}

void CleanupShaderScript()
{
    s_GlobalProperties.reset();
    ResetDefaultTexEnvs();
    ClearShaderScriptNameTables();
    ShaderParseContext& context = GetShaderParseContext();
    // clear() alone may keep the string's buffer, so shrink_to_fit asks for the memory back as
    // well.
    context.shaderName.clear();
    context.shaderName.shrink_to_fit();
    // The empty temporary takes over the old states and destroys them at the end of this
    // statement.
    ParserStateStack().swap(context.states);
    Seams::Set<IShaderPropertyNames>(nullptr);
    Seams::Set<IGlobalTextureProperties>(nullptr);
    Seams::Set<IGlslFogPatch>(nullptr);
}

void InitializeShaderScriptGlobals()
{
    InitShaderScript();
}

void ResetShaderScriptState()
{
    ResetGrabTextures();
    ClearImmediatePass();
}

// Tag numbers obtained before this call must not be used afterwards: numbering restarts at 0, so
// an old number can come to mean another tag.
void ClearShaderScriptNameTables()
{
    CleanupFastPropertyNames();
    ClearShaderTags();
    CleanupShaderKeywords();
}

PropertySheet* GetGlobalProperties()
{
    return s_GlobalProperties.get();
}

const TexEnv& GetDefaultTexEnv(int dimension)
{
    // Both -1 and 6 become 5 here, which keeps the array access in range.
    if (dimension < 0 || dimension >= kDefaultTexEnvCount)
        dimension = kTexDimAny;
    return s_DefaultTexEnvs[dimension];
}

int GetGlobalMaximumShaderLOD()
{
    return s_GlobalMaximumLOD;
}

void SetGlobalMaximumShaderLOD(int lod)
{
    s_GlobalMaximumLOD = lod;
}

FogMode GetSceneFogMode()
{
    return s_SceneFogMode;
}

void SetSceneFogMode(FogMode mode)
{
    s_SceneFogMode = mode;
}

bool IsStencilStateEnabled()
{
    return s_StencilStateEnabled;
}

void SetStencilStateEnabled(bool enabled)
{
    s_StencilStateEnabled = enabled;
}
}
