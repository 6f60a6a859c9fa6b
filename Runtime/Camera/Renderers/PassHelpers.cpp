/*
 * Sets the state the render loops need for each object and pass: lightmap keywords and textures,
 * the world matrix, and whether a pass is drawn at the current quality level. SetupLightmaps
 * writes to the active keyword set and the device's builtin parameters, both shared, so its result
 * holds until the next call changes it. The batch routines are kept here as one static struct that
 * renderer code fills and the collectors read.
 */
#include "Runtime/Camera/Renderers/PassHelpers.h"

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/LightmapSettings.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// Constant initialization makes the struct usable by dynamic initializers in other source files,
// whatever order those run in.
constinit BatchRoutines s_BatchRoutines;
constinit SeamField<BatchRoutine> s_BatchRoutineFields[] = {
    {"BatchRoutines.meshes", SeamNeed::kRequired, s_BatchRoutines.meshes},
    {"BatchRoutines.sprites", SeamNeed::kRequired, s_BatchRoutines.sprites},
    {"BatchRoutines.particleSystems", SeamNeed::kRequired, s_BatchRoutines.particleSystems},
};
const SeamListing s_BatchRoutineFieldsListing{s_BatchRoutineFields};

struct LightmapBuiltins
{
    int keywordOff = GetOrCreateShaderKeyword("LIGHTMAP_OFF");
    int keywordOn = GetOrCreateShaderKeyword("LIGHTMAP_ON");
    int directionalOff = GetOrCreateShaderKeyword("DIRLIGHTMAP_OFF");
    int directionalOn = GetOrCreateShaderKeyword("DIRLIGHTMAP_ON");
    int textures[3] = {-1, -1, -1};
    int scaleOffset = -1;
    int matrix = -1;

    LightmapBuiltins()
    {
        FindBuiltinTexEnvParam("tamso_Lightmap", textures[0]);
        FindBuiltinTexEnvParam("tamso_LightmapInd", textures[1]);
        FindBuiltinTexEnvParam("tamso_LightmapThird", textures[2]);
        FindBuiltinVectorParam("tamso_LightmapST", scaleOffset);
        FindBuiltinMatrixParam("tamso_LightmapMatrix", matrix);
    }
};

// The keyword and parameter lookups by name run once, on the first call; later calls reuse the
// stored indices.
const LightmapBuiltins& GetLightmapBuiltins()
{
    static const LightmapBuiltins builtins;
    return builtins;
}

// Changes both halves of a pair together, so the on and off keywords are never left enabled at the
// same time by a call.
void SwitchKeywords(ShaderKeywordSet& keywords, int on, int off)
{
    keywords.Enable(on);
    keywords.Disable(off);
}
}

bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& scaleOffset, bool setMatrix)
{
    const LightmapBuiltins& builtins = GetLightmapBuiltins();
    ShaderKeywordSet& keywords = GetActiveShaderKeywords();
    const unsigned entryCount = settings != nullptr ? static_cast<unsigned>(settings->GetLightmapTextureIDCount()) : 0;
    // Each entry is three consecutive texture IDs, so lightmap 2 starts at ID 6. The unsigned
    // comparison also rejects -1, and null settings give a count of 0, so settings is not
    // dereferenced in that case.
    const int* const entry = static_cast<unsigned>(lightmapIndex) < entryCount
                                 ? settings->GetLightmapTextureIDs() + lightmapIndex * 3
                                 : nullptr;
    // An ID of 0 in the first slot means the entry has no lightmap. Textures and scale-offset from
    // an earlier object stay in place on this path; only the keywords turn lightmapping off.
    if (entry == nullptr || entry[0] == 0)
    {
        SwitchKeywords(keywords, builtins.keywordOff, builtins.keywordOn);
        SwitchKeywords(keywords, builtins.directionalOff, builtins.directionalOn);
        return false;
    }
    SwitchKeywords(keywords, builtins.keywordOn, builtins.keywordOff);
    // The directional pair is set in both branches because the previous object may have left it
    // the other way.
    if (settings->GetLightmapsMode() == kDirectionalLightmaps)
        SwitchKeywords(keywords, builtins.directionalOn, builtins.directionalOff);
    else
        SwitchKeywords(keywords, builtins.directionalOff, builtins.directionalOn);

    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    const TextureID black = GetBuiltinBlackTextureID();
    for (int map = 0; map < 3; ++map)
    {
        BuiltinTexEnv& environment = values.GetWritableTexEnvParam(builtins.textures[map]);
        // The second and third maps may be missing. Binding black keeps a map from an earlier
        // object out of that slot.
        environment.textureID = entry[map] != 0 ? TextureID(entry[map]) : black;
        environment.dimension = kTexDim2D;
    }
    values.SetVectorParam(builtins.scaleOffset, scaleOffset);
    // The scale goes on the diagonal and the offset in the fourth column. With a scale-offset of
    // (0.5, 0.5, 0.25, 0), the coordinate (1, 1) maps to (0.75, 0.5).
    if (setMatrix)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 0) = scaleOffset.x;
        matrix.Get(1, 1) = scaleOffset.y;
        matrix.Get(0, 3) = scaleOffset.z;
        matrix.Get(1, 3) = scaleOffset.w;
        values.SetMatrixParam(builtins.matrix, matrix);
    }
    return true;
}

void SetupObjectMatrix(const Matrix4x4f& matrix, TransformType transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix.GetPtr(), transformType);
}

bool GetSoftVegetationEnabled()
{
    const QualitySetting* const current = GetCurrentQualitySetting();
    return current != nullptr && current->softVegetation;
}

bool ShouldRenderPass(int passIndex, const Tamso::Material& material)
{
    const Shader* const shader = material.GetShader();
    const ShaderScript::RuntimeShader* const runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // Without a runtime shader there is no pass to ask, so the answer is to draw; a pass index out
    // of range gets the same answer below.
    if (runtime == nullptr)
        return true;
    const ShaderScript::SubShader& subShader = runtime->GetSubShader(runtime->GetActiveSubShaderIndex());
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return true;
    // The quality setting is read only for passes that require soft vegetation.
    return !subShader.GetPass(passIndex)->RequiresSoftVegetation() || GetSoftVegetationEnabled();
}

// Replaces the whole struct, so a caller that changes one routine has to start from a copy of the
// current ones. References from GetRenderLoopBatchRoutines see the new values.
void SetRenderLoopBatchRoutines(const BatchRoutines& routines)
{
    s_BatchRoutines = routines;
}

const BatchRoutines& GetRenderLoopBatchRoutines()
{
    return s_BatchRoutines;
}
