/*
 * Avoids redundant GL uniform calls by remembering the last vector sent to each location. Create
 * sizes the cache for one program's parameters, and SetUniform then compares, stores and uploads.
 * GL keeps uniform values per program, so the program this cache describes must be in use when
 * SetUniform is called.
 */
#include "Runtime/GfxDevice/GLES20/UniformCacheGLES20.h"

#include <algorithm>
#include <cstring>

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
void Upload(int components, int location, bool isInt, const float* values)
{
    const GLES2Api& gl = GetGLES2Api();
    if (isInt)
    {
        // Integer uniforms also arrive as floats and are truncated towards zero, so 2.9 is sent as
        // 2.
        const GLint v[4] = {static_cast<GLint>(values[0]), components > 1 ? static_cast<GLint>(values[1]) : 0,
                            components > 2 ? static_cast<GLint>(values[2]) : 0,
                            components > 3 ? static_cast<GLint>(values[3]) : 0};
        switch (components)
        {
        case 1: gl.Uniform1i(location, v[0]); break;
        case 2: gl.Uniform2i(location, v[0], v[1]); break;
        case 3: gl.Uniform3i(location, v[0], v[1], v[2]); break;
        default: gl.Uniform4i(location, v[0], v[1], v[2], v[3]); break;
        }
        return;
    }
    switch (components)
    {
    case 1: gl.Uniform1f(location, values[0]); break;
    case 2: gl.Uniform2f(location, values[0], values[1]); break;
    case 3: gl.Uniform3f(location, values[0], values[1], values[2]); break;
    default: gl.Uniform4f(location, values[0], values[1], values[2], values[3]); break;
    }
}
}

void UniformCacheGLES20::Create(GpuProgramParameters& parameters, int fogParamsLocation, int fogColorLocation)
{
    Destroy();
    // Starting at -1 gives a count of zero when no location is present, and then nothing is
    // allocated.
    int largest = std::max({-1, fogParamsLocation, fogColorLocation, parameters.GetBuiltinParams().vec[0].index});
    for (const GpuProgramParameters::ValueParameter& parameter : parameters.GetValueParams())
    {
        // Matrices and arrays do not enlarge the cache, which holds four floats per location.
        if (parameter.rows == 1 && parameter.arraySize == 1)
            largest = std::max(largest, parameter.index);
    }
    m_Count = largest + 1;
    if (m_Count == 0)
        return;
    m_Slots = TAMSO_MALLOC_OWNED(float, kMemShader, static_cast<size_t>(m_Count) * 4, 16);
    // The fill is only a pattern; m_Valid decides whether a slot may be compared.
    std::memset(m_Slots.get(), 0xFF, static_cast<size_t>(m_Count) * 16);
    m_Valid = TAMSO_MALLOC_OWNED(bool, kMemShader, static_cast<size_t>(m_Count), 16);
    std::memset(m_Valid.get(), 0, static_cast<size_t>(m_Count));
}

void UniformCacheGLES20::Destroy()
{
    m_Slots.reset();
    m_Valid.reset();
    m_Count = 0;
}

void UniformCacheGLES20::SetUniform(int components, int location, bool isInt, const float* values)
{
    // A location of -1 is GL's mark for a uniform the program does not have.
    if (components < 1 || components > 4 || location < 0)
        return;
    if (location < m_Count)
    {
        float* slot = m_Slots.get() + location * 4;
        const size_t bytes = static_cast<size_t>(components) * sizeof(float);
        // The comparison is bitwise over the components given, so 0.0 and -0.0 count as different
        // and cause an upload.
        if (m_Valid[location] && std::memcmp(slot, values, bytes) == 0)
            return;
        std::memcpy(slot, values, bytes);
        m_Valid[location] = true;
    }
    // Locations beyond the cache still work; they are uploaded on each call.
    Upload(components, location, isInt, values);
}
