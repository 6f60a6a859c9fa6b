/*
 * Holds the device's base handling of shader programs and material values: strings go on to
 * CreateGpuProgramFromString, and property entries with their values go into m_MaterialProperties.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Utilities/Log.h"

GpuProgramPtr GfxDevice::CreateGpuProgram(const char* programString, CreateGpuProgramOutput& output)
{
    return CreateGpuProgramFromString(programString, output);
}

void GfxDevice::SetShadersMainThread(GpuSubProgram* const[kShaderTypeCount], const ShaderPropertyReader&)
{
    // This base version binds nothing; a device that is not threadable passes through silently.
    if (m_IsThreadable)
        ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxDevice::SetMaterialProperties(const MaterialPropertyEntry* entries, size_t entryCount, const float* values,
                                      size_t valueCount)
{
    m_MaterialProperties.Assign(entries, entryCount, values, valueCount);
}
