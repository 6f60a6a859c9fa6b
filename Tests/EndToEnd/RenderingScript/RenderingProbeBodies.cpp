#include "RenderingProbeBodies.h"

#include "Classes/ScreenManagerIPhone.h"
#include "LogCapture.h"
#include "Runtime/Filters/Mesh/BlendShapeData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
LogCapture& RenderingCasesCapture()
{
    static LogCapture s_Capture;
    return s_Capture;
}
}

std::string RenderingCasesLogText()
{
    return RenderingCasesCapture().Text();
}

void ClearRenderingCasesLog()
{
    RenderingCasesCapture().Clear();
}

int RenderingCasesLogCount(std::string_view text)
{
    return RenderingCasesCapture().Count(std::string(text));
}

Tamso::Material* NewRenderingCaseMaterial(std::string_view name)
{
    Tamso::Material* const material =
        Tamso::Material::CreateMaterialObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    material->SetName(std::string(name).c_str());
    return material;
}

Texture* NewRenderingCaseTexture(int width, int height)
{
    Texture2D* const texture = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    texture->AllocateImage(width, height, kTexFormatRGBA32, 0, 1);
    // Registered by its texture ID as its upload to a device would.
    TextureByIDTable::Insert(texture->GetTextureID(), texture);
    return texture;
}

int RenderingCaseRendererMeshID(Renderer* renderer)
{
    const MeshRenderer* const meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
    return meshRenderer != nullptr ? meshRenderer->GetSharedMesh().GetInstanceID() : 0;
}

void SetRenderingCaseBlendShapes(Mesh* mesh, const ScriptingStringArrayArg& names)
{
    BlendShapeData shapes;
    for (const std::string& name : names)
    {
        MeshBlendShapeChannel channel;
        channel.name.Assign(name.c_str(), kMemGeometry);
        shapes.channels.push_back(channel);
    }
    mesh->SetBlendShapeData(shapes);
}

int SetRenderingCaseColorSpace(int space)
{
    PlayerSettings& settings = GetPlayerSettings();
    const int previous = settings.m_ActiveColorSpace;
    settings.m_ActiveColorSpace = space;
    GetGraphicsCaps().hasSRGBReadWrite = space != 0;
    return previous;
}

void SetRenderingCaseNPOTRenderTextures(bool supported)
{
    GetGraphicsCaps().npotRTSupport = supported ? 1 : 0;
}

void SetRenderingCaseOrientation(int orientation)
{
    GetScreenManagerIPhone()->SetScreenOrientation(orientation);
}

