#pragma once

#include <functional>

union SDL_Event;
class Application;

// In a desktop window the system's events come from SDL, polled at the start of every run-loop
// turn: closing the window terminates the application, losing and regaining the focus resign
// and re-activate it, minimising and restoring send it to the background and back. Every other
// event goes to the input handler with the run-loop time. SDL's video or events subsystem must
// be running. Main thread only.
class WindowEvents
{
public:
    // True when the handler took the event.
    typedef std::function<bool(const SDL_Event& event, double time)> InputHandler;

    explicit WindowEvents(Application& application) : m_Application(application) {}

    void SetInputHandler(InputHandler handler) { m_InputHandler = std::move(handler); }
    // Handles every pending event.
    void Poll(double time);
    // One event, as Poll hands it on.
    void Handle(const SDL_Event& event, double time);

private:
    Application& m_Application;
    InputHandler m_InputHandler;
};
