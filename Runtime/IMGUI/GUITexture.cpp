/*
 * Draws a texture as a nine-slice grid of 16 vertices over a camera's image, using the shared GUI
 * texture shader and a property sheet of its own. The sheet holds the texture and its scale, while
 * colour, borders and position go into the vertices at each draw. Size and mip limit are cached
 * beside the sheet, and RenderGUIElement compares them with the texture first, so a texture that
 * changes after being set gets a new sheet before it is drawn. GetScreenRect supplies the
 * placement for drawing.
 */
#include "Runtime/IMGUI/GUITexture.h"

#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr int kTextureDimension2D = 2;

// Written straight into the vertex chunk, so the fields and their order have to match
// kGUIVertexChannels: position, colour, then one UV pair.
struct GUIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};

constexpr uint32_t kGUIVertexChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);

// Null while the shared material is unavailable; both callers check for it.
Shader* GetGUITextureShader()
{
    Tamso::Material* const material = GetGUITextureMaterial();
    return material != nullptr ? material->GetShader() : nullptr;
}
}

GUITexture::GUITexture(MemLabelId label, ObjectCreationMode mode) : GUIElement(label, mode)
{
    m_MipLimit = Texture::GetMasterTextureLimit();
}

GUITexture::~GUITexture()
{
    ReleaseSheet();
}

void GUITexture::Reset()
{
    Super::Reset();
    m_Color = ColorRGBAf(0.5F, 0.5F, 0.5F, 0.5F);
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    m_PixelInset = Rectf(0.0F, 0.0F, 0.0F, 0.0F);
}

// Only the settings are stored. The sheet, the cached size and the mip limit are derived again
// from the texture.
template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kMetaFlagEditableSetting);
    transfer.Transfer(m_Color, "m_Color", kMetaFlagEditableSetting);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

IMPLEMENT_OBJECT_SERIALIZE(GUITexture)

void GUITexture::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    BuildSheet();
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture;
}

// A texture without mipmaps has no smaller levels to fall back on, so the global limit does not
// apply to it.
int GUITexture::EffectiveMipLimit(const Texture& texture)
{
    return texture.UsesMipMaps() ? Texture::GetMasterTextureLimit() : 0;
}

// The size is cached before BuildSheet, which reads it to choose between the plain and the padded
// texture. Null leaves size and sheet as they were, and RenderGUIElement returns before using
// them.
void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = texture;
    if (texture != nullptr)
    {
        m_TextureWidth = texture->GetPixelWidth();
        m_TextureHeight = texture->GetPixelHeight();
        m_MipLimit = EffectiveMipLimit(*texture);
    }
    BuildSheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    BuildSheet();
}

void GUITexture::GetBorder(int& left, int& right, int& top, int& bottom) const
{
    left = m_LeftBorder;
    right = m_RightBorder;
    top = m_TopBorder;
    bottom = m_BottomBorder;
}

void GUITexture::SetBorder(int left, int right, int top, int bottom)
{
    m_LeftBorder = left;
    m_RightBorder = right;
    m_TopBorder = top;
    m_BottomBorder = bottom;
}

void GUITexture::ReleaseSheet()
{
    m_Sheet.reset();
}

// With no shader or texture the existing sheet stays. Once it is released, a failed creation
// leaves null, which makes RenderGUIElement try again at the next draw.
void GUITexture::BuildSheet()
{
    Shader* const shader = GetGUITextureShader();
    const Texture* const texture = m_Texture;
    if (shader == nullptr || texture == nullptr)
        return;
    ReleaseSheet();
    m_Sheet = shader->CreatePropertySheet();
    if (m_Sheet == nullptr)
        return;
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    const bool npot = !IsPowerOfTwo(m_TextureWidth) || !IsPowerOfTwo(m_TextureHeight);
    // The texture can be bound whole when it is not 2D, when both sides are powers of two, or when
    // the device takes other sizes for its kind of mipmapping.
    if (texture->GetDimension() != kTextureDimension2D || !npot || NPOTTexturesAllowed(texture->UsesMipMaps()))
    {
        m_Sheet->SetTextureWithPlacement(mainTex.index, texture, 1.0F, 1.0F, 0.0F, 0.0F);
        return;
    }
    // The device holds such a texture padded to a power of two: the padded copy is sampled over
    // its used area only.
    const int limit = EffectiveMipLimit(*texture);
    // The used part of a padded side at the current mip limit: 100 used of 128 at limit 1 is 50 /
    // 64 = 0.78125. A side that shifts down to 0 counts as fully used, which avoids dividing by
    // zero.
    const auto share = [limit](int used, int allocated) {
        const int allocatedAtLimit = allocated >> limit;
        return allocatedAtLimit > 0 ? static_cast<float>(used >> limit) / static_cast<float>(allocatedAtLimit) : 1.0F;
    };
    const int deviceWidth = texture->GetDeviceWidth();
    const int deviceHeight = texture->GetDeviceHeight();
    m_Sheet->SetTextureID(mainTex.index, texture->GetPaddedTextureID(), texture->GetUVScaleX(), texture->GetUVScaleY(),
                          texture->GetTexelSizeX(), texture->GetTexelSizeY(), static_cast<float>(deviceWidth),
                          static_cast<float>(deviceHeight));
    // The environment folds the texture's own UV scale in.
    m_Sheet->SetTextureScale(mainTex.index, share(m_TextureWidth, deviceWidth), share(m_TextureHeight, deviceHeight));
}

// The position is the centre and the scale the size, both as shares of the camera's; the inset
// then shifts and grows the result in pixels. At width 800, position 0.5, scale 0, inset x -32 and
// inset width 64, the edges are 368 and 432. The camera rectangle's own x and y are not added.
Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F);
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0F, 1.0F, 1.0F);
    const float left = cameraRect.width * (position.x - scale.x / 2.0F) + m_PixelInset.x;
    const float right = cameraRect.width * (position.x + scale.x / 2.0F) + m_PixelInset.x + m_PixelInset.width;
    const float bottom = cameraRect.height * (position.y - scale.y / 2.0F) + m_PixelInset.y;
    const float top = cameraRect.height * (position.y + scale.y / 2.0F) + m_PixelInset.y + m_PixelInset.height;
    return Rectf(left, bottom, right - left, top - bottom);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    const Texture* const texture = m_Texture;
    if (texture == nullptr || !IsGfxDeviceAvailable())
        return;
    // Catches a texture resized since the last draw, a changed global mip limit and a sheet that
    // is still missing. The cache is refreshed before BuildSheet because that reads the size from
    // it.
    if (texture->GetPixelWidth() != m_TextureWidth || texture->GetPixelHeight() != m_TextureHeight ||
        EffectiveMipLimit(*texture) != m_MipLimit || m_Sheet == nullptr)
    {
        m_TextureWidth = texture->GetPixelWidth();
        m_TextureHeight = texture->GetPixelHeight();
        m_MipLimit = EffectiveMipLimit(*texture);
        BuildSheet();
    }
    Shader* const shader = GetGUITextureShader();
    if (shader == nullptr || m_Sheet == nullptr || shader->GetRuntimeShader() == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    const DeviceMVPMatricesState saved(device);
    LoadPixelMatrix(Rectf(0.0F, 0.0F, cameraRect.width, cameraRect.height), device, true, false);
    Matrix4x4f world;
    world.SetIdentity();
    device.SetWorldMatrix(world.GetPtr());

    const Rectf rect = GetScreenRect(cameraRect);
    // Edges are snapped, not position and size, so two elements that meet at a coordinate still
    // meet after snapping.
    const float left = GUISnapToPixel(rect.x);
    const float right = GUISnapToPixel(rect.x + rect.width);
    const float bottom = GUISnapToPixel(rect.y);
    const float top = GUISnapToPixel(rect.y + rect.height);
    const float width = static_cast<float>(m_TextureWidth);
    const float height = static_cast<float>(m_TextureHeight);
    // Borders keep their pixel size and the middle stretches. A 64 wide texture with side borders
    // of 8, drawn from 100 to 300, gets x at 100, 108, 292, 300 and u at 0, 0.125, 0.875, 1. With
    // borders of 0 the outer slices have no area.
    const float xs[4] = {left, left + static_cast<float>(m_LeftBorder), right - static_cast<float>(m_RightBorder), right};
    const float us[4] = {0.0F, static_cast<float>(m_LeftBorder) / width, 1.0F - static_cast<float>(m_RightBorder) / width,
                         1.0F};
    // Rows run from bottom to top with v rising from 0, so the bottom border comes first.
    const float ys[4] = {bottom, bottom + static_cast<float>(m_BottomBorder), top - static_cast<float>(m_TopBorder), top};
    const float vs[4] = {0.0F, static_cast<float>(m_BottomBorder) / height,
                         1.0F - static_cast<float>(m_TopBorder) / height, 1.0F};
    const ColorRGBA32 color(ColorChannelToByte(m_Color.r), ColorChannelToByte(m_Color.g), ColorChannelToByte(m_Color.b), ColorChannelToByte(m_Color.a));

    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    if (!vbo.GetChunk(kGUIVertexChannels, kNineSliceVertexCount, kNineSliceIndexCount, kDrawIndexedTriangles,
                      &vertexMemory, &indexMemory))
        return;
    GUIVertex* const vertices = static_cast<GUIVertex*>(vertexMemory);
    for (int row = 0; row < 4; ++row)
    {
        // The shared index table addresses vertices by this row * 4 + column numbering.
        for (int column = 0; column < 4; ++column)
            vertices[row * 4 + column] = GUIVertex{Vector3f(xs[column], ys[row], 0.0F), color, Vector2f(us[column], vs[row])};
    }
    std::memcpy(indexMemory, kNineSliceIndices, sizeof(kNineSliceIndices));
    // The chunk is handed back with its counts before any pass draws from it; the memory is not
    // written after this.
    vbo.ReleaseChunk(kNineSliceVertexCount, kNineSliceIndexCount);

    const int subShader = shader->GetActiveSubShaderIndex();
    const int passes = shader->GetRuntimeShader()->GetSubShader(subShader).GetValidPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        // The same chunk is drawn once per pass, and a pass that yields no bindings is left out.
        if (const VertexChannelBindings* const channels = shader->ApplyShaderPass(subShader, pass, 0, m_Sheet.get()))
            vbo.DrawChunk(*channels);
    }
}

void RegisterGUITextureClass()
{
    RegisterClassImplementation<GUITexture>();
}
