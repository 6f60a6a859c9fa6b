#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Text/TextEnums.h"
#include "Runtime/Text/UTF16String.h"
#include "Runtime/Utilities/dynamic_array.h"

struct VertexChannelBindings;
class Font;
class Mesh;

// Everything a layout depends on besides its text.
struct TextLayoutSettings
{
    int fontID = 0;  // instance ID; 0 = the built-in font
    int anchor = kUpperLeft;
    int alignment = kAlignLeft;
    float wrapWidth = 0.0F;  // 0 = no word wrap
    float tabSize = 16.0F;
    float lineSpacing = 1.0F;
    bool richText = false;
    bool pixelCorrect = false;
    ColorRGBA32 color{255, 255, 255, 255};
    int size = 0;   // 0 = the font's size
    FontStyle style = kFontStyleNormal;
};

// One laid-out text: a mesh of one quad per character (vertices 4i..4i+3 of character i, top
// left, top right, bottom right, bottom left; one submesh per material index), the text's
// rectangle and one cursor point per position plus the end. Layout space has x to the right and
// y downwards, one unit per font pixel. Generators are cached by their full inputs, reused while
// they are asked for and dropped after more than 5 frames without use. Main thread only.
class TextMeshGenerator
{
public:
    static constexpr int kMaxCharacters = 16382;
    static constexpr int kMaxMaterials = 8;

    // The cached layout of the text and settings, made on a miss. Valid until the next expiry
    // or flush.
    static TextMeshGenerator* Get(const UTF16String& text, const TextLayoutSettings& settings);
    // Drops the generators not used for more than 5 frames; once per frame.
    static void ExpireUnused();
    // Drops every generator.
    static void Flush();
    static size_t GetCacheSize();

    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;
    ~TextMeshGenerator();

    // Pen origin for drawing the text inside the rectangle.
    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    int GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const;
    // Draws the mesh once through the device's dynamic vertex buffer; the caller has set the
    // matrices and the material pass.
    void Render(const VertexChannelBindings& channels);
    // Its font, else the built-in one.
    Font* GetFont() const;

    Mesh* GetMesh() const { return m_Mesh; }
    const Rectf& GetRect() const { return m_Rect; }
    const dynamic_array<Vector2f>& GetCursorPoints() const { return m_CursorPoints; }
    const TextLayoutSettings& GetSettings() const { return m_Settings; }
    const UTF16String& GetText() const { return m_Text; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }

private:
    friend class TextLayoutState;
    TextMeshGenerator(const UTF16String& text, const TextLayoutSettings& settings);
    bool Matches(const UTF16String& text, const TextLayoutSettings& settings, bool anyAnchor) const;
    void Generate();

    TextLayoutSettings m_Settings;
    UTF16String m_Text;
    Mesh* m_Mesh = nullptr;
    Rectf m_Rect{0.0F, 0.0F, 0.0F, 0.0F};
    dynamic_array<Vector2f> m_CursorPoints;
    int m_LastUsedFrame = 0;
};
