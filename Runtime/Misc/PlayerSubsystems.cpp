/*
 * Forwards start-up, clean-up and text-layout steps to the shader and text code, and fills in the
 * text services' function pointers.
 */
#include "Runtime/Misc/PlayerSubsystems.h"

#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/TextServices.h"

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

void InstallTextServices()
{
    TextServices& services = GetTextServices();
    services.getBuiltinResource = &FindBuiltinResource;
    // The cast is unchecked, so the component passed in must be a MeshRenderer.
    services.setRendererMesh = [](Tamso::Component& meshRenderer, Mesh* mesh) {
        static_cast<MeshRenderer&>(meshRenderer).SetSharedMesh(PPtr<Mesh>(mesh));
    };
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
