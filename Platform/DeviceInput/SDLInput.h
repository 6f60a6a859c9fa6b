#pragma once

#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

union SDL_Event;
struct _SDL_GameController;

// Input in a desktop window through SDL: keys by the input manager's key names, the arrow keys
// and a game controller's left stick as the device's tilt, the left mouse button as one finger,
// game controllers as extended controllers (Start is pause), typed text and Return for the
// on-screen keyboard. The run loop hands it the events it polls. Main thread only.
class SDLInput
{
public:
    SDLInput() = default;
    ~SDLInput();
    SDLInput(const SDLInput&) = delete;
    SDLInput& operator=(const SDLInput&) = delete;

    // Starts SDL's game controller support; logs SDL's reason and returns false when it cannot.
    bool Open();
    // Takes the event at the device time; false when it is no input event.
    bool HandleEvent(const SDL_Event& event, double time);

    // The tilt the arrow keys and the left stick give, in g along the screen's axes.
    float GetTiltX() const;
    float GetTiltY() const;

private:
    enum { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

    bool HandleKey(const SDL_Event& event);
    bool HandleMouse(const SDL_Event& event, double time);
    bool HandleController(const SDL_Event& event);
    void UpdateTilt();

    std::vector<_SDL_GameController*, stl_allocator<_SDL_GameController*, kMemDefault>> m_Controllers;
    int m_Arrows = 0;
    float m_StickX = 0.0f;
    float m_StickY = 0.0f;
    bool m_MouseDown = false;
    bool m_OwnsControllerSubsystem = false;
};
