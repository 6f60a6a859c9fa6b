/*
 * Draws a text with its font and material at its transform's viewport position and reports the
 * rectangle it covers. Drawing and measuring both fetch the layout through GetGenerator, built
 * from the current fields, so setters only store values. They share the same offset query and the
 * same rounding, which keeps the reported rectangle on the drawn text; a change to the placement
 * in one belongs in the other too. Missing fonts or materials fall back to the built-in ones, and
 * when nothing usable is found the text is skipped.
 */
#include "Runtime/IMGUI/GUIText.h"

#include <cmath>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Text/UTF16String.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Non-pixel-correct text: one font pixel at pixel scale 1 is this share of the viewport.
constexpr float kViewportTextScale = 0.05F;

// Halves go up for either sign: 2.5 gives 3 and -2.5 gives -2.
float Round(float value)
{
    return std::floor(value + 0.5F);
}

// Without a game object or transform the text sits at the viewport's origin.
Vector3f PositionOf(const GUIText& text)
{
    const Tamso::GameObject* const gameObject = text.GetGameObject();
    const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0F, 0.0F, 0.0F);
}

// Unlike the position, the fallback is one, since a zero scale would collapse viewport-scaled text
// to nothing.
Vector3f ScaleOf(const GUIText& text)
{
    const Tamso::GameObject* const gameObject = text.GetGameObject();
    const Transform* const transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0F, 1.0F, 1.0F);
}
}

GUIText::GUIText(MemLabelId label, ObjectCreationMode mode) : GUIElement(label, mode)
{
}

// Restores placement and layout settings only; text, font, material, size, style, colour and rich
// text keep their values.
void GUIText::Reset()
{
    Super::Reset();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0F;
    m_TabSize = 4.0F;
    m_PixelOffset = Vector2f(0.0F, 0.0F);
}

// The order of these calls is the order of the stored data, so fields cannot be swapped freely.
template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kMetaFlagEditableSetting);
    // The string can have any length, so the data is aligned again before the fixed-size fields.
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaFlagEditableSetting);
    transfer.Transfer(m_Alignment, "m_Alignment", kMetaFlagEditableSetting);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset", kMetaFlagCompactVector);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}

IMPLEMENT_OBJECT_SERIALIZE(GUIText)

Font* GUIText::GetFont() const
{
    Font* const font = m_Font;
    return font != nullptr ? font : GetBuiltinFont();
}

// The font's own material is tried before the built-in one. A set font can thus end up with the
// built-in material, and a set material with the built-in font.
void GUIText::GetFontAndMaterial(Font*& font, Tamso::Material*& material) const
{
    font = m_Font;
    material = m_Material;
    if (material == nullptr && font != nullptr)
        material = font->GetMaterial();
    if (font != nullptr && material != nullptr)
        return;
    // Reached when either part is missing. A failure from here on clears both outputs, even one
    // that was found, so callers get a full pair or two nulls.
    Font* const builtin = GetBuiltinFont();
    if (builtin == nullptr)
    {
        LogString("Couldn't load default font!");
        font = nullptr;
        material = nullptr;
        return;
    }
    if (builtin->GetMaterial() == nullptr)
    {
        LogString("Couldn't load default font material!");
        font = nullptr;
        material = nullptr;
        return;
    }
    if (font == nullptr)
        font = builtin;
    if (material == nullptr)
        material = builtin->GetMaterial();
}

Tamso::Material* GUIText::GetMaterial() const
{
    Font* font = nullptr;
    Tamso::Material* material = nullptr;
    GetFontAndMaterial(font, material);
    return material;
}

void GUIText::SetMaterial(Tamso::Material* material)
{
    m_Material = material;
}

void GUIText::SetFont(Font* font)
{
    m_Font = font;
}

// Every field that shapes the layout goes into the request, so no setter has to invalidate
// anything. A new layout field has to be added here as well to take effect.
TextMeshGenerator* GUIText::GetGenerator(Font& font) const
{
    TextLayoutSettings settings;
    settings.fontID = font.GetInstanceID();
    settings.anchor = m_Anchor;
    settings.alignment = m_Alignment;
    settings.wrapWidth = 0.0F;
    settings.tabSize = m_TabSize;
    settings.lineSpacing = m_LineSpacing;
    settings.richText = m_RichText;
    settings.pixelCorrect = m_PixelCorrect;
    settings.color = m_Color;
    settings.size = m_FontSize;
    settings.style = GetFontStyle();
    return TextMeshGenerator::Get(UTF16String(m_Text.c_str(), m_Text.size()), settings);
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty() || !IsGfxDeviceAvailable())
        return;
    Font* font = nullptr;
    Tamso::Material* material = nullptr;
    GetFontAndMaterial(font, material);
    if (font == nullptr || material == nullptr)
        return;
    TextMeshGenerator* const generator = GetGenerator(*font);
    if (generator == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    // Keeps the device's matrices for the length of the call, because projection, view and world
    // are all replaced below.
    const DeviceMVPMatricesState saved(device);
    const float width = generator->GetRect().width;
    const float height = generator->GetRect().height;
    // GetScreenRect asks with this same rectangle; the two have to agree or the reported box
    // leaves the text.
    Vector2f offset = generator->GetTextOffset(Rectf(0.0F, 0.0F, -width, 2.0F * height));
    // Undoes the layout's per-line shift, so that the anchor alone places the text.
    if (m_Alignment == kAlignCenter)
        offset.x += m_PixelCorrect ? Round(width / 2.0F) : width / 2.0F;
    else if (m_Alignment == kAlignRight)
        offset.x += width;

    const Vector3f position = PositionOf(*this);
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        LoadPixelMatrix(Rectf(0.0F, 0.0F, cameraRect.width, cameraRect.height), device, true, false);
        // Rounding the pen keeps glyphs on whole pixels: in a camera 800 wide, position 0.5 with a
        // pixel offset of 10.3 gives 410.3, drawn from 410.
        const Vector3f pen(Round(cameraRect.width * position.x + m_PixelOffset.x),
                           Round(cameraRect.height * position.y + m_PixelOffset.y), 0.0F);
        view.SetTranslate(pen);
        // Layout y grows downwards and the pixel matrix's y upwards, so y is mirrored; the
        // offset's y is negated below to cancel that mirroring.
        view.Scale(Vector3f(1.0F, -1.0F, 1.0F));
        view.Translate(Vector3f(offset.x, -offset.y, 0.0F));
    }
    else
    {
        Matrix4x4f projection;
        projection.SetOrtho(0.0F, 1.0F, 0.0F, 1.0F, -1.0F, 100.0F);
        device.SetProjectionMatrix(projection);
        const Vector3f scale = ScaleOf(*this);
        // The layout is in font pixels and the projection spans 0 to 1. At scale 1 and pixel scale
        // 1 a layout 10 wide takes 10 * 0.05 = 0.5 of the viewport. The pixel offset plays no part
        // in this mode.
        const float sx = scale.x * font->GetPixelScale() * kViewportTextScale;
        // Negative for a positive scale, which mirrors y as in the pixel-correct branch;
        // subtracting sy times the offset then moves the text up.
        const float sy = -(scale.y * font->GetPixelScale() * kViewportTextScale);
        view.SetTranslate(Vector3f(position.x + sx * offset.x, position.y - sy * offset.y, 0.0F));
        view.Scale(Vector3f(sx, sy, 1.0F));
    }
    device.SetViewMatrix(view.GetPtr());
    Matrix4x4f world;
    world.SetIdentity();
    device.SetWorldMatrix(world.GetPtr());
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        // A pass without channel bindings is skipped and the remaining ones still draw.
        if (const VertexChannelBindings* const channels = material->SetPass(pass))
            generator->Render(*channels);
    }
}

// Needs only the font, not a material, so text that cannot be drawn for lack of a material can
// still be measured.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    Font* const font = GetFont();
    const RenderManager* const manager = GetRenderManagerPtr();
    if (font == nullptr || manager == nullptr)
        return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    TextMeshGenerator* const generator = GetGenerator(*font);
    if (generator == nullptr)
        return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    const float width = generator->GetRect().width;
    const float height = generator->GetRect().height;
    const Vector2f offset = generator->GetTextOffset(Rectf(0.0F, 0.0F, -width, 2.0F * height));
    const Vector3f position = PositionOf(*this);
    const float windowWidth = manager->GetWindowRect().width;
    const float windowHeight = manager->GetWindowRect().height;
    if (m_PixelCorrect)
    {
        const float qx = Round(windowWidth * position.x + m_PixelOffset.x);
        const float qy = Round(windowHeight * position.y + m_PixelOffset.y);
        // The y of the result is the lower edge. The pen plus the offset is the text's top, hence
        // the height taken off.
        return Rectf(offset.x + qx, offset.y + qy - height, width, height);
    }
    const Vector3f scale = ScaleOf(*this);
    const float sx = scale.x * font->GetPixelScale() * kViewportTextScale;
    const float sy = -(scale.y * font->GetPixelScale() * kViewportTextScale);
    const float x = windowWidth * (position.x + sx * offset.x);
    const float top = windowHeight * (position.y - sy * offset.y);
    // The absolute value removes the sign that sy carries for mirroring. With sy at -0.05, a
    // layout 10 high in a window 600 high gives 10 * 0.05 * 600 = 300 pixels.
    const float rectHeight = height * std::fabs(sy) * windowHeight;
    return Rectf(x, top - rectHeight, width * sx * windowWidth, rectHeight);
}

void RegisterGUITextClass()
{
    RegisterClassImplementation<GUIText>();
}
