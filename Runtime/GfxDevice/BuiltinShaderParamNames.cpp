/*
 * Translates built-in shader parameter names to slot numbers and back. The constant arrays define
 * the numbering by position; InitBuiltinParamNameTables turns them, with the aliases, into the
 * tables in s_Tables, which the Find functions search and the SetBuiltin functions use to pick a
 * slot. The reverse lookups read the constant arrays directly, so they work without the tables and
 * return the main name, never an alias. The tables hold pointers to the string literals rather
 * than copies.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

#include <algorithm>
#include <iterator>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// An entry's position is its parameter index, so the order must agree with BuiltinVectorParam and
// the numbers in kVectorAliases: _glesFFColor stands at 101, which is kShaderVecFFColor. A name
// inserted in the middle shifts all later ones, and the enum and aliases have to move with it.
const char* const kVectorNames[] = {
    "tamso_LightColor0",
    "tamso_LightColor1",
    "tamso_LightColor2",
    "tamso_LightColor3",
    "tamso_LightColor4",
    "tamso_LightColor5",
    "tamso_LightColor6",
    "tamso_LightColor7",
    "tamso_LightPosition0",
    "tamso_LightPosition1",
    "tamso_LightPosition2",
    "tamso_LightPosition3",
    "tamso_LightPosition4",
    "tamso_LightPosition5",
    "tamso_LightPosition6",
    "tamso_LightPosition7",
    "tamso_SpotDirection0",
    "tamso_SpotDirection1",
    "tamso_SpotDirection2",
    "tamso_SpotDirection3",
    "tamso_SpotDirection4",
    "tamso_SpotDirection5",
    "tamso_SpotDirection6",
    "tamso_SpotDirection7",
    "tamso_LightAtten0",
    "tamso_LightAtten1",
    "tamso_LightAtten2",
    "tamso_LightAtten3",
    "tamso_LightAtten4",
    "tamso_LightAtten5",
    "tamso_LightAtten6",
    "tamso_LightAtten7",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    "_WorldSpaceCameraPos",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    "_LightPositionRange",
    "tamso_Ambient",
    "tamso_LightmapFade",
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    "_LightShadowData",
    "tamso_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    "tamso_ShadowSplitSpheres0",
    "tamso_ShadowSplitSpheres1",
    "tamso_ShadowSplitSpheres2",
    "tamso_ShadowSplitSpheres3",
    "tamso_ShadowSplitSqRadii",
    "tamso_ShadowFadeCenterAndType",
    "tamso_SHAr",
    "tamso_SHAg",
    "tamso_SHAb",
    "tamso_SHBr",
    "tamso_SHBg",
    "tamso_SHBb",
    "tamso_SHC",
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "tamso_DeltaTime",
    "tamso_4LightPosX0",
    "tamso_4LightPosY0",
    "tamso_4LightPosZ0",
    "tamso_4LightAtten0",
    "tamso_LightmapST",
    "tamso_FogStart",
    "tamso_FogEnd",
    "tamso_FogDensity",
    "tamso_FogColor",
    "tamso_ColorSpaceGrey",
    "tamso_NPOTScale",
    "tamso_CameraWorldClipPlanes0",
    "tamso_CameraWorldClipPlanes1",
    "tamso_CameraWorldClipPlanes2",
    "tamso_CameraWorldClipPlanes3",
    "tamso_CameraWorldClipPlanes4",
    "tamso_CameraWorldClipPlanes5",
    "white_TexelSize",
    "black_TexelSize",
    "red_TexelSize",
    "gray_TexelSize",
    "grey_TexelSize",
    "grayscaleRamp_TexelSize",
    "greyscaleRamp_TexelSize",
    "bump_TexelSize",
    "lightmap_TexelSize",
    "tamso_Lightmap_TexelSize",
    "tamso_LightmapInd_TexelSize",
    "tamso_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize",
    "_GUIClipTexture_TexelSize",
    "_DitherMaskLOD_TexelSize",
    "tamso_RandomRotation16_TexelSize",
    "_glesFFColor",
    "_glesTextureEnvColor0",
    "_glesTextureEnvColor1",
    "_glesTextureEnvColor2",
    "_glesTextureEnvColor3",
    "_glesTextureEnvColor4",
    "_glesTextureEnvColor5",
    "_glesTextureEnvColor6",
    "_glesTextureEnvColor7",
    "_glesFrontMaterial.emission",
    "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference",
    "_glesFogColor",
    "_glesFogParams",
};

// Positions 0 to 2 must match BuiltinMatrixParam, and positions 5 to 8, the _World2Shadow entries,
// are the targets of kMatrixAliases.
const char* const kMatrixNames[] = {
    "tamso_MatrixV",
    "glstate_matrix_projection",
    "tamso_MatrixVP",
    "_WorldToCamera",
    "_CameraToWorld",
    "_World2Shadow",
    "_World2Shadow1",
    "_World2Shadow2",
    "_World2Shadow3",
    "tamso_LightmapMatrix",
    "_Projector",
    "_ProjectorDistance",
    "_ProjectorClip",
    "_GUIClipTextureMatrix",
    "_LightMatrix0",
};

// The spellings gray and grey have an index of their own (3 and 4), as do the two ramp names (5
// and 6), so each has a separate slot.
const char* const kTexEnvNames[] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "lightmap",
    "tamso_Lightmap",
    "tamso_LightmapInd",
    "tamso_LightmapThird",
    "_DitherMaskLOD",
    "tamso_RandomRotation16",
};

// The eight texture matrices sit together from kPerDrawTexture0, so texture matrix n has index 6 +
// n: glstate_matrix_texture2 is 8.
const char* const kPerDrawMatrixNames[] = {
    "glstate_matrix_mvp",
    "glstate_matrix_modelview0",
    "_Object2World",
    "_World2Object",
    "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0",
    "glstate_matrix_texture1",
    "glstate_matrix_texture2",
    "glstate_matrix_texture3",
    "glstate_matrix_texture4",
    "glstate_matrix_texture5",
    "glstate_matrix_texture6",
    "glstate_matrix_texture7",
    "_glesNormalMatrix",
};

const char* const kPerDrawVectorNames[] = {"tamso_Scale"};

// A name with the parameter index it stands for; the string is borrowed, so it must outlive the
// table.
struct NameAlias
{
    const char* name;
    int index;
};

// Second names for slots of kVectorNames, covering the first four lights. glstate_light2_position
// leads to 10, the same slot as tamso_LightPosition2, so both names reach one value.
const NameAlias kVectorAliases[] = {
    {"glstate_light0_diffuse", 0}, {"glstate_light1_diffuse", 1}, {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3}, {"glstate_light0_position", 8}, {"glstate_light1_position", 9},
    {"glstate_light2_position", 10}, {"glstate_light3_position", 11}, {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25}, {"glstate_light2_attenuation", 26}, {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17}, {"glstate_light2_spotDirection", 18},
    {"glstate_light3_spotDirection", 19},
};

// The bare name and the one ending in 0 both mean index 5, which kMatrixNames calls _World2Shadow.
const NameAlias kMatrixAliases[] = {
    {"tamso_World2Shadow", 5}, {"tamso_World2Shadow0", 5}, {"tamso_World2Shadow1", 6},
    {"tamso_World2Shadow2", 7}, {"tamso_World2Shadow3", 8},
};

// The sizes must agree because BuildTable reads as many names as the count constant says; a
// shorter array would be read past its end. Only the lengths are checked here, not the order.
static_assert(sizeof(kVectorNames) / sizeof(kVectorNames[0]) == kShaderVecCount);
static_assert(sizeof(kMatrixNames) / sizeof(kMatrixNames[0]) == kShaderMatCount);
static_assert(sizeof(kTexEnvNames) / sizeof(kTexEnvNames[0]) == kShaderTexEnvCount);
static_assert(sizeof(kPerDrawMatrixNames) / sizeof(kPerDrawMatrixNames[0]) == kShaderPerDrawMatCount);

// One lookup table: {name, index} pairs sorted by name.
typedef dynamic_array<NameAlias> NameTable;

enum TableKind
{
    kTablePerDrawMatrix,
    kTablePerDrawVector,
    kTableVector,
    kTableMatrix,
    kTableTexEnv,
    kTableCount
};

// These stay null until InitBuiltinParamNameTables runs, which is how lookups tell that nothing is
// built.
OwnedPtr<NameTable, kMemShader> s_Tables[kTableCount];

// Puts the plain names in first, numbered by position, then the aliases with their given index,
// and sorts the result in strcmp order. The vector table ends with 118 + 16 = 134 entries and the
// matrix table with 15 + 5 = 20.
OwnedPtr<NameTable, kMemShader> BuildTable(const char* const* names, int count, const NameAlias* aliases, int aliasCount)
{
    OwnedPtr<NameTable, kMemShader> table = TAMSO_NEW_OWNED(NameTable, kMemShader)(kMemShader);
    table->reserve(static_cast<size_t>(count + aliasCount));
    for (int i = 0; i < count; ++i)
        table->push_back(NameAlias{names[i], i});
    for (int i = 0; i < aliasCount; ++i)
        table->push_back(aliases[i]);
    std::sort(table->begin(), table->end(),
              [](const NameAlias& a, const NameAlias& b) { return std::strcmp(a.name, b.name) < 0; });
    return table;
}

// Compares entry by entry for an exact, case-sensitive match. A missing table, a null name or an
// unknown name gives false and leaves index as the caller set it.
bool FindBuiltinParamInTable(TableKind kind, const char* name, int& index)
{
    const NameTable* table = s_Tables[kind].get();
    if (table == nullptr || name == nullptr)
        return false;
    for (const NameAlias& entry : *table)
    {
        if (std::strcmp(entry.name, name) == 0)
        {
            index = entry.index;
            return true;
        }
    }
    return false;
}

// Count is deduced from the array, so the range test follows its real length: index 14 of
// kPerDrawMatrixNames gives _glesNormalMatrix, while 15 or -1 gives null.
template<int Count>
const char* NameAt(const char* const (&names)[Count], int index)
{
    return index >= 0 && index < Count ? names[index] : nullptr;
}
}

BuiltinParamIndices::BuiltinParamIndices()
{
    // Slots start at -1, so those that no SetBuiltin call fills stay marked as unused.
    for (MatrixSlot& slot : mat)
        slot = MatrixSlot{-1, 0, 0};
    for (VectorSlot& slot : vec)
        slot = VectorSlot{-1, 0};
}

void InitBuiltinParamNameTables()
{
    // The first table stands for all of them, since they are built together; a repeated call does
    // nothing.
    if (s_Tables[0] != nullptr)
        return;
    s_Tables[kTablePerDrawMatrix] = BuildTable(kPerDrawMatrixNames, kShaderPerDrawMatCount, nullptr, 0);
    s_Tables[kTablePerDrawVector] = BuildTable(kPerDrawVectorNames, kShaderPerDrawVecCount, nullptr, 0);
    s_Tables[kTableVector] = BuildTable(kVectorNames, kShaderVecCount, kVectorAliases, std::size(kVectorAliases));
    s_Tables[kTableMatrix] = BuildTable(kMatrixNames, kShaderMatCount, kMatrixAliases, std::size(kMatrixAliases));
    s_Tables[kTableTexEnv] = BuildTable(kTexEnvNames, kShaderTexEnvCount, nullptr, 0);
}

void CleanupBuiltinParamNameTables()
{
    for (OwnedPtr<NameTable, kMemShader>& table : s_Tables)
        DestroyOwned(table);
}

bool FindBuiltinPerDrawMatrix(const char* name, int& index) { return FindBuiltinParamInTable(kTablePerDrawMatrix, name, index); }
bool FindBuiltinPerDrawVector(const char* name, int& index) { return FindBuiltinParamInTable(kTablePerDrawVector, name, index); }
bool FindBuiltinVectorParam(const char* name, int& index) { return FindBuiltinParamInTable(kTableVector, name, index); }
bool FindBuiltinMatrixParam(const char* name, int& index) { return FindBuiltinParamInTable(kTableMatrix, name, index); }
bool FindBuiltinTexEnvParam(const char* name, int& index) { return FindBuiltinParamInTable(kTableTexEnv, name, index); }

const char* GetBuiltinPerDrawMatrixName(int index) { return NameAt(kPerDrawMatrixNames, index); }
const char* GetBuiltinVectorParamName(int index) { return NameAt(kVectorNames, index); }
const char* GetBuiltinMatrixParamName(int index) { return NameAt(kMatrixNames, index); }
const char* GetBuiltinTexEnvParamName(int index) { return NameAt(kTexEnvNames, index); }

// Looks the name up and overwrites that slot: glstate_matrix_texture2 with uniform 7 and a 4 by 4
// shape makes mat[8] {7, 4, 4}. A name that is not a per-draw matrix gives false and leaves
// indices as it was.
bool SetBuiltinPerDrawMatrixIndex(BuiltinParamIndices& indices, const char* name, int uniformIndex, int rows, int cols)
{
    int slot = -1;
    if (!FindBuiltinPerDrawMatrix(name, slot))
        return false;
    indices.mat[slot] = BuiltinParamIndices::MatrixSlot{uniformIndex, static_cast<int16_t>(rows), static_cast<int16_t>(cols)};
    return true;
}

// The vector counterpart: tamso_Scale is the single name its table holds, so a hit fills vec[0].
bool SetBuiltinPerDrawVectorIndex(BuiltinParamIndices& indices, const char* name, int uniformIndex, int dimension)
{
    int slot = -1;
    if (!FindBuiltinPerDrawVector(name, slot))
        return false;
    indices.vec[slot] = BuiltinParamIndices::VectorSlot{uniformIndex, static_cast<int16_t>(dimension)};
    return true;
}
