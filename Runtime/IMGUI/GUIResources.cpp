/*
 * Makes and caches the GUI's materials, clip texture and built-in skin, and draws textured
 * rectangles and text with them. The cache is one process-wide struct of instance-ID references,
 * so the material and skin getters resolve their slot first and fill it again when it no longer
 * resolves. Three of the material getters also make sure of the clip texture, whose registration
 * names the matrix that SetGUIClipRect fills, so the clip rectangle has to be set before the draws
 * it should mask. Rectangles go through the device's dynamic vertex buffer, one draw per material
 * pass; text is rendered by its generator.
 */
#include "Runtime/IMGUI/GUIResources.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderScriptGlobals.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kClipTextureSize = 16;
constexpr int kTexGenEyeLinearMode = 3;
constexpr int kTextureDimension2D = 2;
constexpr int kGUIClipMatrixParam = 13;  // "_GUIClipTextureMatrix" among the built-in matrices

// The vertex of a GUI rectangle: position, 32-bit colour, first texture coordinate.
struct GUIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
// DrawGUITexture writes these structs straight into the chunk memory, so they must match
// kGUIVertexChannels without padding: 12 bytes of position, 4 of colour and 8 of texture
// coordinate.
static_assert(sizeof(GUIVertex) == 24, "24-byte GUI vertices");

constexpr uint32_t kGUIVertexChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Vertices 0 and 1 are the bottom corners, 2 and 3 the top ones. The two triangles share the
// diagonal from 1 to 2 and have the same winding.
constexpr uint16_t kQuadIndices[6] = {0, 2, 1, 1, 2, 3};

// Held by instance ID: unloading every object at shutdown may destroy them first, and a resource
// that is gone is made again on its next use.
struct GUIResources
{
    PPtr<Tamso::Material> blit;
    PPtr<Tamso::Material> clip;
    PPtr<Tamso::Material> clipText;
    PPtr<Tamso::Material> texture;
    PPtr<Texture2D> clipTexture;
    PPtr<MonoBehaviour> skin;
};

GUIResources& Resources()
{
    static GUIResources resources;
    return resources;
}

int PropertyID(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

Object* FindBuiltin(int classID, const char* name)
{
    return FindRegisteredBuiltinResource(classID, name);
}

// Returns the cached material while the slot still resolves. A failed shader lookup stores null,
// so the next call tries again instead of remembering the failure.
Tamso::Material* MakeMaterial(PPtr<Tamso::Material>& slot, const char* shaderName)
{
    if (Tamso::Material* const existing = slot)
        return existing;
    Shader* const shader = static_cast<Shader*>(FindBuiltin(ClassID(Shader), shaderName));
    Tamso::Material* const material = shader != nullptr ? Tamso::Material::CreateMaterial(*shader, kHideFlagHideAndDontSave) : nullptr;
    slot = material;
    return material;
}

// Every pass of the material draws the open chunk.
void DrawChunkWithMaterial(Tamso::Material& material)
{
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    const int passes = material.GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        // A pass that yields no channel bindings is skipped; the remaining passes still draw the
        // same chunk.
        if (const VertexChannelBindings* const channels = material.SetPass(pass))
            vbo.DrawChunk(*channels);
    }
}
}

// Six indices for each of the nine cells. The cell whose lower left vertex is i uses (i, i+4, i+1)
// and (i+1, i+4, i+5), because a row holds four vertices: the centre cell, i = 5, gives 5, 9, 6,
// 6, 9, 10.
const uint16_t kNineSliceIndices[kNineSliceIndexCount] = {
    0, 4, 1, 1, 4, 5,   1, 5, 2, 2, 5, 6,   2, 6, 3, 3, 6, 7,
    4, 8, 5, 5, 8, 9,   5, 9, 6, 6, 9, 10,  6, 10, 7, 7, 10, 11,
    8, 12, 9, 9, 12, 13, 9, 13, 10, 10, 13, 14, 10, 14, 11, 11, 14, 15};

Tamso::Material* GetGUIBlitMaterial()
{
    // Registers the clip texture globally before the material can be used. The result is not
    // checked: the material is returned even if the texture could not be allocated.
    InitializeGUIClipTexture();
    return MakeMaterial(Resources().blit, "Internal-GUITextureBlit.shader");
}

Tamso::Material* GetGUIClipMaterial()
{
    InitializeGUIClipTexture();
    return MakeMaterial(Resources().clip, "Internal-GUITextureClip.shader");
}

Tamso::Material* GetGUIClipTextMaterial()
{
    InitializeGUIClipTexture();
    return MakeMaterial(Resources().clipText, "Internal-GUITextureClipText.shader");
}

Tamso::Material* GetGUITextureMaterial()
{
    return MakeMaterial(Resources().texture, "Internal-GUITexture.shader");
}

void InitializeGUIClipTexture()
{
    GUIResources& resources = Resources();
    // A texture that still resolves ends the call here, so the global registration below runs just
    // when a new texture has been made.
    if (static_cast<Texture2D*>(resources.clipTexture) != nullptr)
        return;
    Texture2D* const texture =
        static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetHideFlags(kHideFlagHideAndDontSave);
    if (!texture->AllocateImage(kClipTextureSize, kClipTextureSize, kTexFormatAlpha8, 0, 1))
    {
        // The slot has not been assigned yet, so after a failed allocation it stays null and the
        // next call starts over.
        DestroyAndDeleteObject(texture);
        return;
    }
    uint8_t* const texels = texture->GetRawImageData();
    for (int y = 0; y < kClipTextureSize; ++y)
    {
        for (int x = 0; x < kClipTextureSize; ++x)
        {
            // The outermost ring of texels is 0 and the inner 14 x 14 block is 255. SetGUIClipRect
            // depends on this border being exactly one texel wide.
            const bool border = x == 0 || y == 0 || x == kClipTextureSize - 1 || y == kClipTextureSize - 1;
            texels[y * kClipTextureSize + x] = border ? 0 : 255;
        }
    }
    // Nearest filtering keeps the mask's edge hard, without blending 0 and 255. Clamping repeats
    // the transparent border for coordinates beyond 0 to 1, so everything far outside the
    // rectangle is masked as well.
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    // The texels stay, so that the texture can be uploaded again after the device is lost.
    texture->SetIsReadable(true);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    resources.clipTexture = texture;

    if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
    {
        const int name = PropertyID("_GUIClipTexture");
        // Eye-linear generation derives the texture coordinates from the vertex's eye-space
        // position, so GUI vertices need no second coordinate set for clipping. The entry is added
        // before the texture is assigned to it.
        globals->AddTexEnv(name, ShaderScript::TexEnv("_GUIClipTextureMatrix", "", kTextureDimension2D, kTexGenEyeLinearMode));
        globals->SetTexture(name, texture);
    }
}

Texture2D* GetGUIClipTexture()
{
    return Resources().clipTexture;
}

// Maps the rectangle onto the opaque inner texels: 0.0625 is one texel of 16 and 0.875 is
// fourteen. With x = 100 and width = 200 the scale is 0.004375 and the offset -0.375, so x = 100
// maps to 0.0625 and x = 300 to 0.9375; positions beyond either edge reach the transparent border.
void SetGUIClipRect(const Rectf& rect)
{
    const float infinity = std::numeric_limits<float>::infinity();
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 0) = rect.width > 0.0F ? 0.875F / rect.width : infinity;
    matrix.Get(1, 1) = rect.height > 0.0F ? 0.875F / rect.height : infinity;
    matrix.Get(0, 3) = 0.0625F - matrix.Get(0, 0) * rect.x;
    matrix.Get(1, 3) = 0.0625F - matrix.Get(1, 1) * rect.y;
    if (IsGfxDeviceAvailable())
        GetGfxDevice().GetBuiltinParamValues().SetMatrixParam(kGUIClipMatrixParam, matrix);
}

// Fills a vertex chunk, releases it, then sets the texture on the material and draws. Every early
// return comes before the material is changed.
void DrawGUITexture(const GUITextureDrawDef& def)
{
    if (def.texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    Tamso::Material* const material = def.material != nullptr ? def.material : GetGUITextureMaterial();
    if (material == nullptr || !IsGfxDeviceAvailable())
        return;

    // The edges are snapped, not the size, so rectangles that share an edge coordinate still meet
    // without a gap. For x = 10.4 and width = 20.2 the edges become 10 and 31, which makes the
    // drawn width 21.
    const float left = GUISnapToPixel(def.screenRect.x);
    const float right = GUISnapToPixel(def.screenRect.x + def.screenRect.width);
    const float top = GUISnapToPixel(def.screenRect.y);
    const float bottom = GUISnapToPixel(def.screenRect.y + def.screenRect.height);
    const float uA = def.sourceRect.x;
    const float vA = def.sourceRect.y;
    const float uB = def.sourceRect.x + def.sourceRect.width;
    const float vB = def.sourceRect.y + def.sourceRect.height;
    // One non-zero border is enough for the full grid; the cells of the borders that are 0 then
    // have no width or height.
    const bool borders = def.leftBorder != 0 || def.rightBorder != 0 || def.topBorder != 0 || def.bottomBorder != 0;
    const uint32_t vertexCount = borders ? kNineSliceVertexCount : 4;
    const uint32_t indexCount = borders ? kNineSliceIndexCount : 6;

    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    if (!vbo.GetChunk(kGUIVertexChannels, vertexCount, indexCount, kDrawIndexedTriangles, &vertexMemory, &indexMemory))
        return;
    GUIVertex* const vertices = static_cast<GUIVertex*>(vertexMemory);
    if (!borders)
    {
        // Screen y grows downwards while the lower v belongs to the bottom edge, so vA is paired
        // with bottom and vB with top.
        vertices[0] = GUIVertex{Vector3f(left, bottom, 0.0F), def.color, Vector2f(uA, vA)};
        vertices[1] = GUIVertex{Vector3f(right, bottom, 0.0F), def.color, Vector2f(uB, vA)};
        vertices[2] = GUIVertex{Vector3f(left, top, 0.0F), def.color, Vector2f(uA, vB)};
        vertices[3] = GUIVertex{Vector3f(right, top, 0.0F), def.color, Vector2f(uB, vB)};
        std::memcpy(indexMemory, kQuadIndices, sizeof(kQuadIndices));
    }
    else
    {
        const float textureWidth = static_cast<float>(def.texture->GetPixelWidth());
        const float textureHeight = static_cast<float>(def.texture->GetPixelHeight());
        // Border columns keep their pixel size and the middle one stretches. Edges at 10 and 110
        // with borders of 8 give x = 10, 18, 102, 110; on a texture 64 pixels wide with the full
        // source rectangle, u = 0, 0.125, 0.875, 1.
        const float xs[4] = {left, left + static_cast<float>(def.leftBorder), right - static_cast<float>(def.rightBorder), right};
        const float us[4] = {uA, uA + static_cast<float>(def.leftBorder) / textureWidth,
                             uB - static_cast<float>(def.rightBorder) / textureWidth, uB};
        // Rows run from the bottom up, as kNineSliceIndices expects, so the bottom border is
        // subtracted from y and added to v.
        const float ys[4] = {bottom, bottom - static_cast<float>(def.bottomBorder), top + static_cast<float>(def.topBorder), top};
        const float vs[4] = {vA, vA + static_cast<float>(def.bottomBorder) / textureHeight,
                             vB - static_cast<float>(def.topBorder) / textureHeight, vB};
        for (int row = 0; row < 4; ++row)
        {
            for (int column = 0; column < 4; ++column)
                vertices[row * 4 + column] =
                    GUIVertex{Vector3f(xs[column], ys[row], 0.0F), def.color, Vector2f(us[column], vs[row])};
        }
        std::memcpy(indexMemory, kNineSliceIndices, sizeof(kNineSliceIndices));
    }
    // Writing has to be finished here, with the same counts that were requested, before the chunk
    // is drawn.
    vbo.ReleaseChunk(vertexCount, indexCount);

    // The settings below are made on the material itself, so a material passed in def.material
    // still carries them after the draw.
    const int mainTex = PropertyID("_MainTex");
    // A material binds the device's power-of-two copy of a texture the device cannot hold at its
    // own size, so the whole texture is sampled at the identity placement.
    material->SetTexture(mainTex, def.texture);
    material->SetTextureScale(mainTex, Vector2f(1.0F, 1.0F));
    material->SetTextureOffset(mainTex, Vector2f(0.0F, 0.0F));
    DrawChunkWithMaterial(*material);
}

void DrawGUIText(const Rectf& textRect, TextMeshGenerator& generator)
{
    if (!IsGfxDeviceAvailable())
        return;
    Tamso::Material* const material = GetGUIClipTextMaterial();
    Font* const font = generator.GetFont();
    if (material == nullptr || font == nullptr)
        return;
    const int mainTex = PropertyID("_MainTex");
    // White leaves the colour to the vertex colours of the layout.
    material->SetColor(PropertyID("_Color"), ColorRGBAf(1.0F, 1.0F, 1.0F, 1.0F));
    // The font's own texture comes first, then the main texture of the font's material. If neither
    // exists, null is set, which also replaces the texture of the previous text.
    Texture* texture = font->GetTexture();
    if (texture == nullptr && font->GetMaterial() != nullptr)
        texture = font->GetMaterial()->GetTexture(mainTex);
    material->SetTexture(mainTex, texture);

    GfxDevice& device = GetGfxDevice();
    // Must be constructed before the view and world matrices are replaced below.
    const DeviceMVPMatricesState saved(device);
    const Vector2f pen = generator.GetTextOffset(textRect);
    Matrix4x4f view;
    // The placement goes into the view matrix and the world matrix is identity, so each vertex
    // lands at its layout position plus the pen offset and the generator's vertices need no
    // rewriting.
    view.SetTranslate(Vector3f(pen.x, pen.y, 0.0F));
    device.SetViewMatrix(view.GetPtr());
    Matrix4x4f world;
    world.SetIdentity();
    device.SetWorldMatrix(world.GetPtr());
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        if (const VertexChannelBindings* const channels = material->SetPass(pass))
            generator.Render(*channels);
    }
}

float GUISnapToPixel(float value)
{
    // Unlike std::round, this moves halves up for negative values too: 2.5 becomes 3 and -2.5
    // becomes -2, so snapping behaves alike on both sides of zero.
    return std::floor(value + 0.5F);
}

void ReleaseGUIResources()
{
    GUIResources& resources = Resources();
    for (PPtr<Tamso::Material>* slot : {&resources.blit, &resources.clip, &resources.clipText, &resources.texture})
    {
        if (Tamso::Material* const material = *slot)
            DestroyAndDeleteObject(material);
        *slot = PPtr<Tamso::Material>();
    }
    if (Texture2D* const clipTexture = resources.clipTexture)
    {
        // The global property is cleared before the texture is destroyed, so it does not keep
        // referring to a deleted object.
        if (ShaderScript::PropertySheet* const globals = ShaderScript::GetGlobalProperties())
            globals->SetTexture(PropertyID("_GUIClipTexture"), nullptr);
        DestroyAndDeleteObject(clipTexture);
    }
    resources.clipTexture = PPtr<Texture2D>();
    // The skin is a registered built-in resource that was looked up, not created here, so the
    // reference is dropped without destroying the object.
    resources.skin = PPtr<MonoBehaviour>();
}

MonoBehaviour* GetBuiltinSkin(int index)
{
    if (index != 0)
        return nullptr;
    GUIResources& resources = Resources();
    MonoBehaviour* skin = resources.skin;
    // Covers both the first use and a skin that has since been destroyed. A failed lookup leaves
    // the slot null and is repeated on the next call.
    if (skin == nullptr)
    {
        skin = static_cast<MonoBehaviour*>(FindBuiltin(ClassID(MonoBehaviour), "GameSkin/GameSkin.guiskin"));
        resources.skin = skin;
    }
    return skin;
}
