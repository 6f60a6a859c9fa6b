#pragma once

#include "Runtime/Math/Rect.h"

class GUIState;
struct GUIContent;
struct GUIStyle;

// The immediate-mode controls of native code. Each is called once per event with the same
// arguments; the button and the toggle take the mouse while pressed and answer a space key while
// they have keyboard focus.
inline constexpr int kButtonHint = 2001146706;

void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// True on the event that completes a click.
bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
// The new value: the inverse of value on a click.
bool DoToggle(GUIState& state, const Rectf& rect, int controlID, bool value, const GUIContent& content,
              const GUIStyle& style);
