/*
 * Keeps one pointer state between the call that sets it and the call that writes it to the input
 * manager.
 */
#include "Support/NextPointer.h"

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Math/Vector2.h"

namespace
{
struct Pointer
{
    Vector2f position{0.0f, 0.0f};
    bool held = false;
};

// Applying does not reset it, so it repeats until set again.
Pointer s_NextPointer;
}

namespace TestSupport
{
void SetNextPointer(float x, float y, bool held)
{
    s_NextPointer.position = Vector2f(x, y);
    s_NextPointer.held = held;
}

void ApplyNextPointer()
{
    InputManager& input = GetInputManager();
    input.m_MousePosition = s_NextPointer.position;
    input.SetKeyState(kFirstMouseButtonKey, s_NextPointer.held);
}
}
