/*
 * Creates and destroys shader objects and records which GLSL program the next draws use.
 * SetShadersThreadable stores the program, its parameters and a copy of its values, and
 * BeforeDrawCall later reads the three together. Programs of another kind are turned into null,
 * which sends the draw to the fixed-function path.
 */
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

#include <cstring>

#include "Runtime/GfxDevice/GLES20/GpuProgramsGLES20.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
const int kFragmentProgramStage = 1;  // the stage whose program the device draws with
const int kFirstTexCoordAttribute = 3;

// Null for a null program, for one that is not a GpuProgramGL and for other implementation kinds,
// so callers need one test.
GlslGpuProgramGLES20* AsGlslProgram(GpuProgram* program)
{
    const GpuProgramGL* glProgram = dynamic_cast<GpuProgramGL*>(program);
    if (glProgram == nullptr || glProgram->GetImplementationKind() != kGpuImplementationGLSLES)
        return nullptr;
    return static_cast<GlslGpuProgramGLES20*>(program);
}
}

void GfxDeviceGLES20::DestroySubProgram(GpuSubProgram* subProgram)
{
    TAMSO_DELETE(subProgram, kMemShader);
}

DeviceShaderStatePtr GfxDeviceGLES20::CreateShaderState(int texCoordCount, const FixedFunctionTextureStage* stages,
                                                        const ShaderPropertyReader&, bool, bool)
{
    // Callers must handle null: it is returned once the count plus 3 reaches the attribute limit.
    if (texCoordCount + kFirstTexCoordAttribute >= GetGraphicsCaps().maxVertexAttribs)
        return nullptr;
    return DeviceShaderStatePtr(TAMSO_NEW(DeviceShaderState, kMemGfxDevice)(DeviceShaderState{texCoordCount, stages}));
}

void GfxDeviceGLES20::DestroyShaderState(DeviceShaderState*& state)
{
    TAMSO_DELETE(state, kMemGfxDevice);
    state = nullptr;
}

void GfxDeviceGLES20::SetShadersThreadable(GpuProgram* const programs[kShaderTypeCount],
                                           GpuProgramParameters* const parameters[kShaderTypeCount],
                                           const uint8_t* const values[kShaderTypeCount])
{
    GpuProgram* program = programs[kFragmentProgramStage];
    GpuProgramParameters* programParameters = parameters[kFragmentProgramStage];
    if (AsGlslProgram(program) == nullptr || programParameters == nullptr)
    {
        // Pointers and values are dropped together, so no draw pairs a program with another's
        // data.
        m_CurrentGpuProgram = nullptr;
        m_CurrentGpuParams = nullptr;
        m_GpuValueBuffer.clear();
        return;
    }
    m_CurrentGpuProgram = program;
    m_CurrentGpuParams = programParameters;
    const size_t size = static_cast<size_t>(programParameters->GetValuesSize());
    m_GpuValueBuffer.resize_uninitialized(size);
    // Copying lets the caller reuse its buffer after the call. With size 0 neither pointer is
    // touched.
    if (size != 0)
        std::memcpy(m_GpuValueBuffer.data(), values[kFragmentProgramStage], size);
}

FogMode GfxDeviceGLES20::CreateShaderParameters(GpuSubProgram* subProgram, FogMode fogMode)
{
    GlslGpuProgramGLES20* program = subProgram != nullptr ? AsGlslProgram(subProgram->GetGpuProgram()) : nullptr;
    if (program == nullptr || subProgram->GetChannels() == nullptr)
        return kFogDisabled;
    // One mode selects both variant and parameters, so they match; negative modes count as
    // disabled.
    const FogMode mode = fogMode < 0 ? kFogDisabled : fogMode;
    return program->GetGLProgram(mode, subProgram->GetParameters(mode), *subProgram->GetChannels());
}

GlslGpuProgramGLES20* GfxDeviceGLES20::GetCurrentGlslProgram() const
{
    // The unchecked cast holds because SetShadersThreadable stores only programs that
    // AsGlslProgram accepted.
    return static_cast<GlslGpuProgramGLES20*>(m_CurrentGpuProgram);
}
