#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/FieldTransfer/GUIStyleRecords.h"

class Font;
class Texture2D;

// The native halves of the managed GUIStyle, GUIStyleState and RectOffset. Each managed object
// holds the address of its record as its first field. A style owns its record; a state or offset
// owns its record when it made it, and borrows one inside a style otherwise (the managed side
// then holds the style and never frees).

// A record address a native call receives from managed code. A null address raises the empty
// null-reference exception; so does, in the checking builds
// (Runtime/Mono/Marshalling/LiveRecordRegistry.h), one that names no live record (none made for a
// managed object, or one already freed).
void* CheckedGUIRecordAddress(void* address);

// The style record a native call receives by address.
inline GUIStyle& GUIStyleAt(void* style)
{
    return *static_cast<GUIStyle*>(CheckedGUIRecordAddress(style));
}

// The record of `this`; a missing one raises the empty null-reference exception.
GUIStyle& GUIStyleOfManaged(ScriptingObjectPtr managed);
GUIStyleState& GUIStyleStateOfManaged(ScriptingObjectPtr managed);
RectOffset& RectOffsetOfManaged(ScriptingObjectPtr managed);

void InitManagedGUIStyle(ScriptingObjectPtr managed);
void InitManagedGUIStyleCopy(ScriptingObjectPtr managed, ScriptingObjectPtr other);
void CleanupManagedGUIStyle(ScriptingObjectPtr managed);
void InitManagedGUIStyleState(ScriptingObjectPtr managed);
void CleanupManagedGUIStyleState(ScriptingObjectPtr managed);
void InitManagedRectOffset(ScriptingObjectPtr managed);
void CleanupManagedRectOffset(ScriptingObjectPtr managed);

// The embedded state (0 normal .. 7 on focused) and offset (0 border, 1 margin, 2 padding,
// 3 overflow) of a style, and their assignment by copy.
void* GetGUIStyleStatePtr(GUIStyle& style, int index);
void AssignGUIStyleState(GUIStyle& style, int index, void* source);
void* GetGUIStyleRectOffsetPtr(GUIStyle& style, int index);
void AssignGUIStyleRectOffset(GUIStyle& style, int index, void* source);

ScriptingObjectPtr GetGUIStyleStateBackground(const GUIStyleState& state);
void SetGUIStyleStateBackground(GUIStyleState& state, Texture2D* texture);
ScriptingObjectPtr GetGUIStyleFont(const GUIStyle& style);
void SetGUIStyleFont(GUIStyle& style, Font* font);
void SetGUIStyleName(GUIStyle& style, const char* name);

Rectf AddRectOffset(const RectOffset& offset, const Rectf& rect);
Rectf RemoveRectOffset(const RectOffset& offset, const Rectf& rect);

// The argument records the managed drawing members pass by reference.
struct GUIDrawArguments
{
    GUIStyle* target = nullptr;
    Rectf position;
    int32_t isHover = 0;
    int32_t isActive = 0;
    int32_t on = 0;
    int32_t hasKeyboardFocus = 0;
};

struct GUIDrawWithTextSelectionArguments
{
    GUIStyle* target = nullptr;
    Rectf position;
    int32_t firstPos = 0;
    int32_t lastPos = 0;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int32_t isHover = 0;
    int32_t isActive = 0;
    int32_t on = 0;
    int32_t hasKeyboardFocus = 0;
    int32_t drawSelectionAsComposition = 0;
};

// Drawing and measuring over a style's record address and a managed content.
void DrawGUIStyle(ScriptingObjectPtr content, const GUIDrawArguments& arguments);
void DrawGUIStyleForControl(void* style, const Rectf& position, ScriptingObjectPtr content, int controlID, bool on);
void DrawGUIStylePrefixLabel(void* style, const Rectf& position, ScriptingObjectPtr content, int controlID, bool on);
void DrawGUIStyleWithTextSelection(ScriptingObjectPtr content, const GUIDrawWithTextSelectionArguments& arguments);
void DrawGUIStyleCursor(void* style, const Rectf& position, ScriptingObjectPtr content, int index, const ColorRGBAf& color);
Vector2f CalcGUIStyleSize(void* style, ScriptingObjectPtr content);
float CalcGUIStyleHeight(void* style, ScriptingObjectPtr content, float width);
void CalcGUIStyleMinMaxWidth(void* style, ScriptingObjectPtr content, float& minWidth, float& maxWidth);
Vector2f GetGUIStyleCursorPixelPosition(void* style, const Rectf& position, ScriptingObjectPtr content, int index);
int GetGUIStyleCursorStringIndex(void* style, const Rectf& position, ScriptingObjectPtr content, const Vector2f& point);
int GetGUIStyleCharactersThatFit(void* style, const char* text, float width);
float GetGUIStyleLineHeight(void* style);
void SetGUIStyleDefaultFont(Font* font);
