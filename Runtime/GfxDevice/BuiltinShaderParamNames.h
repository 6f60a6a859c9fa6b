#pragma once

#include <cstdint>

enum
{
    kShaderVecCount = 118,
    kShaderMatCount = 15,
    kShaderTexEnvCount = 14,
    kShaderPerDrawMatCount = 15,
    kShaderPerDrawVecCount = 1
};

// Indices of the built-in vectors the device itself writes.
enum BuiltinVectorParam
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecCameraWorldClipPlanes0 = 79,  // six planes: left, right, bottom, top, near, far
    kShaderVecFFColor = 101,
    kShaderVecFFTextureEnvColor0 = 102,
    kShaderVecFFMatEmission = 110,
    kShaderVecFFMatAmbient = 111,
    kShaderVecFFMatDiffuse = 112,
    kShaderVecFFMatSpecular = 113,
    kShaderVecFFMatShininess = 114,
    kShaderVecFFAlphaTestRef = 115,
    kShaderVecFFFogColor = 116,
    kShaderVecFFFogParams = 117
};

// Indices of the per-draw built-in matrices the GLSL built-in names map to.
enum BuiltinPerDrawMatrix
{
    kPerDrawMVP = 0,
    kPerDrawModelView = 1,
    kPerDrawTransposeModelView = 4,
    kPerDrawInvTransModelView = 5,
    kPerDrawTexture0 = 6,
    kPerDrawNormalMatrix = 14
};

enum BuiltinMatrixParam
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2
};

// Per program stage, the uniform slots of the per-draw built-ins a GPU program uses.
struct BuiltinParamIndices
{
    struct MatrixSlot
    {
        int index;   // -1: the program does not use it
        int16_t rows;
        int16_t cols;
    };
    struct VectorSlot
    {
        int index;
        int16_t dim;
    };

    BuiltinParamIndices();

    MatrixSlot mat[kShaderPerDrawMatCount];
    VectorSlot vec[kShaderPerDrawVecCount];
};

// The name tables are built once, before the first shader property name is registered, and
// are read-only until they are cleaned up. Lookups find nothing while they are not built.
void InitBuiltinParamNameTables();
void CleanupBuiltinParamNameTables();

bool FindBuiltinPerDrawMatrix(const char* name, int& index);
bool FindBuiltinPerDrawVector(const char* name, int& index);
bool FindBuiltinVectorParam(const char* name, int& index);
bool FindBuiltinMatrixParam(const char* name, int& index);
bool FindBuiltinTexEnvParam(const char* name, int& index);

const char* GetBuiltinPerDrawMatrixName(int index);
const char* GetBuiltinVectorParamName(int index);
const char* GetBuiltinMatrixParamName(int index);
const char* GetBuiltinTexEnvParamName(int index);

// When the name is a per-draw built-in, stores the uniform's index and shape in its slot.
bool SetBuiltinPerDrawMatrixIndex(BuiltinParamIndices& indices, const char* name, int uniformIndex, int rows, int cols);
bool SetBuiltinPerDrawVectorIndex(BuiltinParamIndices& indices, const char* name, int uniformIndex, int dimension);
