#include "Runtime/Shaders/ShaderClassRegistration.h"

#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

void RegisterShaderClasses()
{
    RegisterShaderClass();
    RegisterCGProgramClass();
    RegisterComputeShaderClass();
    RegisterScriptMapperClass();
    Tamso::RegisterMaterialClass();
}
