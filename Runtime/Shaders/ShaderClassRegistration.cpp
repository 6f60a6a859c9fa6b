#include "Runtime/Shaders/ShaderClassRegistration.h"

#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Procedural/SubstanceArchive.h"

void RegisterShaderClasses()
{
    RegisterShaderClass();
    RegisterCGProgramClass();
    RegisterComputeShaderClass();
    RegisterScriptMapperClass();
    Tamso::RegisterMaterialClass();
    RegisterSubstanceArchiveClass();
    RegisterProceduralMaterialClass();
    RegisterProceduralTextureClass();
}
