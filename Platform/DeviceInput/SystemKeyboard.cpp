/*
 * Keeps the on-screen keyboard as shared state: one first responder, a visible flag and a list of
 * observers. Changing the first responder is what shows or hides the keyboard, and each change
 * posts the resulting frame to the observers. Typed text and Return go straight to the first
 * responder, and the calls report false when there is none.
 */
#include "Platform/DeviceInput/SystemKeyboard.h"

#include <algorithm>
#include <vector>

#include "Platform/DeviceInput/InterfaceBounds.h"
#include "Platform/DeviceInput/TextInput.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/Allocator/STLAllocator.h"

namespace
{
typedef std::vector<KeyboardObserver*, stl_allocator<KeyboardObserver*, kMemDefault>> Observers;

const float kPortraitKeyboardHeight = 216.0f;
const float kLandscapeKeyboardHeight = 162.0f;

Observers s_Observers;
TextInputView* s_FirstResponder = nullptr;
bool s_Visible = false;

Rectf ShownFrame()
{
    const Rectf content = GetInterfaceBounds();
    const int orientation = InterfaceState::GetStatusBarOrientation();
    // Orientations 3 and 4 get the lower keyboard. With bounds of 480 by 320 and orientation 3 the
    // frame is y = 320 - 162 = 158, width 480, height 162.
    const float height = orientation == 3 || orientation == 4 ? kLandscapeKeyboardHeight : kPortraitKeyboardHeight;
    return Rectf(0.0f, content.height - height, content.width, height);
}

Rectf HiddenFrame()
{
    Rectf frame = ShownFrame();
    frame.y = GetInterfaceBounds().height;
    return frame;
}

template<class Notify>
void Post(Notify notify)
{
    // Iterates over a copy, so an observer may add or remove observers from its callback without
    // invalidating the loop. One removed during the round is still called in it.
    const Observers observers = s_Observers;
    for (KeyboardObserver* observer : observers)
        notify(*observer);
}

void Show()
{
    s_Visible = true;
    const Rectf frame = ShownFrame();
    Post([&frame](KeyboardObserver& observer) { observer.KeyboardDidShow(&frame); });
    Post([&frame](KeyboardObserver& observer) { observer.KeyboardDidChangeFrame(&frame); });
}

void Hide()
{
    // Observers hear of the hiding while IsVisible and GetFrame still report the shown keyboard;
    // the flag flips before the frame change is posted.
    Post([](KeyboardObserver& observer) { observer.KeyboardWillHide(); });
    s_Visible = false;
    const Rectf frame = HiddenFrame();
    Post([&frame](KeyboardObserver& observer) { observer.KeyboardDidChangeFrame(&frame); });
}
}

namespace SystemKeyboard
{
void AddObserver(KeyboardObserver* observer)
{
    if (std::find(s_Observers.begin(), s_Observers.end(), observer) == s_Observers.end())
        s_Observers.push_back(observer);
}

void RemoveObserver(KeyboardObserver* observer)
{
    s_Observers.erase(std::remove(s_Observers.begin(), s_Observers.end(), observer), s_Observers.end());
}

bool IsVisible()
{
    return s_Visible;
}

Rectf GetFrame()
{
    return s_Visible ? ShownFrame() : HiddenFrame();
}

TextInputView* GetFirstResponder()
{
    return s_FirstResponder;
}

void SetFirstResponder(TextInputView* input)
{
    if (input == s_FirstResponder)
        return;
    // Stored before anything is posted, so observers already see the new responder. Passing from
    // one input to another while the keyboard is up posts nothing.
    s_FirstResponder = input;
    if (input == nullptr && s_Visible)
        Hide();
    else if (input != nullptr && !s_Visible)
        Show();
}

bool TypeText(const char* text)
{
    if (s_FirstResponder == nullptr)
        return false;
    s_FirstResponder->InsertText(text);
    return true;
}

bool PressReturn()
{
    if (s_FirstResponder == nullptr)
        return false;
    s_FirstResponder->PressReturn();
    return true;
}

void Dismiss()
{
    // Goes through the input, which clears itself as first responder and so hides the keyboard.
    if (s_FirstResponder != nullptr)
        s_FirstResponder->ResignFirstResponder();
}
}
