#pragma once

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GLES20/UniformCacheGLES20.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

class BuiltinShaderParamValues;

// The GL program linked from a generated fixed-function vertex and fragment shader. Every
// uniform it reads is a built-in parameter. The shaders belong to the shader caches; the
// program is deleted with the record.
class FixedFunctionProgramGLES20
{
public:
    // Links the two shaders; GetGLProgram() is 0 when that fails (the log is printed).
    FixedFunctionProgramGLES20(GLuint vertexShader, GLuint fragmentShader);
    ~FixedFunctionProgramGLES20();
    FixedFunctionProgramGLES20(const FixedFunctionProgramGLES20&) = delete;
    FixedFunctionProgramGLES20& operator=(const FixedFunctionProgramGLES20&) = delete;

    // Makes the program current and uploads every uniform from the built-in values.
    void ApplyBuiltinValues(const BuiltinShaderParamValues& values);

    GLuint GetGLProgram() const { return m_Program; }
    GpuProgramParameters& GetParameters() { return m_Parameters; }
    // The per-draw matrix and vector uniforms the program uses.
    const BuiltinParamIndices& GetBuiltinParams() const { return m_Parameters.GetBuiltinParams(); }
    UniformCacheGLES20& GetUniformCache() { return m_Cache; }

private:
    void Link();

    UniformCacheGLES20 m_Cache;
    GLuint m_Program = 0;
    GLuint m_VertexShader;
    GLuint m_FragmentShader;
    GpuProgramParameters m_Parameters;
};
