#include "Runtime/GfxDevice/ShaderSystemHooks.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constinit Seam<IShaderPropertyNames> s_PropertyNames{"IShaderPropertyNames", SeamNeed::kRequired};
constinit Seam<IGlslFogPatch> s_FogPatch{"IGlslFogPatch", SeamNeed::kRequired};
const SeamListing s_ShaderSystemHooksSeams{s_PropertyNames, s_FogPatch};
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

IShaderPropertyNames* GetIShaderPropertyNames()
{
    return s_PropertyNames.Get();
}

void SetIShaderPropertyNames(IShaderPropertyNames* names)
{
    s_PropertyNames.Set(names);
}

int GetShaderPropertyIndex(const char* name)
{
    if (s_PropertyNames.Get() != nullptr)
        return s_PropertyNames.Get()->GetPropertyIndex(name);
    const int index = FindBuiltinShaderPropertyIndex(name);
    if (index != -1)
        return index;
    ErrorString(FormatString("Shader property '%s' has no index: no shader property registry is installed", name).c_str());
    return -1;
}

IGlslFogPatch* GetIGlslFogPatch()
{
    return s_FogPatch.Get();
}

void SetIGlslFogPatch(IGlslFogPatch* patch)
{
    s_FogPatch.Set(patch);
}

bool PatchGlslFog(EngineString& vertex, EngineString& fragment, int fogMode, bool roomForVaryings)
{
    return s_FogPatch.Get() != nullptr && s_FogPatch.Get()->PatchFog(vertex, fragment, fogMode, roomForVaryings);
}
