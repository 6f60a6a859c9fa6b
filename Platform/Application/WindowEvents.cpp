/*
 * Drains SDL's event queue and turns the quit event and four window events into application calls;
 * the rest go to the input handler, if one is set.
 */
#include "Platform/Application/WindowEvents.h"

#include <SDL.h>

#include "Platform/Application/Application.h"

void WindowEvents::Poll(double time)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        Handle(event, time);
}

void WindowEvents::Handle(const SDL_Event& event, double time)
{
    if (event.type == SDL_QUIT)
    {
        m_Application.Terminate();
        return;
    }
    if (event.type == SDL_WINDOWEVENT)
    {
        // Each case listed returns, so the input handler does not see it; other window events,
        // such as a resize, fall through to it.
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST: m_Application.ResignActive(); return;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_Application.BecomeActive(); return;
        case SDL_WINDOWEVENT_MINIMIZED: m_Application.EnterBackground(); return;
        case SDL_WINDOWEVENT_RESTORED: m_Application.EnterForeground(); return;
        default: break;
        }
    }
    if (m_InputHandler)
        m_InputHandler(event, time);
}
