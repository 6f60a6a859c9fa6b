#pragma once

#include <cstdint>
#include <string>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/EngineString.h"

class GUIState;

// The native halves of the managed GUI, GUIUtility, GUIClip and GUILayoutUtility calls: thin
// adapters over the GUI state of the main thread. None checks that a GUI pass runs; the managed
// callers do.

GUIState& GetScriptingGUIState();

// Tooltips as managed strings: the mouse one, else the keyboard one; null for none or empty.
ScriptingStringPtr GetGUITooltipForScripts();
ScriptingStringPtr GetGUIMouseTooltipForScripts();
void SetGUITooltipFromScripts(const char* tooltip);

// The native label, button and toggle with a managed content and a style record's address.
void DoGUILabelForScripts(const Rectf& rect, ScriptingObjectPtr content, void* style);
bool DoGUIButtonForScripts(const Rectf& rect, ScriptingObjectPtr content, void* style);
bool DoGUIToggleForScripts(const Rectf& rect, int controlID, bool value, ScriptingObjectPtr content, void* style);

std::string GetGUINameOfFocusedControl();

// Windows: declared from scripts with the managed function, title, style and skin.
void DoGUIWindowForScripts(int id, Rectf& rect, ScriptingObjectPtr function, ScriptingObjectPtr title,
                           ScriptingObjectPtr style, ScriptingObjectPtr skin, bool forceRect, bool modal, Rectf& result);
void DragGUIWindowForScripts(const Rectf& dragRect);
void BringGUIWindowToFront(int id);
void BringGUIWindowToBack(int id);
void FocusGUIWindow(int id);
void BeginGUIWindowsForScripts();
void EndGUIWindowsForScripts();
Rectf GetGUIWindowRectForScripts(int id);
void MoveGUIWindowForScripts(int id, const Rectf& rect);
Rectf GetGUIWindowsBoundsForScripts();

// The clip stack and the GUI matrix.
void PushGUIClipForScripts(const Rectf& rect, const Vector2f& scrollOffset, const Vector2f& renderOffset, bool reset);
void PopGUIClipForScripts();
void ReapplyGUIClipForScripts();
Rectf GetGUIClipTopRect();
Vector2f UnclipGUIPoint(const Vector2f& point);
Vector2f ClipGUIPoint(const Vector2f& point);
const Matrix4x4f& GetGUIMatrixForScripts();
void SetGUIMatrixForScripts(const Matrix4x4f& matrix);

// The managed object of built-in skin slot 0, whatever the mode.
ScriptingObjectPtr GetDefaultGUISkinForScripts(int skinMode);
// The built-in skin of a slot 0 to 2; null for an empty slot or another index.
ScriptingObjectPtr GetBuiltinGUISkinForScripts(int skin);

// The materials texture drawing uses.
ScriptingObjectPtr GetGUIBlendMaterialForScripts();
ScriptingObjectPtr GetGUIBlitMaterialForScripts();

// Whether each field of a managed drawing record lies at the native mirror's offset; logs the
// first that does not.
bool DrawTextureArgumentsLayoutMatches(ScriptingClassPtr klass);

// The managed texture-drawing record as native code reads it in place: references are the
// runtime's object pointers, so the layout is that of this build's pointer size.
struct ScriptingDrawTextureArguments
{
    Rectf screenRect;
    ScriptingObjectPtr texture = nullptr;
    Rectf sourceRect;
    int32_t leftBorder = 0;
    int32_t rightBorder = 0;
    int32_t topBorder = 0;
    int32_t bottomBorder = 0;
    ColorRGBA32 color;
    ScriptingObjectPtr material = nullptr;
};
// Draws the record in the current clip; nothing when the runtime lays the record out otherwise
// (an error names the field), the texture is gone or the device has no GUI material.
void DrawGUITextureForScripts(const ScriptingDrawTextureArguments& arguments);
// Whether the managed record's fields lie where the mirror has them, decided once the engine
// assembly is loaded (the player checks at start-up); logs the first field that does not.
bool CheckDrawTextureArgumentsLayout();

// The system copy buffer: the desktop's in a window, else held in the process.
EngineString GetGUISystemCopyBuffer();
void SetGUISystemCopyBuffer(const char* text);
