#include "RenderingProbeBodies.h"

#include "Classes/ScreenManagerIPhone.h"
#include "LogCapture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Camera/Renderers/RendererScene.h"
#include "Runtime/Filters/Mesh/BlendShapeData.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/ImmediatePass.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Support/MesaDeviceFixture.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
LogCapture& RenderingCasesCapture()
{
    static LogCapture s_Capture;
    return s_Capture;
}

const IntermediateRenderers& QueuedDraws(Camera* camera)
{
    return camera != nullptr ? camera->GetIntermediateRenderers() : GetRendererScene().GetIntermediateRenderers();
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


Tamso::Material* NewRenderingCaseShaderMaterial(std::string_view shaderText)
{
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetScriptText(TextAsset::ScriptString(std::string(shaderText).c_str()));
    return Tamso::Material::CreateMaterial(*shader, 0);
}

bool SetRenderingCasePass(Tamso::Material& material, int pass)
{
    const VertexChannelBindings* const channels = material.SetPass(pass);
    SetImmediatePassChannels(channels);
    return channels != nullptr;
}

void ClearRenderingCasePass()
{
    SetImmediatePassChannels(nullptr);
}

ColorRGBA32 ReadRenderingCasePixel(int x, int y)
{
    const Pixel pixel = ReadBoundPixel(x, y);
    return ColorRGBA32(pixel.r, pixel.g, pixel.b, pixel.a);
}

int RenderingCaseQueuedDrawCount(Camera* camera)
{
    return static_cast<int>(QueuedDraws(camera).GetRendererCount());
}

std::string RenderingCaseQueuedDraw(Camera* camera, int index, int nameID)
{
    const RendererCullData draws = QueuedDraws(camera).GetCullData();
    if (index < 0 || static_cast<size_t>(index) >= draws.count)
        return "none";
    const auto* const renderer = static_cast<const MeshIntermediateRenderer*>(draws.nodes[index].renderer);
    const MaterialPropertyBlock* const block = renderer->GetCustomProperties();
    const float* const value = block != nullptr ? block->FindFloat(nameID) : nullptr;
    char text[160];
    std::snprintf(text, sizeof(text), "layer %d submesh %d shadows %d %d material %d float %s", renderer->GetLayer(),
                  renderer->GetSubMeshIndex(), renderer->GetCastShadows() ? 1 : 0, renderer->GetReceiveShadows() ? 1 : 0,
                  renderer->GetMaterial(0).GetInstanceID(), value != nullptr ? std::to_string(*value).c_str() : "-");
    return text;
}
