#pragma once

#include <functional>

#include "Platform/DeviceInput/InputRecording.h"
#include "Runtime/Allocator/OwnedVector.h"
#include "Runtime/Utilities/EngineString.h"

struct ControllerButton
{
    bool pressed = false;
    float value = 0.0f;
};

struct ControllerAxis
{
    float value = 0.0f;   // -1..1, up and right positive
};

// A d-pad or a thumbstick: two axes and the four directions as buttons.
struct DirectionPad
{
    ControllerAxis xAxis;
    ControllerAxis yAxis;
    ControllerButton up;
    ControllerButton down;
    ControllerButton left;
    ControllerButton right;
};

// The basic profile: d-pad, four face buttons and two shoulders.
struct Gamepad
{
    DirectionPad dpad;
    ControllerButton buttonA;
    ControllerButton buttonB;
    ControllerButton buttonX;
    ControllerButton buttonY;
    ControllerButton leftShoulder;
    ControllerButton rightShoulder;
};

// The extended profile adds two thumbsticks and two triggers.
struct ExtendedGamepad : Gamepad
{
    DirectionPad leftThumbstick;
    DirectionPad rightThumbstick;
    ControllerButton leftTrigger;
    ControllerButton rightTrigger;
};

class GameController;
// What a controller's pause button does, set by the application layer per controller. It stays
// out of the seam listing: it belongs to one controller object its setter holds, not to a
// process-wide slot, and an empty handler is no missing service (the button then does nothing).
typedef std::function<void(GameController& controller)> ControllerPausedHandler;

// One connected controller. Its state changes as its device reports; the pause button only
// calls the paused handler. Main thread only.
class GameController
{
public:
    GameController(int deviceID, bool extended, bool attached, const char* vendorName);

    int GetDeviceID() const { return m_DeviceID; }
    const EngineString& GetVendorName() const { return m_VendorName; }
    bool IsAttachedToDevice() const { return m_Attached; }
    // The basic profile of every controller; the extended profile only of extended controllers.
    const Gamepad* GetGamepad() const { return &m_State; }
    const ExtendedGamepad* GetExtendedGamepad() const { return m_Extended ? &m_State : nullptr; }

    bool HasPausedHandler() const { return m_PausedHandler != nullptr; }
    void SetPausedHandler(ControllerPausedHandler handler);

    // Reports from the device. Thumbstick axes and triggers of a basic controller are ignored.
    void SetControl(RecordedPadControl control, bool pressed, float value);
    void SetAxis(RecordedPadAxis axis, float value);
    void PressPause();

private:
    int m_DeviceID;
    bool m_Extended;
    bool m_Attached;
    EngineString m_VendorName;
    ExtendedGamepad m_State;
    ControllerPausedHandler m_PausedHandler;
};

// The framework owns the controllers; readers see them as plain pointers.
typedef OwnedVectorView<GameController, kMemDefault> GameControllerList;

// The controller framework: the connected controllers in connection order. Main thread only.
namespace GameControllerFramework
{
// Whether the framework can be used on this system.
bool Load();
GameControllerList GetControllers();
// The controller of that device, or null.
GameController* FindController(int deviceID);
// A device that is connected already keeps its controller.
GameController& Connect(int deviceID, bool extended, bool attached, const char* vendorName);
void Disconnect(int deviceID);
void DisconnectAll();
}
