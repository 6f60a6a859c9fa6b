/*
 * Builds a small shader program in its constructor, and Use makes it current on the device
 * together with the slot of its matrix. A GL context must be current from construction to
 * destruction. Shader and link errors are not thrown, so callers check IsLinked before drawing.
 */
#pragma once

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

// A GLSL program that draws vertex colours at the model-view-projection position, compiled
// straight through GL for draws on a real context. Its matrix slot is the device's stage-1
// built-in slot while it is in use.
class VertexColorProgram
{
public:
    VertexColorProgram()
    {
        const char* vertex = "attribute vec4 _glesVertex; attribute vec4 _glesColor;\n"
                             "uniform mat4 glstate_matrix_mvp; varying lowp vec4 color;\n"
                             "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; color = _glesColor; }\n";
        const char* fragment = "varying lowp vec4 color;\nvoid main() { gl_FragColor = color; }\n";
        m_Program = glCreateProgram();
        const GLuint shaders[2] = {Compile(GL_VERTEX_SHADER, vertex), Compile(GL_FRAGMENT_SHADER, fragment)};
        for (const GLuint shader : shaders)
            glAttachShader(m_Program, shader);
        // Attribute locations take effect only at link time, so they are bound before
        // glLinkProgram. Position is 0 and colour 1.
        glBindAttribLocation(m_Program, 0, "_glesVertex");
        glBindAttribLocation(m_Program, 1, "_glesColor");
        glLinkProgram(m_Program);
        glGetProgramiv(m_Program, GL_LINK_STATUS, &m_Linked);
        // GL keeps an attached shader alive until its program is deleted, so the shaders can be
        // released here.
        for (const GLuint shader : shaders)
            glDeleteShader(shader);
        // A uniform's location is known only after linking.
        m_Slots.mat[0].index = glGetUniformLocation(m_Program, "glstate_matrix_mvp");
    }
    ~VertexColorProgram() { glDeleteProgram(m_Program); }
    // A copy would delete the same GL program a second time.
    VertexColorProgram(const VertexColorProgram&) = delete;
    VertexColorProgram& operator=(const VertexColorProgram&) = delete;

    bool IsLinked() const { return m_Linked == GL_TRUE; }
    void Use(GfxDeviceGLES20& device) const
    {
        device.UseGLProgramCached(m_Program);
        device.SetBuiltinParamIndices(1, &m_Slots);
    }

private:
    static GLuint Compile(GLenum kind, const char* source)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    GLuint m_Program = 0;
    GLint m_Linked = GL_FALSE;
    BuiltinParamIndices m_Slots;
};
