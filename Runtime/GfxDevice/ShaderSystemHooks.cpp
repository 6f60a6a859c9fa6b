#include "Runtime/GfxDevice/ShaderSystemHooks.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
int TaggedBuiltinPropertyIndex(const char* name)
{
    const int index = FindBuiltinShaderPropertyIndex(name);
    if (index != -1)
        return index;
    ErrorString(FormatString("Shader property '%s' has no index: no shader property registry is installed", name).c_str());
    return -1;
}

bool PatchNothing(EngineString&, EngineString&, int, bool)
{
    return false;
}

ShaderPropertyIndexFunction s_PropertyIndex = &TaggedBuiltinPropertyIndex;
GlslFogPatchFunction s_FogPatch = &PatchNothing;
}

int FindBuiltinShaderPropertyIndex(const char* name)
{
    InitBuiltinParamNameTables();
    int index = -1;
    if (FindBuiltinVectorParam(name, index))
        return static_cast<int>(static_cast<uint32_t>(index) | kShaderPropertyVectorTag);
    if (FindBuiltinMatrixParam(name, index))
        return static_cast<int>(static_cast<uint32_t>(index) | kShaderPropertyMatrixTag);
    if (FindBuiltinTexEnvParam(name, index))
        return static_cast<int>(static_cast<uint32_t>(index) | kShaderPropertyTexEnvTag);
    return -1;
}

void SetShaderPropertyIndexFunction(ShaderPropertyIndexFunction function)
{
    s_PropertyIndex = function != nullptr ? function : &TaggedBuiltinPropertyIndex;
}

int GetShaderPropertyIndex(const char* name)
{
    return s_PropertyIndex(name);
}

void SetGlslFogPatchFunction(GlslFogPatchFunction function)
{
    s_FogPatch = function != nullptr ? function : &PatchNothing;
}

bool PatchGlslFog(EngineString& vertex, EngineString& fragment, int fogMode, bool roomForVaryings)
{
    return s_FogPatch(vertex, fragment, fogMode, roomForVaryings);
}
