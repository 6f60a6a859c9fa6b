/*
 * Gets the device ready for one draw and handles the frame boundary, screen reads and vertex
 * buffers. BeforeDrawCall stores material, fog and alpha-test values in m_BuiltinParamValues, then
 * picks either the pass's GLSL program or one generated from a fixed-function key, and last
 * uploads matrices and the renderer's property block. That order matters because glUniform calls
 * write to the program in use. The alpha function and reference come from m_Cache, which
 * SetBlendState fills, so blend state has to be set before the draw.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/GfxDevice/GLES20/DynamicVBOGLES20.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionProgramGLES20.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GLES20/VBOGLES20.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Positions in BuiltinParamIndices::mat. Texture matrices take one slot per unit from 6 upward,
// and kMatrixNormal at 14 leaves room for eight of them; a ninth unit would land on the normal
// matrix.
enum PerDrawMatrix
{
    kMatrixMVP = 0,
    kMatrixModelView = 1,
    kMatrixObject2World = 2,
    kMatrixWorld2Object = 3,
    kMatrixTransposeModelView = 4,
    kMatrixInvTransModelView = 5,
    kMatrixTexture0 = 6,
    kMatrixNormal = 14
};

Vector4f Splat(float value)
{
    return Vector4f(value, value, value, value);
}

Vector4f FromColor(const float color[4])
{
    return Vector4f(color[0], color[1], color[2], color[3]);
}

// The upper-left 3 x 3 scaled by s.
Matrix4x4f ScaledRotation(const Matrix4x4f& m, float s)
{
    // Works on a copy, so the caller's matrix keeps its scale. The fourth column is not touched,
    // which preserves the translation.
    Matrix4x4f scaled = m;
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            scaled.Get(row, column) *= s;
    }
    return scaled;
}

// Reads the matrix as column-major, four floats to a column, and leaves out the fourth. A column
// of (3, 4, 0) gives 5, the scale applied along that axis.
float ColumnLength(const Matrix4x4f& m, int column)
{
    const float* c = m.GetPtr() + column * 4;
    return std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    // MultiplyInPlace changes its object, so the product is built in a copy and members such as
    // m_ProjectionMatrix stay as they were.
    Matrix4x4f result = a;
    result.MultiplyInPlace(b);
    return result;
}

void UploadMatrix(const BuiltinParamIndices& slots, int slot, const Matrix4x4f& m)
{
    // A negative location means the program has no such uniform, so callers may offer a matrix
    // without checking first.
    const int location = slots.mat[slot].index;
    if (location >= 0)
        GetGLES2Api().UniformMatrix4fv(location, 1, GL_FALSE, m.GetPtr());
}

// Gives each light four bits, the first light in the lowest ones: types {1, 2} pack to 0x21. The
// 32-bit word has room for eight lights, so count must not exceed 8.
int PackLightTypes(const int types[], int count)
{
    uint32_t packed = 0;
    for (int light = 0; light < count; ++light)
        packed |= (static_cast<uint32_t>(types[light]) & 0xFu) << (4 * light);
    return static_cast<int>(packed);
}
}

void GfxDeviceGLES20::BeforeDrawCall(bool)
{
    m_DrawnSincePresent = true;
    Matrix4x4f worldView;
    GetWorldViewMatrix(worldView);

    // With lighting off, these parameters keep what an earlier draw stored; FillFixedFunctionKey
    // then asks for a program without lighting.
    if (m_FFState.lightingEnabled)
    {
        // A renderer's block overrides the pass's material colours for this draw only; ambient,
        // specular and emission keep an alpha of 1 as the pass's own do.
        const FixedFunctionMaterialProperties& sources = m_MaterialColorProperties;
        const auto colour = [this](int property, const float* own, bool keepAlpha) {
            const float* const block = m_MaterialProperties.FindColor(property);
            if (block == nullptr)
                return FromColor(own);
            return Vector4f(block[0], block[1], block[2], keepAlpha ? block[3] : 1.0f);
        };
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFMatEmission, colour(sources.emission, m_FFState.matEmissive, false));
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFMatAmbient, colour(sources.ambient, m_FFState.matAmbient, false));
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFMatDiffuse, colour(sources.diffuse, m_FFState.matDiffuse, true));
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFMatSpecular, colour(sources.specular, m_FFState.matSpecular, false));
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFMatShininess, Splat(m_FFState.matShininess));
    }
    if (m_FogParams.mode >= kFogLinear)
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFFogColor, FromColor(m_FogParams.color));
        const float range = m_FogParams.end - m_FogParams.start;
        float a = 0.0f;
        float b = 0.0f;
        // The pair describes the line a * z + b. With start 10 and end 60, a is -0.02 and b is
        // 1.2, which gives 1 at z = 10 and 0 at z = 60. A range near zero cannot be divided by, so
        // both stay 0.
        if (m_FogParams.mode == kFogLinear && std::fabs(range) > 0.0001f)
        {
            a = -1.0f / range;
            b = m_FogParams.end / range;
        }
        const float density = m_FogParams.density;
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFFogParams,
                                            Vector4f(density * 1.2011224f, density * 1.442695f, a, b));
    }
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFAlphaTestRef, Splat(m_Cache.alphaRef));

    // The program stage: the pass's GLSL program, or the generated program of the
    // fixed-function state. A fixed-function state without a program draws nothing.
    const BuiltinParamIndices* slots = &m_DefaultBuiltinParamIndices;
    UniformCacheGLES20* variantCache = nullptr;
    GlslGpuProgramGLES20* const program = GetCurrentGlslProgram();
    if (program != nullptr && m_CurrentGpuParams != nullptr)
    {
        // The returned fog mode, not m_FogParams.mode, picks the uniform cache, so that later
        // writes go through the cache of the matching variant.
        const FogMode fogMode = program->ApplyValues(*m_CurrentGpuParams, m_GpuValueBuffer.data());
        slots = &m_CurrentGpuParams->GetBuiltinParams();
        variantCache = &program->GetUniformCache(fogMode);
    }
    else
    {
        // A renderer's block overrides the colours the pass took from its material, for this
        // draw only: the pass's own values stay for the next draw.
        const float* const blockColor = m_MaterialProperties.FindColor(m_ColorProperty);
        m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, FromColor(blockColor != nullptr ? blockColor : m_FFState.color));
        for (int unit = 0; unit < m_BoundUnitCount; ++unit)
        {
            const TextureUnitStateGLES20& state = m_Textures[unit];
            const float* const stageColor = m_MaterialProperties.FindColor(state.colorProperty);
            // The environment colours are consecutive parameters, so the unit number is the offset
            // from the first.
            m_BuiltinParamValues.SetVectorParam(kShaderVecFFTextureEnvColor0 + unit,
                                                FromColor(stageColor != nullptr ? stageColor : state.color));
        }
        FixedFunctionProgramKey key;
        // FillFixedFunctionKey ORs bits in and leaves some fields unwritten, so the key must start
        // reset; leftovers would select a different program.
        key.Reset();
        FillFixedFunctionKey(key, m_FogParams.mode);
        if (FixedFunctionProgramGLES20* const fixedFunction = GetFixedFunctionProgram(key))
        {
            fixedFunction->ApplyBuiltinValues(m_BuiltinParamValues);
            slots = &fixedFunction->GetBuiltinParams();
            variantCache = &fixedFunction->GetUniformCache();
        }
        else
        {
            // Here slots still points at the default indices and variantCache stays null, which is
            // why the instance vector below checks the cache.
            UseGLProgramCached(0);
        }
    }
    SetBuiltinParamIndices(1, slots);
    UploadPerDrawMatrices(*slots, worldView);

    const BuiltinParamIndices::VectorSlot& scaleSlot = slots->vec[0];
    if (scaleSlot.index >= 0 && variantCache != nullptr)
    {
        const Vector4f& scale = m_BuiltinParamValues.GetInstanceVectorParam();
        variantCache->SetUniform(scaleSlot.dim, scaleSlot.index, false, &scale.x);
    }
    // Runs after ApplyValues so that the block's values replace the material's. The test repeats
    // the one that chose the GLSL branch, so variantCache is set here.
    if (program != nullptr && m_CurrentGpuParams != nullptr)
        ApplyMaterialPropertyBlock(*m_CurrentGpuParams, *variantCache);
    m_MaterialProperties.Clear();
}

// Matches block entries to the program's parameters by name. Entries the program does not declare,
// or declares with another row count, are skipped, so one block can serve different shaders.
void GfxDeviceGLES20::ApplyMaterialPropertyBlock(const GpuProgramParameters& parameters, UniformCacheGLES20& cache)
{
    for (const MaterialPropertyEntry& entry : m_MaterialProperties.GetEntries())
    {
        const float* const values = m_MaterialProperties.GetValues(entry);
        if (entry.textureDimension != 0)
        {
            const GpuProgramParameters::TextureParameter* const texture =
                parameters.FindTextureParam(entry.nameID, entry.textureDimension);
            if (texture == nullptr)
                continue;
            int id = 0;
            // A texture entry keeps its ID as the bits of an int in float storage; memcpy reads
            // them without converting the number.
            std::memcpy(&id, values, sizeof(id));
            SetTexture(2, texture->index, texture->samplerIndex, TextureID(id), texture->dimension,
                       std::numeric_limits<float>::infinity());
            continue;
        }
        const GpuProgramParameters::ValueParameter* const value = parameters.FindValueParam(entry.nameID);
        if (value == nullptr || value->rows != entry.rows)
            continue;
        if (entry.rows == 4)
            GetGLES2Api().UniformMatrix4fv(value->index, 1, GL_FALSE, values);
        else if (entry.rows == 1)
        {
            // A parameter wider than the entry reads zeros, never the next entry's words.
            float vector[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            // The copy stops at four floats, the size of the local array. A 2-column entry (5, 6)
            // for a 4-column parameter is sent as (5, 6, 0, 0).
            std::memcpy(vector, values, sizeof(float) * std::min<size_t>(entry.cols, 4));
            cache.SetUniform(value->cols, value->index, value->type != kShaderParamFloat, vector);
        }
    }
}

// Records the choices that shape the generated program. Colour and matrix values stay out of the
// key because they are uniforms, so changing them needs no other program.
void GfxDeviceGLES20::FillFixedFunctionKey(FixedFunctionProgramKey& key, FogMode fogMode) const
{
    if (m_FFState.lightingEnabled)
    {
        const int lights = m_FFState.lightCount;
        key.lightCount = static_cast<int8_t>(lights);
        key.lightTypes = static_cast<uint32_t>(PackLightTypes(m_FFState.lightType, lights));
        // Starts true and is cleared by the first light that is not directional; with lighting on
        // and no lights it stays true.
        key.onlyDirectionalLights = true;
        for (int light = 0; light < lights; ++light)
            key.onlyDirectionalLights = key.onlyDirectionalLights && m_FFState.lightType[light] == kLightDirectional;
        key.lightingEnabled = true;
        key.specularEnabled = m_FFState.separateSpecular;
        switch (m_FFState.colorMaterial)
        {
        case kColorMatEmission: key.colorMaterialEmission = true; break;
        case kColorMatAmbientAndDiffuse: key.colorMaterialAmbientDiffuse = true; break;
        case kColorMatDisabled: break;
        default: ErrorString("Unsupported color material mode"); break;
        }
    }
    else
    {
        key.lightingEnabled = false;
        key.lightCount = 0;
    }
    key.constantColor = !m_VertexColorsPresent;
    key.texUnitCount = m_BoundUnitCount;
    for (int unit = 0; unit < m_BoundUnitCount; ++unit)
    {
        const TextureUnitStateGLES20& state = m_Textures[unit];
        key.texColorCombiner[unit] = state.colorCombiner;
        key.texAlphaCombiner[unit] = state.alphaCombiner;
        key.texCube[unit] = state.texDim == kTexDimCUBE;
        key.texGen[unit] = state.texGen;
        // Each unit owns two bits, the even one for a texture matrix and the odd one for
        // projection: unit 1 with both adds 4 + 8 = 12. Generated coordinates ask for the matrix
        // even if the stage's own is identity, because TextureMatrixForDraw builds the sphere, eye
        // and cube mappings into it.
        if (!state.identityMatrix || state.texGen > 0)
            key.texMatrixBits |= 1u << (2 * unit);
        if (state.isProjected)
            key.texMatrixBits |= 1u << (2 * unit + 1);
    }
    key.fogMode = static_cast<int8_t>(fogMode > 0 ? fogMode : 0);
    const int alpha = m_Cache.alphaFunc;
    const bool deviceTests = GetGraphicsCaps().hasAlphaTestQCOM;
    // Zero leaves the test out of the program. That applies when the device tests alpha itself,
    // and when the function is -1, disabled or always passes.
    key.alphaTest = static_cast<int8_t>(deviceTests || alpha == -1 || alpha == kFuncDisabled || alpha == kFuncAlways ? 0 : alpha);
    key.pointSize = m_DrawTopology == kPrimitivePoints;
}

void GfxDeviceGLES20::UploadPerDrawMatrices(const BuiltinParamIndices& slots, const Matrix4x4f& worldView)
{
    // In mode 1 the instance vector's w rescales the 3 x 3 part used for normals: with a model
    // scale of 2 and a w of 0.5, the columns come out with length 1. Positions still use the
    // unscaled worldView.
    const float scale = m_NormalizationMode == 1 ? m_BuiltinParamValues.GetInstanceVectorParam().w : 1.0f;
    const Matrix4x4f normalizedWorldView = m_NormalizationMode == 1 ? ScaledRotation(worldView, scale) : worldView;
    const Matrix4x4f& world = m_WorldMatrix;

    UploadMatrix(slots, kMatrixMVP, Product(m_ProjectionMatrix, worldView));
    UploadMatrix(slots, kMatrixModelView, worldView);
    // The location is checked here as well as in UploadMatrix, to save the transpose or inverse
    // when the program does not read it.
    if (slots.mat[kMatrixTransposeModelView].index >= 0)
    {
        Matrix4x4f transposed = worldView;
        UploadMatrix(slots, kMatrixTransposeModelView, transposed.Transpose());
    }
    if (slots.mat[kMatrixInvTransModelView].index >= 0)
    {
        Matrix4x4f inverse;
        Matrix4x4f::InvertAffine(normalizedWorldView, inverse);
        UploadMatrix(slots, kMatrixInvTransModelView, inverse.Transpose());
    }
    UploadMatrix(slots, kMatrixObject2World, world);
    if (slots.mat[kMatrixWorld2Object].index >= 0)
    {
        Matrix4x4f inverse;
        // With a w other than 1 this inverts the rescaled world matrix, not the one uploaded as
        // kMatrixObject2World.
        Matrix4x4f::InvertAffine(m_NormalizationMode == 1 ? ScaledRotation(world, scale) : world, inverse);
        UploadMatrix(slots, kMatrixWorld2Object, inverse);
    }
    if (slots.mat[kMatrixNormal].index >= 0)
    {
        float normal[9];
        for (int column = 0; column < 3; ++column)
        {
            // GL takes the 3 x 3 matrix as nine packed floats in column order, so row 1 of column
            // 2 goes to index 7.
            for (int row = 0; row < 3; ++row)
                normal[column * 3 + row] = normalizedWorldView.Get(row, column);
        }
        GetGLES2Api().UniformMatrix3fv(slots.mat[kMatrixNormal].index, 1, GL_FALSE, normal);
    }
    // Goes over the supported units and not just the bound ones: a uniform keeps its value between
    // draws, so a program that reads an unbound unit's matrix must be given identity again.
    for (int unit = 0; unit < kMaxSupportedTextureUnits; ++unit)
    {
        if (slots.mat[kMatrixTexture0 + unit].index >= 0)
            UploadMatrix(slots, kMatrixTexture0 + unit, TextureMatrixForDraw(unit, worldView));
    }
}

Matrix4x4f GfxDeviceGLES20::TextureMatrixForDraw(int unit, const Matrix4x4f& worldView) const
{
    Matrix4x4f result;
    result.SetIdentity();
    if (unit >= m_BoundUnitCount)
        return result;
    const TextureUnitStateGLES20& state = m_Textures[unit];
    switch (state.texGen)
    {
    case kTexGenDisabled:
    case kTexGenObject:
        return state.identityMatrix ? result : state.matrix;
    case kTexGenSphereMap:
    {
        // Turns directions into eye space, then maps x and y from -1..1 to 0..1 as 0.5 * n + 0.5.
        // Dividing by the column length cancels the model scale: at scale 2, k is 0.25, and 0.25 *
        // 2 is 0.5 again. Column 0 stands for all three axes, which assumes a uniform scale.
        Matrix4x4f rotation = worldView;
        rotation.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        const float length = ColumnLength(worldView, 0);
        const float k = 0.5f / length;
        Matrix4x4f sphere;
        sphere.SetIdentity();
        sphere.Get(0, 0) = k;
        sphere.Get(1, 1) = k;
        sphere.Get(2, 2) = 0.0f;
        sphere.SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
        // The rightmost matrix acts first: rotation, sphere mapping, then the stage's own matrix.
        return Product(Product(state.matrix, sphere), rotation);
    }
    case kTexGenEyeLinear:
        return Product(state.matrix, worldView);
    case kTexGenCubeReflect:
    case kTexGenCubeNormal:
    {
        // A cube lookup needs a direction, so translation is dropped and the world scale divided
        // out, with the view taken to have no scale of its own. The stage's matrix is not applied
        // in these two modes.
        result = worldView;
        const float inverseLength = 1.0f / ColumnLength(m_WorldMatrix, 0);
        for (int column = 0; column < 3; ++column)
        {
            for (int row = 0; row < 4; ++row)
                result.Get(row, column) *= inverseLength;
        }
        result.SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        return result;
    }
    default:
        ErrorString(FormatString("Unknown TexGen mode %d", state.texGen).c_str());
        return result;
    }
}

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    if (!GetGraphicsCaps().isTileBasedGPU)
        return;
    // Tile memory never has to be restored: the frame starts on cleared back buffers.
    ResetRenderTargetsToBackBuffer();
    // Clear reads m_ActiveTarget to decide whether there is colour to clear, so the target is
    // refreshed first.
    RefreshActiveTarget();
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, black, 1.0f, 0);
}

void GfxDeviceGLES20::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDeviceGLES20::PresentFrame()
{
    if (m_Presenter != nullptr)
        m_Presenter->PresentFrame();
    m_DrawnSincePresent = false;
}

bool GfxDeviceGLES20::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    // Reads the framebuffer bound at the time. The caller's buffer needs width * height * 4 bytes,
    // 16384 for 64 x 64, and rows arrive bottom first.
    GetGLES2Api().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    return true;
}

VBOPtr GfxDeviceGLES20::CreateVBO()
{
    VBOPtr vbo(TAMSO_NEW(GLES2VBO, kMemGfxDevice)());
    m_VBOList.PushBack(*vbo);
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // The list refers to the object itself, so it is unlinked while still alive; the other order
    // would leave a dangling link.
    VBOList::Unlink(*vbo);
    TAMSO_DELETE(vbo, kMemGfxDevice);
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    // Built on the first request and kept by the device; callers get a reference they do not own.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = TAMSO_NEW_OWNED(DynamicGLES2VBO, kMemGfxDevice)();
    return *m_DynamicVBO;
}
