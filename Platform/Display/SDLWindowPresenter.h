#pragma once

#include "Platform/Display/GLLayer.h"
#include "Platform/GLContext/GLWindowSurface.h"

struct SDL_Window;
struct SDL_Surface;
class GLDisplay;

// How a window presenter opens its window.
struct WindowPresenterDef
{
    const char* title = "";
    int width = 0;
    int height = 0;
    // The display the presenting GL contexts are made on. One not opened yet is opened on the X11
    // platform, when SDL's window is an X11 window, and frames are then copied into the window's
    // own EGL surface on the GPU. Null, an open display that cannot draw into X11 windows or a
    // window of another system: frames are read back and blitted through SDL's software
    // framebuffer.
    GLDisplay* display = nullptr;
};

enum WindowPresentPath
{
    kWindowPresentNone,
    // The layer's framebuffer is copied into the window's EGL surface, which is swapped.
    kWindowPresentGPU,
    // The frame is read back and blitted, scaled, into SDL's software framebuffer of the window.
    kWindowPresentReadBack
};

// Shows presented frames in a desktop window: on the GPU as the layer's presenter where the GL
// display can draw into the window, else as one of its frame sinks. Events are left to the run
// loop. Attach it to a layer both as presenter and as frame sink: it wants read-back frames only
// on the read-back path, to which it also falls back when the GL context cannot copy frames.
class SDLWindowPresenter : public DrawablePresenter, public FrameSink
{
public:
    SDLWindowPresenter() = default;
    ~SDLWindowPresenter() override;
    SDLWindowPresenter(const SDLWindowPresenter&) = delete;
    SDLWindowPresenter& operator=(const SDLWindowPresenter&) = delete;

    // Logs SDL's reason and returns false when no window can be opened.
    bool Open(const WindowPresenterDef& def);
    bool IsOpen() const { return m_Window != nullptr; }
    WindowPresentPath GetPresentPath() const { return m_Path; }
    int GetPresentedFrames() const { return m_Frames; }
    SDL_Window* GetSDLWindow() const { return m_Window; }
    // The window's software framebuffer on the read-back path (for checks), else null.
    SDL_Surface* GetWindowSurface() const;

    bool CopyToBackBuffer(const PresentedFramebuffer& frame, PresentedFramebuffer& backBuffer) override;
    void ShowBackBuffer() override;

    bool WantsFrame() const override { return m_Path == kWindowPresentReadBack; }
    void ReceiveFrame(const DrawableFrame& frame) override;

private:
    bool CreateGPUSurface(GLDisplay& display);
    void UseReadBack();
    void Close();

    SDL_Window* m_Window = nullptr;
    SDL_Surface* m_Frame = nullptr;
    GLWindowSurface m_Surface;
    WindowPresentPath m_Path = kWindowPresentNone;
    int m_Frames = 0;
    bool m_OwnsVideo = false;
};
