#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/FieldTransfer/ScriptPPtrTransfer.h"
#include "Runtime/Serialize/Transfer/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

class Font;
class GUIState;
class TextMeshGenerator;
class UTF16String;
struct GUIContent;
struct Rectf;

// The native records behind the managed GUI style classes, as script fields store them.

// Four int32 in the order left, right, top, bottom.
struct RectOffset
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;

    static const char* GetTypeString() { return "RectOffset"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(left, "m_Left");
        transfer.Transfer(right, "m_Right");
        transfer.Transfer(top, "m_Top");
        transfer.Transfer(bottom, "m_Bottom");
    }
};

template<>
struct SerializeTraits<RectOffset>
{
    static const char* GetTypeString() { return RectOffset::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSize = 16;

    template<class TransferFunction>
    static void Transfer(RectOffset& data, TransferFunction& transfer) { data.Transfer(transfer); }
};

// One visual state: the background texture's instance ID and the text colour.
struct GUIStyleState
{
    int32_t background = 0;
    ColorRGBAf textColor{0.0f, 0.0f, 0.0f, 1.0f};

    static const char* GetTypeString() { return "GUIStyleState"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferTypedPPtr(transfer, background, "m_Background", "PPtr<Texture2D>");
        transfer.Transfer(textColor, "m_TextColor");
    }
};

// A style: name, the eight states, the four offset rectangles, font, text and layout settings.
// The clip offset is set from scripts only and is no part of the record. Drawing and measuring
// belong to the immediate-mode GUI, which defines them (Runtime/IMGUI/GUIStyle.cpp).
struct GUIStyle
{
    enum { kNormal, kHover, kActive, kFocused, kOnNormal, kOnHover, kOnActive, kOnFocused, kStateCount };

    // Background and content in the rectangle, in the state the flags pick.
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    // The flags from the GUI state for the control, then Draw; sets the tooltips.
    void DrawForControl(GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on) const;
    // How a text field is drawn: the control's state flags and its selection, which runs between
    // two character indices of the content's text (equal indices draw the cursor there).
    struct TextSelectionDraw
    {
        bool isHover = false;
        bool isActive = false;
        bool on = false;
        bool hasKeyboardFocus = false;
        // The selection is text an input method is composing: underlined, with no cursor.
        bool drawAsComposition = false;
        int first = 0;
        int last = 0;
        ColorRGBAf cursorColor{0.0f, 0.0f, 0.0f, 1.0f};
        ColorRGBAf selectionColor{0.0f, 0.0f, 0.0f, 1.0f};
    };
    // A text field: background, cursor or selection (or the composition underline), then content.
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content,
                               const TextSelectionDraw& selection) const;
    void DrawTextSelection(GUIState& state, const Rectf& drawn, const GUIContent& content,
                           const GUIStyleState& styleState, const TextSelectionDraw& selection) const;
    void DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index,
                    const ColorRGBAf& cursorColor) const;
    // The state whose background and text colour are drawn: one without a background never counts.
    const GUIStyleState& GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on,
                                       bool hasKeyboardFocus) const;

    Vector2f CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const;
    int GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& point) const;
    int GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const;
    float GetLineHeight() const;
    // The style's font, else the default GUI font, else the built-in one; null when none loads.
    Font* GetCurrentFont() const;
    // The font every style without its own uses (null: the built-in "Arial.ttf").
    static void SetDefaultFont(Font* font);

    EngineString name;
    GUIStyleState states[kStateCount];
    RectOffset border;
    RectOffset margin;
    RectOffset padding;
    RectOffset overflow;
    int32_t font = 0;
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    int32_t alignment = 0;
    bool wordWrap = false;
    bool richText = true;
    int32_t textClipping = 0;
    int32_t imagePosition = 0;
    Vector2f contentOffset{0.0f, 0.0f};
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    bool stretchWidth = true;
    bool stretchHeight = false;
    Vector2f clipOffset{0.0f, 0.0f};

    static const char* GetTypeString() { return "GUIStyle"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kStateNames[kStateCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                             "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        for (int i = 0; i < kStateCount; ++i)
            transfer.Transfer(states[i], kStateNames[i]);
        transfer.Transfer(border, "m_Border");
        transfer.Transfer(margin, "m_Margin");
        transfer.Transfer(padding, "m_Padding");
        transfer.Transfer(overflow, "m_Overflow");
        TransferTypedPPtr(transfer, font, "m_Font", "PPtr<Font>");
        transfer.Transfer(fontSize, "m_FontSize");
        transfer.Transfer(fontStyle, "m_FontStyle");
        transfer.Transfer(alignment, "m_Alignment");
        transfer.Transfer(wordWrap, "m_WordWrap");
        transfer.Transfer(richText, "m_RichText");
        transfer.Align();
        transfer.Transfer(textClipping, "m_TextClipping");
        transfer.Transfer(imagePosition, "m_ImagePosition");
        transfer.Transfer(contentOffset, "m_ContentOffset", kCompactVectorFlag);
        transfer.Transfer(fixedWidth, "m_FixedWidth");
        transfer.Transfer(fixedHeight, "m_FixedHeight");
        transfer.Transfer(stretchWidth, "m_StretchWidth");
        transfer.Transfer(stretchHeight, "m_StretchHeight");
        transfer.Align();
    }

    static constexpr TransferMetaFlags kCompactVectorFlag = 0x200000;
};

// Copies the record into a style object without touching its clip offset.
void AssignGUIStyleRecord(GUIStyle& target, const GUIStyle& record);
