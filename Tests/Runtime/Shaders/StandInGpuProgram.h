#pragma once

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderProgram.h"

// A GPU program that applies nothing and is supported or not as it was made.
class StandInGpuProgram : public GpuProgram
{
public:
    explicit StandInGpuProgram(bool supported) : m_Supported(supported) {}
    void ApplyGpuProgram() override {}
    bool IsSupported() const override { return m_Supported; }

private:
    bool m_Supported;
};

// A variant over a stand-in program without parameters, reading the given source channels.
inline OwnedPtr<ShaderScript::SubProgram, kMemShader> MakeStandInSubProgram(bool supported, int sourceChannels = 0)
{
    CreateGpuProgramOutput output;
    OwnedPtr<ShaderScript::SubProgram, kMemShader> subProgram = TAMSO_NEW_OWNED(ShaderScript::SubProgram, kMemShader)(
        TAMSO_NEW_OWNED(StandInGpuProgram, kMemShader)(supported), output);
    subProgram->SetSourceChannels(sourceChannels);
    return subProgram;
}

// A program of that one variant, for any keywords; the caller holds its one reference.
inline ShaderScript::Program* MakeStandInProgram(bool supported, int sourceChannels = 0)
{
    ShaderScript::Program* const program = TAMSO_NEW(ShaderScript::Program, kMemShader)(1);
    program->AddSubProgram(MakeStandInSubProgram(supported, sourceChannels), 0, 0);
    return program;
}
