#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Text/TextEnums.h"
#include "Runtime/Utilities/EngineString.h"

class Font;
class Mesh;

// Text shown in the scene: lays its text out through the layout cache, copies the geometry
// into a mesh of its own (world units, placed by the anchor, y up) and hands that mesh to the
// MeshRenderer of its game object. The mesh is built again whenever a property changes, on load
// and when the font's texture is rebuilt. Main thread only.
class TextMesh : public Tamso::Component
{
    TAMSO_OBJECT_CLASS(TextMesh, Tamso::Component)
    DECLARE_OBJECT_SERIALIZE()

public:
    TextMesh(MemLabelId label, ObjectCreationMode mode);
    ~TextMesh() override;

    // Class callbacks: the message that hands a renderer added later the mesh.
    static void InitializeClass();

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    // The font, else the built-in "Arial.ttf" font (null when that cannot be loaded).
    Font* GetFont() const;
    // The hidden mesh, made on first use.
    Mesh* GetMesh();
    // Gives the game object's MeshRenderer this component's mesh.
    void SetupMeshRenderer();
    // Lays the text out again into the mesh.
    void ApplyToMesh();
    // Every loaded text mesh builds its mesh again.
    static void RefreshAll();

    // Each setter rebuilds the mesh only when the value changes.
    const EngineString& GetText() const { return m_Text; }
    void SetText(const EngineString& text);
    Font* GetFontField() const;
    void SetFont(Font* font);
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    FontStyle GetFontStyle() const { return static_cast<FontStyle>(m_FontStyle); }
    void SetFontStyle(FontStyle style);
    TextAlignment GetAlignment() const { return static_cast<TextAlignment>(m_Alignment); }
    void SetAlignment(TextAlignment alignment);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset);
    TextAnchor GetAnchor() const { return static_cast<TextAnchor>(m_Anchor); }
    void SetAnchor(TextAnchor anchor);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size);
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText);
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA32& color);

private:
    static void OnDidAddComponent(Object* receiver, int messageID, MessageData& data);

    EngineString m_Text;
    float m_OffsetZ = 0.0F;
    float m_CharacterSize = 1.0F;
    float m_LineSpacing = 1.0F;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    float m_TabSize = 4.0F;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    bool m_RichText = true;
    PPtr<Font> m_Font;
    ColorRGBA32 m_Color{255, 255, 255, 255};

    Mesh* m_Mesh = nullptr;
};

void RegisterTextMeshClass();
