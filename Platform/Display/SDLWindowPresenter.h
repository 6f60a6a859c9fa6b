#pragma once

#include "Platform/Display/GLLayer.h"

struct SDL_Window;
struct SDL_Surface;

// Shows presented frames in a desktop window: each frame is blitted, scaled to the window, into
// the window's surface, which is then swapped onto the screen. Events are left to the run loop.
class SDLWindowPresenter : public FrameSink
{
public:
    SDLWindowPresenter() = default;
    ~SDLWindowPresenter() override;
    SDLWindowPresenter(const SDLWindowPresenter&) = delete;
    SDLWindowPresenter& operator=(const SDLWindowPresenter&) = delete;

    // Logs SDL's reason and returns false when no window can be opened.
    bool Open(const char* title, int width, int height);
    bool IsOpen() const { return m_Window != nullptr; }
    int GetPresentedFrames() const { return m_Frames; }
    // The window's pixels (for checks), or null.
    SDL_Surface* GetWindowSurface() const;

    bool WantsFrame() const override { return IsOpen(); }
    void ReceiveFrame(const DrawableFrame& frame) override;

private:
    void Close();

    SDL_Window* m_Window = nullptr;
    SDL_Surface* m_Frame = nullptr;
    int m_Frames = 0;
    bool m_OwnsVideo = false;
};
