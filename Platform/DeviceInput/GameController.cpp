#include "Platform/DeviceInput/GameController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Allocator/OwnedPtr.h"

namespace
{
OwnedVector<GameController, kMemDefault> s_Controllers;

void SetButton(ControllerButton& button, bool pressed, float value)
{
    button.pressed = pressed;
    button.value = value;
}

// Both axes of a direction pad from its buttons.
void UpdateAxesFromButtons(DirectionPad& pad)
{
    pad.xAxis.value = (pad.right.pressed ? 1.0f : 0.0f) - (pad.left.pressed ? 1.0f : 0.0f);
    pad.yAxis.value = (pad.up.pressed ? 1.0f : 0.0f) - (pad.down.pressed ? 1.0f : 0.0f);
}

// The direction buttons of a thumbstick from its axes.
void UpdateButtonsFromAxes(DirectionPad& stick)
{
    const float x = stick.xAxis.value;
    const float y = stick.yAxis.value;
    SetButton(stick.right, x > 0.5f, std::fmax(x, 0.0f));
    SetButton(stick.left, x < -0.5f, std::fmax(-x, 0.0f));
    SetButton(stick.up, y > 0.5f, std::fmax(y, 0.0f));
    SetButton(stick.down, y < -0.5f, std::fmax(-y, 0.0f));
}
}

GameController::GameController(int deviceID, bool extended, bool attached, const char* vendorName)
    : m_DeviceID(deviceID), m_Extended(extended), m_Attached(attached), m_VendorName(vendorName)
{
}

void GameController::SetPausedHandler(ControllerPausedHandler handler)
{
    m_PausedHandler = std::move(handler);
}

void GameController::SetControl(RecordedPadControl control, bool pressed, float value)
{
    ControllerButton* const buttons[] = {&m_State.dpad.up, &m_State.dpad.down, &m_State.dpad.left, &m_State.dpad.right,
                                         &m_State.buttonA, &m_State.buttonB, &m_State.buttonX, &m_State.buttonY,
                                         &m_State.leftShoulder, &m_State.rightShoulder, &m_State.leftTrigger,
                                         &m_State.rightTrigger};
    if (control < 0 || control >= kPadControlCount || (!m_Extended && control >= kPadLeftTrigger))
        return;
    SetButton(*buttons[control], pressed, value);
    UpdateAxesFromButtons(m_State.dpad);
}

void GameController::SetAxis(RecordedPadAxis axis, float value)
{
    if (!m_Extended || axis < 0 || axis >= kPadAxisCount)
        return;
    DirectionPad& stick = axis <= kPadLeftY ? m_State.leftThumbstick : m_State.rightThumbstick;
    ControllerAxis& target = axis == kPadLeftX || axis == kPadRightX ? stick.xAxis : stick.yAxis;
    target.value = std::fmax(-1.0f, std::fmin(1.0f, value));
    UpdateButtonsFromAxes(stick);
}

void GameController::PressPause()
{
    if (m_PausedHandler != nullptr)
        m_PausedHandler(*this);
}

namespace GameControllerFramework
{
bool Load()
{
    return true;
}

GameControllerList GetControllers()
{
    return GameControllerList(s_Controllers);
}

GameController* FindController(int deviceID)
{
    for (const OwnedPtr<GameController, kMemDefault>& controller : s_Controllers)
        if (controller->GetDeviceID() == deviceID)
            return controller.get();
    return nullptr;
}

GameController& Connect(int deviceID, bool extended, bool attached, const char* vendorName)
{
    if (GameController* const existing = FindController(deviceID))
        return *existing;
    return *s_Controllers.emplace_back(TAMSO_NEW_OWNED(GameController, kMemDefault)(deviceID, extended, attached, vendorName));
}

void Disconnect(int deviceID)
{
    const auto found = std::find_if(s_Controllers.begin(), s_Controllers.end(),
                                    [deviceID](const OwnedPtr<GameController, kMemDefault>& controller) {
                                        return controller->GetDeviceID() == deviceID;
                                    });
    if (found != s_Controllers.end())
        s_Controllers.erase(found);
}

void DisconnectAll()
{
    s_Controllers.clear();
}
}
