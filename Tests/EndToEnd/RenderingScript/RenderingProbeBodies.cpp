/*
 * Makes engine objects, writes engine settings and reads back log or device state for the scripted
 * rendering cases, through free functions that a script binding can call. Materials, textures and
 * light probes come straight from the engine's factories, and nothing here frees them. Two things
 * outlive a call: the log capture shared by the three log functions, and the saved quality levels
 * that link SetRenderingCaseQualityLevels to RestoreRenderingCaseQualityLevels. The colour space,
 * the capabilities and the orientation are global to the process, so a value set by one case is
 * still there for the next.
 */
#include "RenderingProbeBodies.h"

#include "Classes/Display/ScreenManagerIPhone.h"
#include "LogCapture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Camera/Renderers/IntermediateRenderers.h"
#include "Runtime/Camera/Culling/RendererScene.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/Procedural/ProceduralTexture.h"
#include "Runtime/Shaders/Shader.h"
#include "Support/MesaDeviceFixture.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// The capture is built on the first call and lives to the end of the process, so messages logged
// before any log function ran are not in it. A case that counts messages has to clear the log
// before the action it watches.
LogCapture& RenderingCasesCapture()
{
    static LogCapture s_Capture;
    return s_Capture;
}

// The quality levels before a case replaced them.
struct SavedQualityLevels
{
    // Tells a held copy from none, as an empty level list could itself be the saved one.
    bool saved = false;
    QualitySettings::Levels levels;
    int current = 0;
};

SavedQualityLevels& GetSavedQualityLevels()
{
    static SavedQualityLevels s_Saved;
    return s_Saved;
}

// A null camera selects the renderer scene's own list. The count and the description of a draw
// both go through here, so an index below the count refers to the same list.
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
    // SetName gets a C string and a string_view need not end in a null, so the text is copied into
    // a std::string that lives until the call returns.
    material->SetName(std::string(name).c_str());
    return material;
}

namespace
{
// Sets the first component only; an input with more of them, such as tint below, gets the rest
// from the caller. The label repeats the name.
SubstanceInput ProceduralInput(const char* name, int type, int internalType, float first)
{
    SubstanceInput input;
    input.name = name;
    input.label = name;
    input.type = type;
    input.internalType = internalType;
    input.value.scalar[0] = first;
    return input;
}

// Links both ways: the texture points at its material, and the material's list gains the texture
// at its end, so outputs stand in the order of the calls.
ProceduralTexture* ProceduralOutput(ProceduralMaterial& material, const char* name, int format,
                                    ProceduralOutputType outputType)
{
    ProceduralTexture& texture = *static_cast<ProceduralTexture*>(
        Object::Produce(ProceduralTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture.Reset();
    texture.SetName(name);
    texture.SetFormat(format);
    texture.SetOutputType(outputType);
    texture.SetMaterialPPtr(PPtr<ProceduralMaterial>(&material));
    material.GetTexturePPtrs().push_back(PPtr<ProceduralTexture>(&texture));
    return &texture;
}
}

// The material has six inputs, in the order size, on, tint, pattern, grain and bark, and two
// outputs. Cases that go by position or name depend on this order and these names.
ProceduralMaterial* NewRenderingCaseProceduralMaterial()
{
    ProceduralMaterial& material = *static_cast<ProceduralMaterial*>(
        Object::Produce(ProceduralMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material.Reset();
    material.SetName("wood");
    material.SetLoadingBehavior(kProceduralBaked);
    std::vector<SubstanceInput>& inputs = material.GetInputs();
    inputs.push_back(ProceduralInput("size", 1, ProceduralKit::kInputFloat1, 0.5f));
    inputs.push_back(ProceduralInput("on", 0, ProceduralKit::kInputInt1, 1.0f));
    SubstanceInput tint = ProceduralInput("tint", 6, ProceduralKit::kInputFloat4, 0.2f);
    tint.value.scalar[1] = 0.4f;
    tint.value.scalar[2] = 0.6f;
    tint.value.scalar[3] = 0.8f;
    tint.group = "Colours";
    // Tint is the one input here with a range: the flag goes with the limits 0 to 1 and the step
    // of 0.1 set below.
    tint.flags = kInputHasRange;
    tint.minimum = 0.0f;
    tint.maximum = 1.0f;
    tint.step = 0.1f;
    inputs.push_back(tint);
    // The value 4 is matched to an entry's number, not to its position: the entries are 2 for
    // stripes and 4 for knots, so the input starts at knots.
    SubstanceInput pattern = ProceduralInput("pattern", kProceduralPropertyEnum, ProceduralKit::kInputInt1, 4.0f);
    pattern.enumValues = {{2, "stripes"}, {4, "knots"}};
    inputs.push_back(pattern);
    inputs.push_back(ProceduralInput("grain", kProceduralPropertyTexture, ProceduralKit::kInputImage, 0.0f));
    inputs.push_back(ProceduralInput("bark", kProceduralPropertyTexture, ProceduralKit::kInputImage, 0.0f));
    ProceduralOutput(material, "wood_Diffuse", kProceduralRaw, kProceduralOutputDiffuse);
    ProceduralOutput(material, "wood_Normal", kProceduralCompressed, kProceduralOutputNormal);
    // Comes last, when all inputs and outputs are in the material.
    material.ResolveReferences(false);
    return &material;
}

Texture* NewRenderingCaseTexture(int width, int height)
{
    Texture2D* const texture = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    texture->AllocateImage(width, height, kTexFormatRGBA32, 0, 1);
    // Registered by its texture ID as its upload to a device would.
    TextureByIDTable::Insert(texture->GetTextureID(), texture);
    return texture;
}

// A null renderer or one of another class gives 0, because dynamic_cast then yields null.
int RenderingCaseRendererMeshID(Renderer* renderer)
{
    const MeshRenderer* const meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
    return meshRenderer != nullptr ? meshRenderer->GetSharedMesh().GetInstanceID() : 0;
}

// Makes one channel for each name, so a channel's index is its name's position in the list. The
// channels get a name and nothing else.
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

// Returns the former space so that the caller can put it back: from 0, a call with 1 returns 0,
// and a call with that 0 restores it. The sRGB capability is derived from the space on each call,
// on for any value but 0.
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

// Both limits move together, so plain textures and render textures have the same largest size.
void SetRenderingCaseLargestSurface(int size)
{
    GetGraphicsCaps().maxTextureSize = GetGraphicsCaps().maxRenderTextureSize = size;
}

// An index outside 0 to 3 gives 0, which is also what a component that is zero gives.
int RenderingCaseViewport(int index)
{
    int viewport[4] = {};
    GetGfxDevice().GetViewport(viewport);
    return index >= 0 && index < 4 ? viewport[index] : 0;
}

// Needs a screen manager in place; the test environment installs one in its SetUp.
void SetRenderingCaseOrientation(int orientation)
{
    GetScreenManagerIPhone()->SetScreenOrientation(static_cast<ScreenOrientation>(orientation));
}


// The shader has its instance ID, its defaults and its text before a material is made from it.
// Reset comes before the text so that it cannot undo it.
Tamso::Material* NewRenderingCaseShaderMaterial(std::string_view shaderText)
{
    Shader* const shader = TAMSO_NEW_ALIGNED(Shader, kMemBaseObject, 16)(kMemBaseObject, kCreateObjectDefault);
    shader->AssignNewInstanceID();
    shader->Reset();
    shader->SetScriptText(TextAsset::ScriptString(std::string(shaderText).c_str()));
    return Tamso::Material::CreateMaterial(*shader, kNoHideFlags);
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

// Puts a draw into one line that a script can compare whole. Layer 0, submesh 1, casting but not
// receiving shadows, material 12 and a float of 0.5 give "layer 0 submesh 1 shadows 1 0 material
// 12 float 0.500000". An index out of range gives "none"; without a property block, or without
// that float in it, the last field is "-".
std::string RenderingCaseQueuedDraw(Camera* camera, int index, int nameID)
{
    const RendererCullData draws = QueuedDraws(camera).GetCullData();
    if (index < 0 || static_cast<size_t>(index) >= draws.count)
        return "none";
    // Relies on the list holding mesh draws, since static_cast does not check the type.
    const auto* const renderer = static_cast<const MeshIntermediateRenderer*>(draws.nodes[index].renderer);
    const MaterialPropertyBlock* const block = renderer->GetCustomProperties();
    const float* const value = block != nullptr ? block->FindFloat(nameID) : nullptr;
    char text[160];
    // The string made by std::to_string lives until the end of this full expression, so its
    // characters are still valid while snprintf reads them.
    std::snprintf(text, sizeof(text), "layer %d submesh %d shadows %d %d material %d float %s", renderer->GetLayer(),
                  renderer->GetSubMeshIndex(), renderer->GetCastShadows() ? 1 : 0, renderer->GetReceiveShadows() ? 1 : 0,
                  renderer->GetMaterial(0).GetInstanceID(), value != nullptr ? std::to_string(*value).c_str() : "-");
    return text;
}

// The parameter's index is looked up by name, and the result is the x component of the vector the
// device holds at the time of the call.
float RenderingCaseDeviceFogStart()
{
    int index = -1;
    FindBuiltinVectorParam("tamso_FogStart", index);
    return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index).x;
}

// Makes one level per name, with its position as the pixel light count. Three names with
// anti-aliasing {0, 4} give levels with 0, 1 and 2 pixel lights; the first two get anti-aliasing 0
// and 4, and the third keeps its default.
void SetRenderingCaseQualityLevels(const ScriptingStringArrayArg& names, const ScriptingArrayArg<int>& antiAliasing)
{
    QualitySettings& settings = GetQualitySettings();
    SavedQualityLevels& saved = GetSavedQualityLevels();
    // Only the first replacement saves. A second one before a restore would otherwise store a
    // case's own levels as the ones to go back to.
    if (!saved.saved)
    {
        saved.levels = settings.m_QualitySettings;
        saved.current = settings.m_CurrentQuality;
        saved.saved = true;
    }
    settings.m_QualitySettings.clear();
    for (size_t i = 0; i < names.size(); ++i)
    {
        QualitySetting level;
        level.name = names[i].c_str();
        level.pixelLightCount = static_cast<int>(i);
        if (i < antiAliasing.size())
            level.antiAliasing = antiAliasing[i];
        settings.m_QualitySettings.push_back(level);
    }
    // The former index could lie beyond the end of the new list.
    settings.m_CurrentQuality = 0;
}

// Does nothing when no copy is held, so calling it twice or without a replacement is harmless.
// Dropping the flag lets the next replacement save again.
void RestoreRenderingCaseQualityLevels()
{
    SavedQualityLevels& saved = GetSavedQualityLevels();
    if (!saved.saved)
        return;
    QualitySettings& settings = GetQualitySettings();
    settings.m_QualitySettings = saved.levels;
    settings.m_CurrentQuality = saved.current;
    saved.saved = false;
}

// Probe i gets i + 1 in all its coefficients: the first holds only 1s, the second only 2s, so a
// value read back shows which probe it came from. The tetrahedra and the last list stay empty.
LightProbes* NewRenderingCaseLightProbes(const ScriptingArrayArg<Vector3f>& positions)
{
    LightProbes* const probes =
        static_cast<LightProbes*>(Object::Produce(ClassID(LightProbes), 0, kMemBaseObject, kCreateObjectDefault));
    probes->Reset();
    dynamic_array<LightProbeVector> points(kMemTempAlloc);
    dynamic_array<LightProbeCoefficients> coefficients(kMemTempAlloc);
    for (size_t i = 0; i < positions.size(); ++i)
    {
        points.push_back(LightProbeVector{positions[i].x, positions[i].y, positions[i].z});
        LightProbeCoefficients set;
        std::fill(std::begin(set.sh), std::end(set.sh), static_cast<float>(i + 1));
        coefficients.push_back(set);
    }
    probes->SetBakedData(points, coefficients, dynamic_array<Tetrahedron>(kMemTempAlloc),
                         dynamic_array<LightProbeVector>(kMemTempAlloc));
    return probes;
}

void PackRenderingCaseSprite(Sprite& sprite, bool rectangle, int rotation)
{
    // Packing is the asset pipeline's: the loaded render data is written in place.
    auto& data = const_cast<SpriteRenderDataStore&>(sprite.GetRenderData());
    // Bit 0 is set in every case, bit 1 marks a rectangle, and the rotation fills bits 2 to 5. A
    // rectangle with rotation 3 gives 1 + 2 + 12 = 15. The mask keeps a larger rotation out of the
    // higher bits: 17 is stored as 1.
    data.settingsRaw = 1u | (rectangle ? 2u : 0u) | (static_cast<uint32_t>(rotation & 0xF) << 2);
}
