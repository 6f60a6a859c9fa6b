/*
 * Builds GLSL programs from text and feeds them uniforms, textures and fog values, keeping one GL
 * program per fog mode. The constructor compiles the variant without fog and keeps its sources;
 * GetGLProgram later patches fog into copies of them and builds a variant the first time its mode
 * is asked for. ApplyValues then binds the variant for the current fog mode and unpacks a value
 * buffer into it. When a variant fails to build, slot 0 is used and drawing goes on without fog.
 */
#include "Runtime/GfxDevice/GLES20/GpuProgramsGLES20.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GLES20/GLSLUtilities.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const float kFogExp2Factor = 1.2011224f;  // single-precision 1 / sqrt(ln 2)
const float kFogExpFactor = 1.442695f;    // single-precision 1 / ln 2

FogMode CurrentFogMode()
{
    const FogMode mode = GetRealGfxDevice().GetFogParams().mode;
    return mode > 0 && mode < kFogModeCount ? mode : kFogDisabled;
}

void DeleteShader(GLuint& shader)
{
    if (shader != 0)
        GetGLES2Api().DeleteShader(shader);
    shader = 0;
}

void UploadMatrix(const GpuProgramParameters::ValueParameter& parameter, const float* floats, int count)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // A short value leaves the rest as identity: 12 floats fill three columns, and the last stays
    // 0, 0, 0, 1.
    std::memcpy(matrix.GetPtr(), floats, static_cast<size_t>(std::clamp(count, 0, 16)) * sizeof(float));
    if (parameter.rows == 3 && parameter.cols == 3)
    {
        const Matrix3x3f upperLeft = Matrix3x3f::FromMatrix4x4(matrix);
        GetGLES2Api().UniformMatrix3fv(parameter.index, 1, GL_FALSE, upperLeft.GetPtr());
    }
    else
    {
        GetGLES2Api().UniformMatrix4fv(parameter.index, 1, GL_FALSE, matrix.GetPtr());
    }
}
}

GlslGpuProgramGLES20::GlslGpuProgramGLES20(const char* text, CreateGpuProgramOutput& output)
{
    m_ImplementationKind = kGpuImplementationGLSLES;
    output.perFogModeParameters = true;
    if (text[0] == '\0')
        return;
    if (!Create(text, output.CreateChannels()))
    {
        m_Failed = true;
        return;
    }
    GpuProgramParameters& parameters = output.CreateParameters();
    FillGlslUniformParameters(m_GLPrograms[0], parameters, output.usedNames);
    // A program that links can still be unusable: it is marked as failed here if it has more
    // textures than the device has units.
    if (static_cast<int>(parameters.GetTextureParams().size()) > GetGraphicsCaps().maxTexUnits)
        m_Failed = true;
    m_UniformCaches[0].Create(parameters, -1, -1);
}

GlslGpuProgramGLES20::~GlslGpuProgramGLES20()
{
    for (int fog = 0; fog < kFogModeCount; ++fog)
    {
        DeleteVariant(static_cast<FogMode>(fog));
        m_UniformCaches[fog].Destroy();
    }
}

bool GlslGpuProgramGLES20::Create(const char* text, VertexChannelBindings& channels)
{
    if (!GetGraphicsCaps().hasGlslPrograms)
        return false;
    m_GLPrograms[0] = GetGLES2Api().CreateProgram();

    EngineString vertexPart, fragmentPart, withoutVertex, common;
    // The second extraction works on what the first left over, so common ends up as the text
    // outside both sections and goes in front of each shader.
    ExtractShaderSection("VERTEX", EngineString(text), vertexPart, withoutVertex);
    ExtractShaderSection("FRAGMENT", withoutVertex, fragmentPart, common);
    const EngineString vertex = common + vertexPart;
    const EngineString fragment = common + fragmentPart;

    if (!CompileAndLink(kFogDisabled, vertex, fragment, channels))
    {
        PrintGlslErrors(m_GLPrograms[0], kGlslProgram, nullptr);
        DeleteVariant(kFogDisabled);
        return false;
    }
    // Stored only on success: an empty m_Source tells GetGLProgram that no fog variant can be
    // built.
    m_VertexSource = vertex;
    m_Source = fragment;
    return true;
}

// Returns false at the first failing step and leaves the GL objects in their slots, so the caller
// has to clean up with DeleteVariant. The program object must already be in its slot.
bool GlslGpuProgramGLES20::CompileAndLink(FogMode fogMode, const EngineString& vertex, const EngineString& fragment,
                                          VertexChannelBindings& channels)
{
    const GLES2Api& gl = GetGLES2Api();
    const GLuint program = m_GLPrograms[fogMode];
    m_VertexShaders[fogMode] = gl.CreateShader(GL_VERTEX_SHADER);
    // Attribute locations take effect at link time, so they are set before it. Fog variants copy
    // those of the base program, so the same vertex setup fits them.
    if (fogMode == 0)
        BindVertexAttributesFromSource(program, vertex.c_str(), channels);
    else
        CopyVertexAttributeLocations(program, m_GLPrograms[0]);
    if (!CompileGlslShader(m_VertexShaders[fogMode], kGlslVertexShader, vertex.c_str()))
        return false;

    m_FragmentShaders[fogMode] = gl.CreateShader(GL_FRAGMENT_SHADER);
    if (!CompileGlslFragmentShader(m_FragmentShaders[fogMode], fragment))
        return false;

    gl.AttachShader(program, m_VertexShaders[fogMode]);
    gl.AttachShader(program, m_FragmentShaders[fogMode]);
    return LinkGlslProgram(program);
}

void GlslGpuProgramGLES20::DeleteVariant(FogMode fogMode)
{
    DeleteShader(m_VertexShaders[fogMode]);
    DeleteShader(m_FragmentShaders[fogMode]);
    if (m_GLPrograms[fogMode] != 0)
        GetGLES2Api().DeleteProgram(m_GLPrograms[fogMode]);
    m_GLPrograms[fogMode] = 0;
}

// The flag stops GetGLProgram from compiling the broken variant again on later requests, which
// also limits the warning to one per mode.
void GlslGpuProgramGLES20::MarkFogVariantFailed(FogMode fogMode)
{
    m_FogVariantFailed[fogMode] = true;
    WarningString(FormatString("GLSL: fog variant %d could not be built; drawing without fog", fogMode).c_str());
}

FogMode GlslGpuProgramGLES20::GetGLProgram(FogMode fogMode, GpuProgramParameters& parameters, VertexChannelBindings& channels)
{
    if (fogMode <= 0 || fogMode >= kFogModeCount || m_FogVariantFailed[fogMode] || m_Source.empty())
        return kFogDisabled;
    if (m_GLPrograms[fogMode] != 0)
        return fogMode;

    EngineString vertex = m_VertexSource;
    EngineString fragment = m_Source;
    if (!PatchGlslFog(vertex, fragment, fogMode, CheckGlslVaryingRoom(m_VertexSource.c_str())))
    {
        MarkFogVariantFailed(fogMode);
        return kFogDisabled;
    }

    const GLES2Api& gl = GetGLES2Api();
    m_GLPrograms[fogMode] = gl.CreateProgram();
    if (!CompileAndLink(fogMode, vertex, fragment, channels))
    {
        DeleteVariant(fogMode);
        MarkFogVariantFailed(fogMode);
        return kFogDisabled;
    }
    const GLuint program = m_GLPrograms[fogMode];
    // Uniform locations belong to one linked program, so the parameters and the cache are filled
    // anew for each variant.
    FillGlslUniformParameters(program, parameters, nullptr);
    m_FogParamsLocations[fogMode] = gl.GetUniformLocation(program, "_tamso_FogParams");
    m_FogColorLocations[fogMode] = gl.GetUniformLocation(program, "_tamso_FogColor");
    m_UniformCaches[fogMode].Create(parameters, m_FogParamsLocations[fogMode], m_FogColorLocations[fogMode]);
    return fogMode;
}

FogMode GlslGpuProgramGLES20::ApplyValues(GpuProgramParameters& parameters, const uint8_t* buffer)
{
    if (m_GLPrograms[0] == 0)
        return kFogDisabled;
    FogMode fogMode = CurrentFogMode();
    // GetGLProgram must have built the variant beforehand; this method does not compile, and uses
    // the base program if the slot is empty.
    if (m_GLPrograms[fogMode] == 0)
        fogMode = kFogDisabled;
    GfxDeviceGLES20& device = GetRealGLES20Device();
    device.UseGLProgramCached(m_GLPrograms[fogMode]);
    UniformCacheGLES20& cache = m_UniformCaches[fogMode];

    // The buffer holds the value parameters, then the texture records, both in list order. Vectors
    // take kVectorValueBytes each; matrices and arrays take an int count and that many floats, so
    // 16 floats use 68 bytes with a 4-byte int. The memcpy calls avoid relying on alignment.
    const uint8_t* in = buffer;
    for (const GpuProgramParameters::ValueParameter& parameter : parameters.GetValueParams())
    {
        if (parameter.rows == 1 && parameter.arraySize <= 1)
        {
            float vector[4];
            std::memcpy(vector, in, sizeof(vector));
            cache.SetUniform(parameter.cols, parameter.index, parameter.type != kShaderParamFloat, vector);
            in += GpuProgramParameters::kVectorValueBytes;
            continue;
        }
        int count = 0;
        std::memcpy(&count, in, sizeof(count));
        count = std::clamp(count, 0, static_cast<int>(GpuProgramParameters::kMaxArrayFloats));
        float floats[GpuProgramParameters::kMaxArrayFloats];
        std::memcpy(floats, in + sizeof(count), static_cast<size_t>(count) * sizeof(float));
        UploadMatrix(parameter, floats, count);
        in += sizeof(count) + static_cast<size_t>(count) * sizeof(float);
    }
    for (const GpuProgramParameters::TextureParameter& parameter : parameters.GetTextureParams())
    {
        TextureRecord record;
        std::memcpy(&record, in, sizeof(record));
        ApplyTexEnvRecord(parameter.index, parameter.samplerIndex, record);
        in += sizeof(record);
    }
    if (fogMode > 0)
        UploadFogValues(fogMode);
    return fogMode;
}

void GlslGpuProgramGLES20::UploadFogValues(FogMode fogMode)
{
    const GfxFogParams& fog = GetRealGfxDevice().GetFogParams();
    UniformCacheGLES20& cache = m_UniformCaches[fogMode];
    if (m_FogColorLocations[fogMode] >= 0)
        cache.SetUniform4(m_FogColorLocations[fogMode], false, fog.color);
    // As 1.442695 is 1 / ln 2, 2 to the power of -(params[1] * z) equals e to the power of
    // -(density * z). The first factor is its square root, for the form that squares the product.
    float params[4] = {fog.density * kFogExp2Factor, fog.density * kFogExpFactor, 0.0f, 0.0f};
    if (fogMode == kFogLinear)
    {
        // For start 10 and end 50, e is 0.025 and the pair is -0.025 and 1.25, so z * params[2] +
        // params[3] is 1 at the start and 0 at the end. A range near zero gives 0 for both instead
        // of a huge quotient.
        const float range = fog.end - fog.start;
        const float e = std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
        params[2] = -e;
        params[3] = fog.end * e;
    }
    if (m_FogParamsLocations[fogMode] >= 0)
        cache.SetUniform4(m_FogParamsLocations[fogMode], false, params);
}

// An object comes back even when the build failed; m_Failed carries that result.
GpuProgramPtr CreateGLES20GpuProgram(const char* text, CreateGpuProgramOutput& output)
{
    return TAMSO_NEW_OWNED(GlslGpuProgramGLES20, kMemShader)(text, output);
}
