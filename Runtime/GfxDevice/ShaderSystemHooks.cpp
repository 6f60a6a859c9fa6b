#include "Runtime/GfxDevice/ShaderSystemHooks.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

template<> constinit Seam<IShaderPropertyNames> Seams::Slot<IShaderPropertyNames>{"IShaderPropertyNames", SeamNeed::kRequired};
template<> constinit Seam<IGlslFogPatch> Seams::Slot<IGlslFogPatch>{"IGlslFogPatch", SeamNeed::kRequired};

namespace
{
const SeamListing s_ShaderSystemHooksSeams{Seams::Slot<IShaderPropertyNames>, Seams::Slot<IGlslFogPatch>};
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

int GetShaderPropertyIndex(const char* name)
{
    if (IShaderPropertyNames* const names = Seams::Get<IShaderPropertyNames>())
        return names->GetPropertyIndex(name);
    const int index = FindBuiltinShaderPropertyIndex(name);
    if (index != -1)
        return index;
    ErrorString(FormatString("Shader property '%s' has no index: no shader property registry is installed", name).c_str());
    return -1;
}

bool PatchGlslFog(EngineString& vertex, EngineString& fragment, FogMode fogMode, bool roomForVaryings)
{
    IGlslFogPatch* const patch = Seams::Get<IGlslFogPatch>();
    return patch != nullptr && patch->PatchFog(vertex, fragment, fogMode, roomForVaryings);
}
