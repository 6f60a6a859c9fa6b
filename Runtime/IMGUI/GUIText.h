#pragma once

#include <cstdint>

#include "Runtime/IMGUI/GUIElement.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Text/TextEnums.h"
#include "Runtime/Utilities/EngineString.h"

class Font;
class TextMeshGenerator;
namespace Tamso
{
class Material;
}

// Screen text: laid out through the layout cache at every draw and drawn with its material at
// the transform's viewport position, either in whole screen pixels (pixel-correct, the default)
// or scaled with the viewport and the transform's scale.
class GUIText : public GUIElement
{
    TAMSO_OBJECT_CLASS(GUIText, GUIElement)
    DECLARE_OBJECT_SERIALIZE()

public:
    GUIText(MemLabelId label, ObjectCreationMode mode);

    void Reset() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    // In pixels of the current window; the camera rectangle is not used.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The font, else the built-in "Arial.ttf" font.
    Font* GetFont() const;
    // The font and the material to draw with, each falling back to the built-in font and its
    // material; both null (with a message) when those cannot be loaded.
    void GetFontAndMaterial(Font*& font, Tamso::Material*& material) const;
    Tamso::Material* GetMaterial() const;
    // The material as set, without the font's.
    PPtr<Tamso::Material> GetMaterialReference() const { return m_Material; }
    void SetMaterial(Tamso::Material* material);
    void SetFont(Font* font);

    const EngineString& GetText() const { return m_Text; }
    void SetText(const EngineString& text) { m_Text = text; }
    TextAnchor GetAnchor() const { return static_cast<TextAnchor>(m_Anchor); }
    void SetAnchor(TextAnchor anchor) { m_Anchor = static_cast<int16_t>(anchor); }
    TextAlignment GetAlignment() const { return static_cast<TextAlignment>(m_Alignment); }
    void SetAlignment(TextAlignment alignment) { m_Alignment = static_cast<int16_t>(alignment); }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    FontStyle GetFontStyle() const { return static_cast<FontStyle>(m_FontStyle); }
    void SetFontStyle(FontStyle style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA32& color) { m_Color = color; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }

private:
    // The cached layout of the text in the font, or null.
    TextMeshGenerator* GetGenerator(Font& font) const;

    EngineString m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset{0.0F, 0.0F};
    float m_LineSpacing = 1.0F;
    float m_TabSize = 4.0F;
    PPtr<Font> m_Font;
    PPtr<Tamso::Material> m_Material;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};

void RegisterGUITextClass();
