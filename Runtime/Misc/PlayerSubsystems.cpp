#include "Runtime/Misc/PlayerSubsystems.h"

#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace PlayerSubsystems
{
void InitializeShaders()
{
    InitializeDefaultShader();
}

void CleanupShaders()
{
    ::CleanupShaders();
}

void ExpireUnusedGUILayouts()
{
    TextMeshGenerator::ExpireUnused();
}

void FlushGUILayouts()
{
    TextMeshGenerator::Flush();
}
}
