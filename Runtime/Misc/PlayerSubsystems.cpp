#include "Runtime/Misc/PlayerSubsystems.h"

#include "Runtime/Shaders/Shader.h"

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
}
