/*
 * Makes touches look like a mouse: the number of held touches drives the mouse button keys, and
 * the mean touch position drives the pointer. EmulateMouseFromTouches updates the input manager
 * first and then has QueueEmulatedMouseEvents compare that state with what was last reported,
 * queueing move, drag, down and up events for the GUI. The static variables carry the previous
 * call's state, so the result depends on regular calls.
 */
#include "Classes/Input/MouseEmulation.h"

#include <algorithm>
#include <limits>

#include "Classes/Display/ScreenManagerIPhone.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/Input/iPhoneInput.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Scene/InputEvent.h"

namespace
{
enum
{
    kMouseDown = 0,
    kMouseUp = 1,
    kMouseMove = 2,
    kMouseDrag = 3
};

int s_PreviousHeld = 0;
Vector2f s_PreviousMean(0.0f, 0.0f);
// What the GUI was last told about each button; events are sent only when this differs from the
// current state.
bool s_ButtonReported[2] = {false, false};
void QueueEvent(const InputEvent& event)
{
    if (GUIManager* const manager = GetGUIManagerPtr())
        manager->QueueEvent(event);
}

bool ButtonHeld(const InputManager& input, int button)
{
    // The second test also counts a press that is already over by the time of this call; its up
    // event follows in a later call.
    return input.GetKey(kFirstMouseButtonKey + button) || input.GetKeyDown(kFirstMouseButtonKey + button);
}
}

void EmulateMouseFromTouches()
{
    const int held = GetHeldTouchCount();
    for (int i = 0; i < 3; ++i)
    {
        // Two held touches press buttons 0 and 1. Going from three to one releases 1 and 2;
        // buttons that touches didn't press are left alone.
        if (i < held)
            SetInputKeyState(kFirstMouseButtonKey + i, true);
        else if (i < s_PreviousHeld)
            SetInputKeyState(kFirstMouseButtonKey + i, false);
    }
    s_PreviousHeld = held;

    const int count = GetActiveTouchCount();
    if (count > 0)
    {
        Vector2f sum(0.0f, 0.0f);
        TouchRecord touch;
        for (int i = 0; i < count; ++i)
        {
            if (!GetActiveTouch(i, touch))
                continue;
            sum.x += touch.position.x;
            sum.y += touch.position.y;
        }
        // Touches at (100, 200) and (300, 400) put the pointer at (200, 300); with a previous mean
        // of (190, 300) the delta is (10, 0).
        const Vector2f mean(sum.x / count, sum.y / count);
        if (InputManager* const input = GetInputManagerIfLoaded())
        {
            input->m_MousePosition = mean;
            input->m_MouseDelta = Vector3f(mean.x - s_PreviousMean.x, mean.y - s_PreviousMean.y, 0.0f);
        }
        s_PreviousMean = mean;
    }
    QueueEmulatedMouseEvents();
}

void QueueEmulatedMouseEvents()
{
    const InputManager* const manager = GetInputManagerIfLoaded();
    if (manager == nullptr)
        return;
    const InputManager& input = *manager;
    const Vector3f& delta = input.m_MouseDelta;
    // Compares the squared length, so movement up to 0.001 is ignored.
    if (delta.x * delta.x + delta.y * delta.y + delta.z * delta.z > 1e-6f)
    {
        InputEvent event;
        FillEmulatedMouseEvent(event);
        event.type = kMouseMove;
        event.button = 0;
        // A drag needs a button reported in an earlier call. In the call where a press begins, the
        // GUI gets a move first and the down event after it.
        if (ButtonHeld(input, 0) && s_ButtonReported[0])
            event.type = kMouseDrag;
        if (ButtonHeld(input, 1) && s_ButtonReported[1])
        {
            event.type = kMouseDrag;
            event.button |= 1;
        }
        QueueEvent(event);
    }
    for (int button = 0; button < 2; ++button)
    {
        const bool down = ButtonHeld(input, button);
        if (down == s_ButtonReported[button])
            continue;
        QueueEmulatedMouseButtonEvent(button, down);
        s_ButtonReported[button] = down;
    }
}

void FillEmulatedMouseEvent(InputEvent& event)
{
    event = InputEvent();
    const ScreenManagerIPhone* const screen = GetScreenManagerIPhone();
    const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
    if (const InputManager* const input = GetInputManagerIfLoaded())
    {
        // Flips y from a bottom to a top origin: at height 960, y 200 becomes 760.
        event.mousePosition = Vector2f(input->m_MousePosition.x, height - input->m_MousePosition.y);
        event.delta = Vector2f(input->m_MouseDelta.x, input->m_MouseDelta.y);
    }
    event.pressure = 1.0f;
    event.clickCount = 1;
    const int held = GetHeldTouchCount();
    TouchRecord touch;
    for (int i = 0; i < held; ++i)
        if (GetActiveTouch(i, touch))
            event.clickCount = std::max(event.clickCount, touch.tapCount);
}

void QueueEmulatedMouseButtonEvent(int button, bool down)
{
    InputEvent event;
    FillEmulatedMouseEvent(event);
    event.button = button;
    event.type = down ? kMouseDown : kMouseUp;
    QueueEvent(event);
    if (down)
        return;
    // A release is followed by a second up event far outside any screen, so the last position the
    // GUI receives is not where the touch ended.
    InputEvent away;
    away.type = kMouseUp;
    const float far = std::numeric_limits<float>::max();
    away.mousePosition = Vector2f(far, far);
    QueueEvent(away);
}

void ResetMouseEmulation()
{
    // Queues no events; a button still held at the next call is reported as a new press.
    s_PreviousHeld = 0;
    s_PreviousMean = Vector2f(0.0f, 0.0f);
    s_ButtonReported[0] = s_ButtonReported[1] = false;
}

