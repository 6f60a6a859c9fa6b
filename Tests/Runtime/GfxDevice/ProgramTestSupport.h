#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Runtime/GfxDevice/GLES20/FixedFunctionShaderGLES20.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderSystemHooks.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/MesaDeviceFixture.h"
#include "FakeShaderProperties.h"

// A shader property registry for tests while it lives: built-in names keep their tagged
// indices, any other name gets the next index from 1 on, registered once.
class ScopedPropertyNames final : public IShaderPropertyNames
{
public:
    ScopedPropertyNames()
    {
        Names().clear();
        Seams::Set<IShaderPropertyNames>(this);
    }
    ~ScopedPropertyNames() { Seams::Set<IShaderPropertyNames>(nullptr); }
    ScopedPropertyNames(const ScopedPropertyNames&) = delete;
    ScopedPropertyNames& operator=(const ScopedPropertyNames&) = delete;

    int GetPropertyIndex(const char* name) override { return Index(name); }

    static int Index(const char* name)
    {
        const int builtin = FindBuiltinShaderPropertyIndex(name);
        if (builtin != -1)
            return builtin;
        std::map<std::string, int>& names = Names();
        const auto found = names.find(name);
        if (found != names.end())
            return found->second;
        const int index = static_cast<int>(names.size()) + 1;
        names.emplace(name, index);
        return index;
    }

private:
    static std::map<std::string, int>& Names()
    {
        static std::map<std::string, int> names;
        return names;
    }
};

// Property values from maps; a missing array reads as the identity, cut to the room.
class FakeProgramProperties : public GpuProgramPropertySource
{
public:
    const float* FindFloat(int index) const override { return sheet.FindFloat(index); }
    const float* FindVector(int index) const override { return sheet.FindVector(index); }
    void PrepareTextureRecord(int propertyName, int dimension, TextureRecord& record) const override
    {
        sheet.PrepareTextureRecord(propertyName, dimension, record);
    }
    int FindFloatArray(int index, float* out, int maxCount) const override
    {
        const auto found = arrays.find(index);
        std::vector<float> values(found != arrays.end() ? found->second : Identity());
        const int count = std::min(maxCount, static_cast<int>(values.size()));
        std::memcpy(out, values.data(), static_cast<size_t>(count) * sizeof(float));
        return count;
    }
    int FindBuffer(int index) const override
    {
        const auto found = buffers.find(index);
        return found != buffers.end() ? found->second : 0;
    }

    static std::vector<float> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

    FakeShaderProperties sheet;  // floats, vectors and textures
    std::map<int, std::vector<float>> arrays;
    std::map<int, int> buffers;
};

// A two-operand combiner word: operation, then (source, modifier) of operands 0 and 1.
inline uint32_t CombinerWord(uint32_t operation, uint32_t source0, uint32_t modifier0, uint32_t source1,
                             uint32_t modifier1, uint32_t scale = 1)
{
    return (scale << 24) | (modifier0 << 18) | (source0 << 16) | (operation << 8) | (modifier1 << 2) | source1;
}

// Appends a texture unit to the key (matrixBits: the unit's two texMatrixBits).
inline void AddTextureUnit(FixedFunctionProgramKey& key, uint32_t colorWord, uint32_t alphaWord, bool cube = false,
                           int texGen = 0, uint32_t matrixBits = 0)
{
    const int unit = key.texUnitCount++;
    key.texColorCombiner[unit] = static_cast<int32_t>(colorWord);
    key.texAlphaCombiner[unit] = static_cast<int32_t>(alphaWord);
    key.texCube[unit] = cube;
    key.texGen[unit] = texGen;
    key.texMatrixBits |= matrixBits << (2 * unit);
}

// Hands the sub-program's variant for the fog mode to the device as the shader system does,
// its values prepared into the buffer; returns the parameter list in use.
inline GpuProgramParameters& SetStageOneProgram(GfxDeviceGLES20& device, GpuSubProgram& sub, FogMode fogMode,
                                                const GpuProgramPropertySource& properties,
                                                std::vector<uint8_t>& values)
{
    GpuProgramParameters& parameters = sub.GetParameters(device.CreateShaderParameters(&sub, fogMode));
    values.assign(static_cast<size_t>(parameters.GetValuesSize()) + 16, 0);
    parameters.PrepareValues(properties, values.data());
    GpuProgram* programs[kShaderTypeCount] = {};
    GpuProgramParameters* lists[kShaderTypeCount] = {};
    const uint8_t* buffers[kShaderTypeCount] = {};
    programs[1] = sub.GetGpuProgram();
    lists[1] = &parameters;
    buffers[1] = values.data();
    device.SetShadersThreadable(programs, lists, buffers);
    return parameters;
}

// The GLES2 device on a real Mesa context drawing into a 16 x 16 framebuffer object, with the
// helpers the program tests draw with.
class MesaProgramTest : public MesaDeviceFixture
{
protected:
    // A full-screen quad at depth 0 through attribute 0; every other attribute array is off.
    static void DrawQuad()
    {
        static const float corners[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        const GLES2Api& gl = GetGLES2Api();
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, corners);
        gl.EnableVertexAttribArray(0);
        gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.DisableVertexAttribArray(0);
    }

    // A 1 x 1 texture of one colour on the unit: 2D, or every face of a cube map. The context
    // deletes it.
    static GLuint MakeTexture(int unit, bool cube, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        const GLES2Api& gl = GetGLES2Api();
        const uint8_t texel[4] = {r, g, b, a};
        GLuint texture = 0;
        gl.GenTextures(1, &texture);
        gl.ActiveTexture(GL_TEXTURE0 + unit);
        const GLenum target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        gl.BindTexture(target, texture);
        if (cube)
        {
            for (int face = 0; face < 6; ++face)
                gl.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        }
        else
        {
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        }
        gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return texture;
    }
};

// The real GL table with program and shader creation counted, installed while it lives.
class CountingGLES2
{
public:
    CountingGLES2() : m_Table(GetRealGLES2Api())
    {
        s_Shaders = s_Programs = 0;
        m_Table.CreateShader = &CreateShader;
        m_Table.CreateProgram = &CreateProgram;
        m_Previous = SetGLES2Api(&m_Table);
    }
    ~CountingGLES2() { SetGLES2Api(m_Previous); }
    CountingGLES2(const CountingGLES2&) = delete;
    CountingGLES2& operator=(const CountingGLES2&) = delete;

    int Shaders() const { return s_Shaders; }
    int Programs() const { return s_Programs; }

private:
    static GLuint GL_APIENTRY CreateShader(GLenum type)
    {
        ++s_Shaders;
        return glCreateShader(type);
    }
    static GLuint GL_APIENTRY CreateProgram()
    {
        ++s_Programs;
        return glCreateProgram();
    }

    static inline int s_Shaders = 0;
    static inline int s_Programs = 0;
    GLES2Api m_Table;
    const GLES2Api* m_Previous;
};
