#include "Bindings/GUI/GUIStyleConversion.h"

#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
template<class Record>
Record& RecordOf(ScriptingObjectPtr managed)
{
    Record* const record = ScriptingObjectRecord<Record>(managed);
    if (record == nullptr)
        RaiseNullExceptionEmpty();
    return *record;
}

// A style's record covers its states and offsets: their borrowed addresses lie inside it.
template<class Record, class... Arguments>
void Attach(ScriptingObjectPtr managed, Arguments&&... arguments)
{
    LabelledScriptRecord<Record, kMemNewDelete>::Give(
        managed, TAMSO_NEW_OWNED(Record, kMemNewDelete)(std::forward<Arguments>(arguments)...), sizeof(Record));
}

template<class Record>
void Cleanup(ScriptingObjectPtr managed)
{
    LabelledScriptRecord<Record, kMemNewDelete>::Release(managed);
}
}

void* CheckedGUIRecordAddress(void* address)
{
    if (address == nullptr)
        RaiseNullExceptionEmpty();
    return CheckedRecordAddress(address);
}

GUIStyle& GUIStyleOfManaged(ScriptingObjectPtr managed)
{
    return RecordOf<GUIStyle>(managed);
}

GUIStyleState& GUIStyleStateOfManaged(ScriptingObjectPtr managed)
{
    return RecordOf<GUIStyleState>(managed);
}

RectOffset& RectOffsetOfManaged(ScriptingObjectPtr managed)
{
    return RecordOf<RectOffset>(managed);
}

void InitManagedGUIStyle(ScriptingObjectPtr managed)
{
    Attach<GUIStyle>(managed);
}

void InitManagedGUIStyleCopy(ScriptingObjectPtr managed, ScriptingObjectPtr other)
{
    const GUIStyle& source = GUIStyleOfManaged(other);
    Attach<GUIStyle>(managed, source);
}

void CleanupManagedGUIStyle(ScriptingObjectPtr managed)
{
    Cleanup<GUIStyle>(managed);
}

void InitManagedGUIStyleState(ScriptingObjectPtr managed)
{
    Attach<GUIStyleState>(managed);
}

void CleanupManagedGUIStyleState(ScriptingObjectPtr managed)
{
    Cleanup<GUIStyleState>(managed);
}

void InitManagedRectOffset(ScriptingObjectPtr managed)
{
    Attach<RectOffset>(managed);
}

void CleanupManagedRectOffset(ScriptingObjectPtr managed)
{
    Cleanup<RectOffset>(managed);
}

void* GetGUIStyleStatePtr(GUIStyle& style, int index)
{
    return &style.states[index];
}

void AssignGUIStyleState(GUIStyle& style, int index, void* source)
{
    style.states[index] = *static_cast<const GUIStyleState*>(CheckedGUIRecordAddress(source));
}

void* GetGUIStyleRectOffsetPtr(GUIStyle& style, int index)
{
    RectOffset* const offsets[] = {&style.border, &style.margin, &style.padding, &style.overflow};
    return offsets[index];
}

void AssignGUIStyleRectOffset(GUIStyle& style, int index, void* source)
{
    *static_cast<RectOffset*>(GetGUIStyleRectOffsetPtr(style, index)) =
        *static_cast<const RectOffset*>(CheckedGUIRecordAddress(source));
}

ScriptingObjectPtr GetGUIStyleStateBackground(const GUIStyleState& state)
{
    return GetOrCreateScriptingWrapper(static_cast<Texture2D*>(PPtr<Texture2D>(state.background)));
}

void SetGUIStyleStateBackground(GUIStyleState& state, Texture2D* texture)
{
    state.background = texture != nullptr ? texture->GetInstanceID() : 0;
}

ScriptingObjectPtr GetGUIStyleFont(const GUIStyle& style)
{
    return GetOrCreateScriptingWrapper(static_cast<Font*>(PPtr<Font>(style.font)));
}

void SetGUIStyleFont(GUIStyle& style, Font* font)
{
    style.font = font != nullptr ? font->GetInstanceID() : 0;
}

void SetGUIStyleName(GUIStyle& style, const char* name)
{
    style.name = name;
}

Rectf AddRectOffset(const RectOffset& offset, const Rectf& rect)
{
    return Rectf(rect.x - static_cast<float>(offset.left), rect.y - static_cast<float>(offset.top),
                 rect.width + static_cast<float>(offset.left + offset.right),
                 rect.height + static_cast<float>(offset.top + offset.bottom));
}

Rectf RemoveRectOffset(const RectOffset& offset, const Rectf& rect)
{
    return Rectf(rect.x + static_cast<float>(offset.left), rect.y + static_cast<float>(offset.top),
                 rect.width - static_cast<float>(offset.left + offset.right),
                 rect.height - static_cast<float>(offset.top + offset.bottom));
}

void DrawGUIStyle(ScriptingObjectPtr content, const GUIDrawArguments& arguments)
{
    const GUIStyle& style = GUIStyleAt(arguments.target);
    style.Draw(GetGUIState(), arguments.position, GetTempGUIContentFromScripting(content), arguments.isHover != 0,
               arguments.isActive != 0, arguments.on != 0, arguments.hasKeyboardFocus != 0);
}

void DrawGUIStyleForControl(void* style, const Rectf& position, ScriptingObjectPtr content, int controlID, bool on)
{
    GUIStyleAt(style).DrawForControl(GetGUIState(), position, GetTempGUIContentFromScripting(content), controlID, on);
}

void DrawGUIStylePrefixLabel(void* style, const Rectf& position, ScriptingObjectPtr content, int controlID, bool on)
{
    GUIStyleAt(style).DrawForControl(GetGUIState(), position, GetPrefixLabelGUIContentFromScripting(content), controlID, on);
}

void DrawGUIStyleWithTextSelection(ScriptingObjectPtr content, const GUIDrawWithTextSelectionArguments& arguments)
{
    const GUIStyle& style = GUIStyleAt(arguments.target);
    style.DrawWithTextSelection(GetGUIState(), arguments.position, GetTempGUIContentFromScripting(content),
                                {.isHover = arguments.isHover != 0,
                                 .isActive = arguments.isActive != 0,
                                 .on = arguments.on != 0,
                                 .hasKeyboardFocus = arguments.hasKeyboardFocus != 0,
                                 .drawAsComposition = arguments.drawSelectionAsComposition != 0,
                                 .first = arguments.firstPos,
                                 .last = arguments.lastPos,
                                 .cursorColor = arguments.cursorColor,
                                 .selectionColor = arguments.selectionColor});
}

void DrawGUIStyleCursor(void* style, const Rectf& position, ScriptingObjectPtr content, int index, const ColorRGBAf& color)
{
    GUIStyleAt(style).DrawCursor(GetGUIState(), position, GetTempGUIContentFromScripting(content), index, color);
}

Vector2f CalcGUIStyleSize(void* style, ScriptingObjectPtr content)
{
    return GUIStyleAt(style).CalcSize(GetTempGUIContentFromScripting(content));
}

float CalcGUIStyleHeight(void* style, ScriptingObjectPtr content, float width)
{
    return GUIStyleAt(style).CalcHeight(GetTempGUIContentFromScripting(content), width);
}

void CalcGUIStyleMinMaxWidth(void* style, ScriptingObjectPtr content, float& minWidth, float& maxWidth)
{
    GUIStyleAt(style).CalcMinMaxWidth(GetTempGUIContentFromScripting(content), minWidth, maxWidth);
}

Vector2f GetGUIStyleCursorPixelPosition(void* style, const Rectf& position, ScriptingObjectPtr content, int index)
{
    return GUIStyleAt(style).GetCursorPixelPosition(position, GetTempGUIContentFromScripting(content), index);
}

int GetGUIStyleCursorStringIndex(void* style, const Rectf& position, ScriptingObjectPtr content, const Vector2f& point)
{
    return GUIStyleAt(style).GetCursorStringIndex(position, GetTempGUIContentFromScripting(content), point);
}

int GetGUIStyleCharactersThatFit(void* style, const char* text, float width)
{
    return GUIStyleAt(style).GetNumCharactersThatFitWithinWidth(UTF16String(text), width);
}

float GetGUIStyleLineHeight(void* style)
{
    return GUIStyleAt(style).GetLineHeight();
}

void SetGUIStyleDefaultFont(Font* font)
{
    GUIStyle::SetDefaultFont(font);
}
