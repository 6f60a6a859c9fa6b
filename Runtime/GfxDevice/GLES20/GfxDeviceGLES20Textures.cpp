/*
 * Tracks what each texture unit holds so that redundant GL binds can be skipped, and maps texture
 * IDs to GL names through TextureIdMap. SetTextures resolves texture records and constant colours
 * from the properties, then SetTexturesThreadable applies them and stores the stage state per
 * unit. Two bit masks mirror the per-unit texgen flags, which lets one test tell whether positions
 * or normals are needed. Those queries can return true only while m_CurrentGpuProgram is null.
 */
#include <algorithm>
#include <limits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GLES20/GLES2StateTranslation.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Constant-colour arrays reach this size before they leave the stack.
const size_t kStackColorBytes = 2000;

struct ConstantColor
{
    float rgba[4];
};

bool NeedsPositions(int texGen)
{
    return texGen == kTexGenObject || texGen == kTexGenEyeLinear;
}

bool NeedsNormals(int texGen)
{
    return texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal;
}

// The smaller of the device's limit and the fixed array size, so loops over units stay inside the
// records array in SetTextures.
int UnitCountLimit()
{
    return std::min(GetGraphicsCaps().maxTexImageUnits, static_cast<int>(kMaxSupportedTextureUnits));
}
}

// The -1 in texID matches no bound texture, so the next SetTexture on this unit binds again
// instead of relying on the cache.
void TextureUnitStateGLES20::Invalidate()
{
    texID = -1;
    texDim = kTexDimNone;
    colorCombiner = alphaCombiner = -1;
    color[0] = color[1] = color[2] = color[3] = -1.0f;
    colorProperty = -1;
    texGen = -1;
    matrix.SetIdentity();
    mipBias = 1.0e6f;
    identityMatrix = true;
    isProjected = false;
    positionForTexGen = normalForTexGen = false;
}

// Sets or clears only this unit's bit: unit 2 uses the value 4 and leaves the other units alone.
// Call it after the unit's texgen flags change.
void GfxDeviceGLES20::UpdateTexGenMasks(int unit)
{
    const uint32_t bit = 1u << unit;
    m_TexGenPositionMask = m_Textures[unit].positionForTexGen ? (m_TexGenPositionMask | bit) : (m_TexGenPositionMask & ~bit);
    m_TexGenNormalMask = m_Textures[unit].normalForTexGen ? (m_TexGenNormalMask | bit) : (m_TexGenNormalMask & ~bit);
}

void GfxDeviceGLES20::SetTexture(int, int unit, int, TextureID texture, int dimension, float)
{
    uint32_t glName = 0;
    // An ID without a GL name is ignored, as is a unit out of range, so the name must exist
    // already, for example through EnsureGLTextureName.
    if (!TextureIdMap::Find(texture, glName) || glName == 0 || unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    TextureUnitStateGLES20& state = m_Textures[unit];
    // The cached name counts only for units below m_BoundUnitCount; from there on the texture is
    // bound again even if the names agree.
    if (unit < m_BoundUnitCount && state.texID == static_cast<int>(glName))
        return;
    const GLES2Api& gl = GetGLES2Api();
    if (unit != m_ActiveUnit)
    {
        gl.ActiveTexture(GL_TEXTURE0 + unit);
        m_ActiveUnit = unit;
    }
    if (dimension == kTexDimCUBE)
        gl.BindTexture(GL_TEXTURE_CUBE_MAP, glName);
    else if (dimension == kTexDim2D)
        gl.BindTexture(GL_TEXTURE_2D, glName);
    // The count covers the highest unit bound: binding unit 3 when the count is 2 raises it to 4.
    m_BoundUnitCount = std::max(m_BoundUnitCount, unit + 1);
    state.texID = static_cast<int>(glName);
    state.texDim = dimension;
    if (state.texGen == -1)
        state.texGen = kTexGenDisabled;
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES20::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16])
{
    if (unit < 0 || unit >= kMaxSupportedTextureUnits)
        return;
    TextureUnitStateGLES20& state = m_Textures[unit];
    state.positionForTexGen = NeedsPositions(texGen);
    state.normalForTexGen = NeedsNormals(texGen);
    state.texGen = texGen;
    if (identity)
        state.matrix.SetIdentity();
    else
        std::memcpy(state.matrix.GetPtr(), matrix, sizeof(float) * 16);
    state.identityMatrix = identity;
    const float* m = state.matrix.GetPtr();
    // In column-major order elements 3, 7, 11 and 15 form the bottom row. A row of 0, 0, 0, 1
    // leaves w unchanged; any other, such as 0, 0, 1, 0, calls for a divide by w, which is flagged
    // for 2D textures only.
    const bool lastRowIsAffine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    state.isProjected = dimension == kTexDim2D && !identity && !lastRowIsAffine;
    UpdateTexGenMasks(unit);
}

// The name is generated once per ID and stored in the map, so repeated calls return the same one.
GLuint GfxDeviceGLES20::EnsureGLTextureName(TextureID texture)
{
    uint32_t glName = 0;
    if (TextureIdMap::Find(texture, glName))
        return glName;
    GetGLES2Api().GenTextures(1, &glName);
    TextureIdMap::Insert(texture, glName);
    return glName;
}

void GfxDeviceGLES20::SetTextureParams(const TextureParamsDesc& desc)
{
    EnsureGLTextureName(desc.texture);
    SetTexture(2, 0, 0, desc.texture, desc.dimension, std::numeric_limits<float>::infinity());
    const int target = TranslateTextureDimension(desc.dimension);
    if (target <= 0)
        return;
    const GLES2Api& gl = GetGLES2Api();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLenum glTarget = static_cast<GLenum>(target);
    if (caps.hasAnisoFilter)
        gl.TexParameteri(glTarget, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(caps.maxAnisoLevel, desc.anisoLevel));
    const GLenum wrapMode = TranslateWrapMode(desc.wrap);
    gl.TexParameteri(glTarget, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapMode));
    gl.TexParameteri(glTarget, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapMode));
    // Without mip levels trilinear drops to bilinear, and the min filter below reuses the mag
    // filter. In GLES a mipmapped min filter makes a texture without its full mip chain
    // incomplete, and it then samples as black.
    const TextureFilterMode filter =
        !desc.hasMipMaps && desc.filter == kTexFilterTrilinear ? kTexFilterBilinear : desc.filter;
    const GLenum magFilter = TranslateMagFilter(filter);
    const GLenum minFilter = desc.hasMipMaps ? TranslateMipMinFilter(filter) : magFilter;
    gl.TexParameteri(glTarget, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    gl.TexParameteri(glTarget, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    uint32_t glName = 0;
    if (!TextureIdMap::Find(texture, glName) || glName == 0)
        return;
    // GPU sizes are registered under the texture ID.
    UnregisterAllocation(reinterpret_cast<const void*>(static_cast<intptr_t>(texture.m_ID)));
    GetGLES2Api().DeleteTextures(1, &glName);
    const int units = UnitCountLimit();
    // GL may hand out the deleted name again. A unit that still remembered it would make
    // SetTexture skip the bind for the new texture.
    for (int unit = 0; unit < units; ++unit)
    {
        if (m_Textures[unit].texID == static_cast<int>(glName))
            m_Textures[unit].Invalidate();
    }
    TextureIdMap::Erase(texture);
}

uint32_t GfxDeviceGLES20::GetNativeTexture(TextureID texture) const
{
    uint32_t glName = 0;
    return TextureIdMap::Find(texture, glName) ? glName : 0;
}

void GfxDeviceGLES20::SetTextures(const FixedFunctionTextureStages& stages, const ShaderPropertyReader& properties)
{
    const int count = std::max(stages.count, 0);
    const int bound = std::min(count, UnitCountLimit());
    TextureRecord records[kMaxSupportedTextureUnits];
    for (int i = 0; i < bound; ++i)
        properties.PrepareTextureRecord(stages.stages[i].propertyName, stages.stages[i].dimension, records[i]);

    ConstantColor stackColors[kStackColorBytes / sizeof(ConstantColor)];
    dynamic_array<ConstantColor> heapColors(kMemTempAlloc);
    ConstantColor* colors = stackColors;
    // At 16 bytes a colour, 124 stages come to 1984 bytes and stay on the stack, while 125 come to
    // 2000 and move to the heap.
    if (static_cast<size_t>(count) * sizeof(ConstantColor) >= kStackColorBytes)
    {
        heapColors.resize_uninitialized(static_cast<size_t>(count));
        colors = heapColors.data();
    }
    for (int i = 0; i < count; ++i)
        ResolveColorValue(stages.stages[i].constantColor, properties, colors[i].rgba);

    const FixedFunctionTextureStages used = {stages.stages, count};
    // With no stages the colours are null; the loop in SetTexturesThreadable then runs zero times
    // and does not read them.
    SetTexturesThreadable(used, records, count > 0 ? reinterpret_cast<const float(*)[4]>(colors) : nullptr);
}

void GfxDeviceGLES20::SetTexturesThreadable(const FixedFunctionTextureStages& stages, const TextureRecord* records,
                                            const float (*colors)[4])
{
    const int units = UnitCountLimit();
    const int bound = std::min(std::max(stages.count, 0), units);
    m_BoundUnitCount = bound;
    for (int i = 0; i < bound; ++i)
    {
        ApplyTexEnvRecord(i, i, records[i]);
        TextureUnitStateGLES20& state = m_Textures[i];
        state.colorCombiner = stages.stages[i].colorCombiner;
        state.alphaCombiner = stages.stages[i].alphaCombiner;
        std::memcpy(state.color, colors[i], sizeof(state.color));
        state.colorProperty = stages.stages[i].constantColor.vectorPropertyIndex;
    }
    // Units past the last stage lose their mask bits, or the two Any queries would still report
    // the needs of stages no longer in use.
    for (int i = bound; i < units; ++i)
    {
        m_TexGenPositionMask &= ~(1u << i);
        m_TexGenNormalMask &= ~(1u << i);
    }
    m_CurrentGpuProgram = nullptr;
    if (m_ActiveUnit != 0)
    {
        GetGLES2Api().ActiveTexture(GL_TEXTURE0);
        m_ActiveUnit = 0;
    }
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGen(int unit) const
{
    return unit >= 0 && unit < m_BoundUnitCount && m_CurrentGpuProgram == nullptr &&
           NeedsPositions(m_Textures[unit].texGen);
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGen(int unit) const
{
    return unit >= 0 && unit < m_BoundUnitCount && m_CurrentGpuProgram == nullptr &&
           NeedsNormals(m_Textures[unit].texGen);
}

bool GfxDeviceGLES20::IsPositionRequiredForTexGenAny() const
{
    return m_TexGenPositionMask != 0 && m_CurrentGpuProgram == nullptr;
}

bool GfxDeviceGLES20::IsNormalRequiredForTexGenAny() const
{
    return m_TexGenNormalMask != 0 && m_CurrentGpuProgram == nullptr;
}
