#include "Classes/Input/GameControllers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "Classes/Input/iPhoneInput.h"
#include "Platform/DeviceInput/GameController.h"
#include "Runtime/Input/KeyNames.h"

namespace
{
enum { kPauseFlagCount = 4 };

bool s_LoadAttempted = false;
std::optional<GameControllerList> s_Controllers;
unsigned char s_PauseFlags[kPauseFlagCount] = {};

void OnControllerPaused(GameController& controller)
{
    if (!s_Controllers)
        return;
    const auto found = std::find(s_Controllers->begin(), s_Controllers->end(), &controller);
    const long index = found - s_Controllers->begin();
    if (found != s_Controllers->end() && index < kPauseFlagCount)
        s_PauseFlags[index] ^= 1;
}

// The key named "joystick <j> button <b>" (for joystick 0, "joystick button <b>"); 0 outside the key table.
int JoystickButtonKey(int joystick, int button)
{
    if (joystick < 0 || joystick >= kJoystickButtonJoystickCount || button < 0 || button >= kJoystickButtonKeysPerJoystick)
        return 0;
    return kFirstJoystickButtonKey + kJoystickButtonKeysPerJoystick * joystick + button;
}

void ReportButton(int joystick, int button, const ControllerButton& control)
{
    SetControllerButton(joystick, button, control.pressed);
}

void ReportGamepad(int joystick, const Gamepad& pad)
{
    ReportButton(joystick, 4, pad.dpad.up);
    ReportButton(joystick, 5, pad.dpad.right);
    ReportButton(joystick, 6, pad.dpad.down);
    ReportButton(joystick, 7, pad.dpad.left);
    ReportButton(joystick, 14, pad.buttonA);
    ReportButton(joystick, 13, pad.buttonB);
    ReportButton(joystick, 12, pad.buttonY);
    ReportButton(joystick, 15, pad.buttonX);
    ReportButton(joystick, 8, pad.leftShoulder);
    ReportButton(joystick, 9, pad.rightShoulder);
}

void PollController(int joystick, GameController& controller)
{
    if (!controller.HasPausedHandler())
        controller.SetPausedHandler(&OnControllerPaused);
    if (const ExtendedGamepad* const extended = controller.GetExtendedGamepad())
    {
        SetJoystickAxis(joystick, 0, extended->leftThumbstick.xAxis.value);
        SetJoystickAxis(joystick, 1, -extended->leftThumbstick.yAxis.value);
        SetJoystickAxis(joystick, 2, extended->rightThumbstick.xAxis.value);
        SetJoystickAxis(joystick, 3, -extended->rightThumbstick.yAxis.value);
        ReportGamepad(joystick, *extended);
        ReportButton(joystick, 10, extended->leftTrigger);
        ReportButton(joystick, 11, extended->rightTrigger);
    }
    else
    {
        const Gamepad& pad = *controller.GetGamepad();
        SetJoystickAxis(joystick, 0, pad.dpad.xAxis.value);
        SetJoystickAxis(joystick, 1, -pad.dpad.yAxis.value);
        ReportGamepad(joystick, pad);
    }
    const int index = joystick - 1;
    if (index < kPauseFlagCount)
    {
        SetControllerButton(joystick, 0, s_PauseFlags[index] != 0);
        s_PauseFlags[index] = 0;
    }
    else
        SetControllerButton(joystick, 0, false);
}
}

void LoadGameControllerFramework()
{
    if (s_LoadAttempted)
        return;
    if (GameControllerFramework::Load())
        s_Controllers = GameControllerFramework::GetControllers();
    s_LoadAttempted = true;
}

void PollGameControllers()
{
    if (!s_Controllers)
        return;
    for (size_t j = 1; j <= s_Controllers->size(); ++j)
        PollController(static_cast<int>(j), *(*s_Controllers)[j - 1]);
}

int GetControllerCount()
{
    return s_Controllers ? static_cast<int>(s_Controllers->size()) : 0;
}

void GetControllerName(int index, char* buffer, size_t size)
{
    const GameController* const controller =
        s_Controllers && index >= 0 && index < GetControllerCount() ? (*s_Controllers)[index] : nullptr;
    if (controller == nullptr)
    {
        strncpy(buffer, "unknown", size);
        return;
    }
    snprintf(buffer, size, "[%s,%s] joystick %d by %s", controller->GetExtendedGamepad() != nullptr ? "extended" : "basic",
             controller->IsAttachedToDevice() ? "wired" : "wireless", index + 1, controller->GetVendorName().c_str());
}

void SetControllerButton(int joystick, int button, bool pressed)
{
    if (joystick != 0)
        SetInputKeyState(JoystickButtonKey(joystick, button), pressed);
    SetInputKeyState(JoystickButtonKey(0, button), pressed);
}

void ResetGameControllers()
{
    s_LoadAttempted = false;
    s_Controllers.reset();
    std::fill(std::begin(s_PauseFlags), std::end(s_PauseFlags), 0);
}

void GetJoystickNames(JoystickNameList& names)
{
    names.clear();
    for (int i = 0; i < GetControllerCount(); ++i)
    {
        char name[128] = {};
        GetControllerName(i, name, sizeof(name));
        names.emplace_back(name);
    }
}
