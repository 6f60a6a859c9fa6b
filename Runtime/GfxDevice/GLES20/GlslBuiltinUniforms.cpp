/*
 * Builds one table that pairs OpenGL-style uniform names with the device's built-in parameter
 * names, and searches it on request. A function-local static holds the table, so the first caller
 * fills it, be that the static initializer object below or an earlier lookup. After that it is
 * only read.
 */
#include "Runtime/GfxDevice/GLES20/GlslBuiltinUniforms.h"

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

namespace
{
enum
{
    kMappedLightCount = 4,
    kTextureMatrixCount = 8
};

// Both members are borrowed pointers, so the strings behind builtinName must live as long as the
// table.
struct GlslNamePair
{
    const char* glslName;
    const char* builtinName;
};

const char* const kLightDiffuseNames[kMappedLightCount] = {
    "_glesLightSource[0].diffuse", "_glesLightSource[1].diffuse", "_glesLightSource[2].diffuse",
    "_glesLightSource[3].diffuse"};
const char* const kLightPositionNames[kMappedLightCount] = {
    "_glesLightSource[0].position", "_glesLightSource[1].position", "_glesLightSource[2].position",
    "_glesLightSource[3].position"};
const char* const kLightSpotDirectionNames[kMappedLightCount] = {
    "_glesLightSource[0].spotDirection", "_glesLightSource[1].spotDirection", "_glesLightSource[2].spotDirection",
    "_glesLightSource[3].spotDirection"};
const char* const kLightAttenNames[kMappedLightCount] = {
    "_glesLightSource[0].atten", "_glesLightSource[1].atten", "_glesLightSource[2].atten",
    "_glesLightSource[3].atten"};
const char* const kTextureMatrixNames[kTextureMatrixCount] = {
    "gl_TextureMatrix0", "gl_TextureMatrix1", "gl_TextureMatrix2", "gl_TextureMatrix3",
    "gl_TextureMatrix4", "gl_TextureMatrix5", "gl_TextureMatrix6", "gl_TextureMatrix7"};

struct GlslNameMap
{
    // The constructor must write exactly this many entries: 6 matrices, 8 texture matrices, 4
    // lights times 4 properties and the ambient colour make 31. A new name needs
    // kGlslBuiltinNameCount raised too, or the writes run past the array.
    GlslNamePair pairs[kGlslBuiltinNameCount];

    GlslNameMap()
    {
        int n = 0;
        pairs[n++] = {"gl_ProjectionMatrix", GetBuiltinMatrixParamName(kShaderMatProj)};
        pairs[n++] = {"gl_NormalMatrix", GetBuiltinPerDrawMatrixName(kPerDrawNormalMatrix)};
        pairs[n++] = {"gl_ModelViewProjectionMatrix", GetBuiltinPerDrawMatrixName(kPerDrawMVP)};
        pairs[n++] = {"gl_ModelViewMatrixTranspose", GetBuiltinPerDrawMatrixName(kPerDrawTransposeModelView)};
        pairs[n++] = {"gl_ModelViewMatrixInverseTranspose", GetBuiltinPerDrawMatrixName(kPerDrawInvTransModelView)};
        pairs[n++] = {"gl_ModelViewMatrix", GetBuiltinPerDrawMatrixName(kPerDrawModelView)};
        // This loop and those below count on consecutive enum values: an i of 3 pairs
        // gl_TextureMatrix3 with kPerDrawTexture0 + 3.
        for (int i = 0; i < kTextureMatrixCount; ++i)
            pairs[n++] = {kTextureMatrixNames[i], GetBuiltinPerDrawMatrixName(kPerDrawTexture0 + i)};
        for (int k = 0; k < kMappedLightCount; ++k)
            pairs[n++] = {kLightDiffuseNames[k], GetBuiltinVectorParamName(kShaderVecLightColor0 + k)};
        for (int k = 0; k < kMappedLightCount; ++k)
            pairs[n++] = {kLightPositionNames[k], GetBuiltinVectorParamName(kShaderVecLightPosition0 + k)};
        for (int k = 0; k < kMappedLightCount; ++k)
            pairs[n++] = {kLightSpotDirectionNames[k], GetBuiltinVectorParamName(kShaderVecSpotDirection0 + k)};
        for (int k = 0; k < kMappedLightCount; ++k)
            pairs[n++] = {kLightAttenNames[k], GetBuiltinVectorParamName(kShaderVecLightAtten0 + k)};
        pairs[n++] = {"_glesLightModel.ambient", GetBuiltinVectorParamName(kShaderVecLightModelAmbient)};
    }
};

const GlslNameMap& GetGlslNameMap()
{
    static const GlslNameMap map;
    return map;
}

struct StaticGlslNameMapInit
{
    StaticGlslNameMapInit() { InitGlslBuiltinNameMap(); }
} s_StaticGlslNameMapInit;
}

void InitGlslBuiltinNameMap()
{
    GetGlslNameMap();
}

const char* MapGlslBuiltinName(const char* glslName)
{
    if (glslName == nullptr)
        return nullptr;
    // Whole names are compared, so gl_ModelViewMatrix cannot match the longer
    // gl_ModelViewMatrixTranspose that comes before it, and the order of the entries does not
    // affect the result.
    for (const GlslNamePair& pair : GetGlslNameMap().pairs)
    {
        if (std::strcmp(pair.glslName, glslName) == 0)
            return pair.builtinName;
    }
    return nullptr;
}
