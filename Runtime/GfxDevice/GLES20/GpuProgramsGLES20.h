#pragma once

#include <cstdint>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/UniformCacheGLES20.h"
#include "Runtime/GfxDevice/GpuProgram.h"

class GpuProgramParameters;
struct VertexChannelBindings;

// The GPU program of the OpenGL ES 2.0 device, built from one "!!GLES" text that holds the
// vertex code in "#ifdef VERTEX" and the fragment code in "#ifdef FRAGMENT" (what lies outside
// both goes to both). Fog modes 1..3 are patched variants of the plain program (fog mode 0),
// made on first use; a variant that fails is never tried again and draws fall back to the
// plain program.
class GlslGpuProgramGLES20 : public GpuProgramGL
{
public:
    // The text without the "!!GLES" prefix. Fills the output's channels and, when the program
    // links, its parameters; the program is unsupported when linking fails or it has more
    // samplers than the device has texture units. An empty text makes no GL object.
    GlslGpuProgramGLES20(const char* text, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES20() override;

    void ApplyGpuProgram() override {}

    // Makes the variant of the fog mode when needed, reading its uniforms into the given list;
    // returns the fog mode whose program can be used, 0 for the plain program.
    FogMode GetGLProgram(FogMode fogMode, GpuProgramParameters& parameters, VertexChannelBindings& channels);
    // Makes the program of the device's fog mode current (the plain one when that variant is
    // missing) and uploads the values PrepareValues wrote, the textures and the fog uniforms.
    // Returns the fog mode used; 0 without a plain program.
    FogMode ApplyValues(GpuProgramParameters& parameters, const uint8_t* buffer);

    UniformCacheGLES20& GetUniformCache(FogMode fogMode) { return m_UniformCaches[fogMode]; }
    const EngineString& GetVertexSource() const { return m_VertexSource; }
    bool IsFogVariantFailed(FogMode fogMode) const { return m_FogVariantFailed[fogMode]; }

private:
    bool Create(const char* text, VertexChannelBindings& channels);
    bool CompileAndLink(FogMode fogMode, const EngineString& vertex, const EngineString& fragment,
                        VertexChannelBindings& channels);
    void DeleteVariant(FogMode fogMode);
    void MarkFogVariantFailed(FogMode fogMode);
    void UploadFogValues(FogMode fogMode);

    UniformCacheGLES20 m_UniformCaches[kFogModeCount];
    EngineString m_VertexSource;
    GLuint m_VertexShaders[kFogModeCount] = {};
    GLuint m_FragmentShaders[kFogModeCount] = {};
    int m_FogColorLocations[kFogModeCount] = {-1, -1, -1, -1};
    int m_FogParamsLocations[kFogModeCount] = {-1, -1, -1, -1};
    bool m_FogVariantFailed[kFogModeCount] = {};
};
