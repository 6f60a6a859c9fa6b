/*
 * Translates SDL keyboard, mouse and game controller events into the device's own input: keys,
 * typed text, finger 0 on the touch screen, controllers and tilt. HandleEvent sorts events by type
 * and passes them on. The arrow keys and the left stick are kept as state, and a change to either
 * runs UpdateTilt, which recomputes the whole acceleration from both. Open must come before
 * controllers can work, unless their subsystem is already running.
 */
#include "Platform/DeviceInput/SDLInput.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "Platform/DeviceInput/DeviceInput.h"
#include "Platform/DeviceInput/GameController.h"
#include "Platform/DeviceInput/InterfaceBounds.h"
#include "Platform/DeviceInput/MotionManager.h"
#include "Platform/DeviceInput/SystemKeyboard.h"
#include "Platform/DeviceInput/TouchScreen.h"
#include "Platform/Display/InterfaceState.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const float kTiltPerDirection = 0.5f;
// The stick's lowest value, -32768, comes out just below -1 after this division, one reason the
// tilt values are clamped.
const float kStickRange = 32767.0f;

// Gives the bit an arrow key holds in m_Arrows, or 0 for other keys; the values must agree with
// kLeft, kRight, kUp and kDown, which the tilt getters test.
int ArrowBit(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_LEFT: return 1;
    case SDLK_RIGHT: return 2;
    case SDLK_UP: return 4;
    case SDLK_DOWN: return 8;
    default: return 0;
    }
}

// Gives -1 for a button with no counterpart. The triggers are missing here because SDL reports
// them as axes.
int PadControl(Uint8 button)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return kPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kPadRight;
    case SDL_CONTROLLER_BUTTON_A: return kPadA;
    case SDL_CONTROLLER_BUTTON_B: return kPadB;
    case SDL_CONTROLLER_BUTTON_X: return kPadX;
    case SDL_CONTROLLER_BUTTON_Y: return kPadY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kPadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kPadRightShoulder;
    default: return -1;
    }
}

// The mouse position in the window as a position in interface points.
Vector2f MouseLocation(Uint32 windowID, int x, int y)
{
    int width = 0;
    int height = 0;
    if (SDL_Window* const window = SDL_GetWindowFromID(windowID))
        SDL_GetWindowSize(window, &width, &height);
    const Rectf bounds = GetInterfaceBounds();
    // The size stays 0 by 0 when the window is gone, and the raw position is used rather than
    // dividing by zero.
    if (width <= 0 || height <= 0 || bounds.width <= 0.0f || bounds.height <= 0.0f)
        return Vector2f(static_cast<float>(x), static_cast<float>(y));
    // In a 960 by 640 window over a 480 by 320 interface, a click at (300, 100) lands at (150,
    // 50).
    return Vector2f(x * bounds.width / width, y * bounds.height / height);
}
}

SDLInput::~SDLInput()
{
    // Controllers are closed while the subsystem still runs, and it is quit only if Open started
    // it.
    for (SDL_GameController* controller : m_Controllers)
        SDL_GameControllerClose(controller);
    if (m_OwnsControllerSubsystem)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SDLInput::Open()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        ErrorString(("Game controllers are not available: " + TempString(SDL_GetError())).c_str());
        return false;
    }
    m_OwnsControllerSubsystem = true;
    return true;
}

// True means the event's kind belongs here, even when it changed nothing, such as a key repeat or
// a right click.
bool SDLInput::HandleEvent(const SDL_Event& event, double time)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return HandleKey(event);
    case SDL_TEXTINPUT:
        SystemKeyboard::TypeText(event.text.text);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        return HandleMouse(event, time);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return HandleController(event);
    default:
        return false;
    }
}

float SDLInput::GetTiltX() const
{
    // Opposite arrows cancel out. Right held with the stick at 0.4 sums to 1.4, is clamped to 1
    // and gives 0.5.
    const float keys = ((m_Arrows & kRight) != 0 ? 1.0f : 0.0f) - ((m_Arrows & kLeft) != 0 ? 1.0f : 0.0f);
    return std::clamp(keys + m_StickX, -1.0f, 1.0f) * kTiltPerDirection;
}

float SDLInput::GetTiltY() const
{
    const float keys = ((m_Arrows & kUp) != 0 ? 1.0f : 0.0f) - ((m_Arrows & kDown) != 0 ? 1.0f : 0.0f);
    return std::clamp(keys + m_StickY, -1.0f, 1.0f) * kTiltPerDirection;
}

bool SDLInput::HandleKey(const SDL_Event& event)
{
    // A held key thus counts as one press, and a held Return presses the keyboard's return once.
    if (event.key.repeat != 0)
        return true;
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Keycode key = event.key.keysym.sym;
    if (down && (key == SDLK_RETURN || key == SDLK_KP_ENTER) && SystemKeyboard::GetFirstResponder() != nullptr)
        SystemKeyboard::PressReturn();
    // A key SDL has no name for comes back as an empty string and is not reported.
    TempString name(SDL_GetKeyName(key));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!name.empty())
        DeviceInput::SetKey(name.c_str(), down);
    if (const int bit = ArrowBit(key))
    {
        m_Arrows = down ? (m_Arrows | bit) : (m_Arrows & ~bit);
        UpdateTilt();
    }
    return true;
}

bool SDLInput::HandleMouse(const SDL_Event& event, double time)
{
    if (event.type == SDL_MOUSEMOTION)
    {
        // Movement counts as a touch only between a left press and its release.
        if (m_MouseDown)
            TouchScreen::Move(0, MouseLocation(event.motion.windowID, event.motion.x, event.motion.y), time);
        return true;
    }
    if (event.button.button != SDL_BUTTON_LEFT)
        return true;
    const Vector2f location = MouseLocation(event.button.windowID, event.button.x, event.button.y);
    m_MouseDown = event.type == SDL_MOUSEBUTTONDOWN;
    if (m_MouseDown)
        TouchScreen::Begin(0, location, time);
    else
        TouchScreen::End(0, location, time);
    return true;
}

bool SDLInput::HandleController(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED)
    {
        // Here the event's which is a device index, good for opening; in the other controller
        // events it is the instance id, so that id is what the framework is given.
        SDL_GameController* const opened = SDL_GameControllerOpen(event.cdevice.which);
        if (opened == nullptr)
            return true;
        m_Controllers.push_back(opened);
        const char* const name = SDL_GameControllerName(opened);
        GameControllerFramework::Connect(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened)), true, true,
                                         name != nullptr ? name : "unknown");
        return true;
    }
    const int device = event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which;
    if (event.type == SDL_CONTROLLERDEVICEREMOVED)
    {
        const int removed = event.cdevice.which;
        for (auto it = m_Controllers.begin(); it != m_Controllers.end(); ++it)
        {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != removed)
                continue;
            SDL_GameControllerClose(*it);
            m_Controllers.erase(it);
            // The erase invalidates the iterator, so the loop must stop here.
            break;
        }
        GameControllerFramework::Disconnect(removed);
        return true;
    }
    GameController* const controller = GameControllerFramework::FindController(device);
    if (controller == nullptr)
        return true;
    if (event.type == SDL_CONTROLLERAXISMOTION)
    {
        const float value = event.caxis.value / kStickRange;
        switch (event.caxis.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX:
            controller->SetAxis(kPadLeftX, value);
            m_StickX = std::clamp(value, -1.0f, 1.0f);
            UpdateTilt();
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL counts stick y as positive downwards, while up is positive here.
            controller->SetAxis(kPadLeftY, -value);
            m_StickY = std::clamp(-value, -1.0f, 1.0f);
            UpdateTilt();
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX: controller->SetAxis(kPadRightX, value); break;
        case SDL_CONTROLLER_AXIS_RIGHTY: controller->SetAxis(kPadRightY, -value); break;
        // A trigger counts as pressed past the halfway point: 16384 does, 16383 does not, and the
        // value itself goes along.
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: controller->SetControl(kPadLeftTrigger, value > 0.5f, value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: controller->SetControl(kPadRightTrigger, value > 0.5f, value); break;
        default: break;
        }
        return true;
    }
    const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
    if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
    {
        if (pressed)
            controller->PressPause();
        return true;
    }
    const int control = PadControl(event.cbutton.button);
    if (control >= 0)
        controller->SetControl(static_cast<RecordedPadControl>(control), pressed, pressed ? 1.0f : 0.0f);
    return true;
}

// The screen tilt turned back into the device's axes for the current interface orientation.
void SDLInput::UpdateTilt()
{
    const float u = GetTiltX();
    const float v = GetTiltY();
    float x = u;
    float y = v;
    // With right pushed fully u is 0.5 and v is 0, so orientation 3 gives x 0 and y -0.5.
    switch (InterfaceState::GetStatusBarOrientation())
    {
    case 2: x = -u; y = -v; break;
    case 3: x = v; y = -u; break;
    case 4: x = -v; y = u; break;
    default: break;
    }
    // Keeps the vector 1 g long: x 0.5 and y 0 give z about -0.87, and no tilt gives -1, face up.
    const float z = -std::sqrt(std::fmax(0.0f, 1.0f - x * x - y * y));
    MotionHardware::SetAcceleration(Vector3f(x, y, z));
}
