/*
 * Links a generated vertex and fragment shader into a GL program and feeds it the built-in values.
 * Link runs once, from the constructor: it ties the samplers to texture units and lists the float
 * uniforms in m_Parameters, and ApplyBuiltinValues later walks that list to upload them. A failed
 * link leaves m_Program at 0, which turns later applies into no-ops.
 */
#include "Runtime/GfxDevice/GLES20/FixedFunctionProgramGLES20.h"

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GLES20/GLSLUtilities.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/GlslBuiltinUniforms.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const int kSamplerCount = 8;

// The uniform types a fixed-function program registers.
bool IsFloatValueType(GLenum type)
{
    return type == GL_FLOAT || type == GL_FLOAT_VEC2 || type == GL_FLOAT_VEC3 || type == GL_FLOAT_VEC4 ||
           type == GL_FLOAT_MAT3 || type == GL_FLOAT_MAT4;
}

void UseProgram(GLuint program)
{
    GetRealGLES20Device().UseGLProgramCached(program);
}
}

FixedFunctionProgramGLES20::FixedFunctionProgramGLES20(GLuint vertexShader, GLuint fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    Link();
}

FixedFunctionProgramGLES20::~FixedFunctionProgramGLES20()
{
    if (m_Program != 0)
        GetGLES2Api().DeleteProgram(m_Program);
}

void FixedFunctionProgramGLES20::Link()
{
    if (!GetGraphicsCaps().hasGlslPrograms)
        return;
    const GLES2Api& gl = GetGLES2Api();
    const GLuint program = gl.CreateProgram();
    // Attribute locations take effect only when a program is linked, so they are bound first.
    BindAllFixedVertexAttributes(program);
    gl.AttachShader(program, m_VertexShader);
    gl.AttachShader(program, m_FragmentShader);
    if (!LinkGlslProgram(program))
    {
        PrintGlslErrors(program, kGlslProgram, nullptr);
        gl.DeleteProgram(program);
        return;
    }
    m_Program = program;

    // Uniform uploads act on the current program, so it is made current before the samplers are
    // set.
    UseProgram(program);
    for (int i = 0; i < kSamplerCount; ++i)
    {
        // u_sampler3 gets texture unit 3; a negative location means the linked program does not
        // use that sampler.
        const GLint location = gl.GetUniformLocation(program, FormatString("u_sampler%d", i).c_str());
        if (location >= 0)
            gl.Uniform1i(location, i);
    }

    const int count = GetGlslActiveUniformCount(program);
    for (int i = 0; i < count; ++i)
    {
        GlslActiveVariable uniform;
        ReadGlslActiveUniform(program, i, uniform);
        // Samplers drop out here; their units were set above and are not part of the per-draw
        // values.
        if (!IsFloatValueType(uniform.type))
            continue;
        const char* builtinName = MapGlslBuiltinName(uniform.name);
        AddGlslValueParameter(m_Parameters, uniform.type, gl.GetUniformLocation(program, uniform.name),
                              builtinName != nullptr ? builtinName : uniform.name, nullptr);
    }
    m_Cache.Create(m_Parameters, -1, -1);
}

void FixedFunctionProgramGLES20::ApplyBuiltinValues(const BuiltinShaderParamValues& values)
{
    if (m_Program == 0)
        return;
    UseProgram(m_Program);
    const GLES2Api& gl = GetGLES2Api();
    for (const GpuProgramParameters::ValueParameter& parameter : m_Parameters.GetValueParams())
    {
        if (!IsBuiltinShaderProperty(parameter.nameID))
            continue;
        const int index = BuiltinShaderPropertyTableIndex(parameter.nameID);
        if (parameter.rows == 1 && parameter.arraySize == 1)
        {
            // Vectors go through the value cache, while the matrices below go straight to GL. An
            // index beyond the table is skipped, not read.
            if (index < kShaderVecCount)
                m_Cache.SetUniform(parameter.cols, parameter.index, false, values.GetVectorParam(index).GetPtr());
            continue;
        }
        if (index >= kShaderMatCount)
            continue;
        const Matrix4x4f& matrix = values.GetMatrixParam(index);
        // A 3x3 uniform takes nine packed floats, so the 4x4 matrix has to be cut down first and
        // cannot be passed as it is.
        if (parameter.rows == 3 && parameter.cols == 3)
            gl.UniformMatrix3fv(parameter.index, 1, GL_FALSE, Matrix3x3f::FromMatrix4x4(matrix).GetPtr());
        else
            gl.UniformMatrix4fv(parameter.index, 1, GL_FALSE, matrix.GetPtr());
    }
}
