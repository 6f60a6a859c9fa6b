/*
 * Draws labels and runs buttons and toggles from one event at a time, with the state between
 * events held in GUIState. Buttons and toggles share DoClickable, which claims the hot control on
 * mouse down and reports the click on the matching mouse up.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"

namespace
{
constexpr uint16_t kSpaceCharacter = 32;

// The press-and-release state machine of buttons and toggles: true on a completed click or a
// space key-down while focused.
bool DoClickable(GUIState& state, const Rectf& rect, int id, bool on, const GUIContent& content, const GUIStyle& style)
{
    InputEvent& event = state.GetEvent();
    switch (state.GetTypeForControl(id))
    {
    case kGUIMouseDown:
        if (GUIRectContains(rect, event.mousePosition))
        {
            // Claiming the hot control lets later drag and release events be matched to this
            // control, even with the mouse outside it.
            state.SetHotControl(id);
            event.type = kGUIUsed;
        }
        return false;
    case kGUIMouseUp:
        if (state.GetHotControl() != id)
            return false;
        // The hot control is released before the position test, so letting go outside cancels the
        // click without leaving the control pressed.
        state.SetHotControl(0);
        event.type = kGUIUsed;
        if (!GUIRectContains(rect, event.mousePosition))
            return false;
        state.changed = 1;
        return true;
    case kGUIMouseDrag:
        if (state.GetHotControl() == id)
            event.type = kGUIUsed;
        return false;
    case kGUIKeyDown:
        if (event.character != kSpaceCharacter || state.GetKeyboardControl() != id)
            return false;
        event.type = kGUIUsed;
        state.changed = 1;
        return true;
    case kGUIRepaint:
        style.DrawForControl(state, rect, content, id, on);
        return false;
    default:
        return false;
    }
}
}

void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    if (state.GetEvent().type != kGUIRepaint)
        return;
    style.Draw(state, rect, content, false, false, false, false);
    if (content.tooltip.GetLength() == 0)
        return;
    // The mouse must also be in the visible rectangle, since a label may reach beyond its clip.
    const Vector2f& mouse = state.GetEvent().mousePosition;
    if (GUIRectContains(rect, mouse) && GUIRectContains(state.GetClipState().GetVisibleRect(), mouse))
        state.SetMouseTooltip(&content.tooltip);
}

bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style)
{
    // The ID is requested on every call, whatever the event type, not just when a click is
    // possible.
    const int id = state.GetControlID(kButtonHint, kGUIFocusNative, rect);
    return DoClickable(state, rect, id, false, content, style);
}

bool DoToggle(GUIState& state, const Rectf& rect, int controlID, bool value, const GUIContent& content,
              const GUIStyle& style)
{
    return DoClickable(state, rect, controlID, value, content, style) ? !value : value;
}
