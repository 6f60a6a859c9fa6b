#pragma once

#include "Runtime/Math/Rect.h"

class TextInputView;

// Told on the main thread when the system keyboard appears, goes or moves. Frames are the
// keyboard's end frame in screen points; null when the notification carries none.
class KeyboardObserver
{
public:
    virtual ~KeyboardObserver() = default;
    virtual void KeyboardDidShow(const Rectf* endFrame) = 0;
    virtual void KeyboardWillHide() = 0;
    virtual void KeyboardDidChangeFrame(const Rectf* endFrame) = 0;
};

// The system keyboard: up while a text input is the first responder, along the bottom edge of
// the main screen. Main thread only.
namespace SystemKeyboard
{
void AddObserver(KeyboardObserver* observer);
void RemoveObserver(KeyboardObserver* observer);

bool IsVisible();
// The frame on screen, or the frame just below the screen while hidden.
Rectf GetFrame();
TextInputView* GetFirstResponder();
void SetFirstResponder(TextInputView* input);

// The player types into the first responder; false when there is none.
bool TypeText(const char* text);
bool PressReturn();
// The system takes the keyboard away: the first responder resigns.
void Dismiss();
}
