/*
 * Opens an SDL window and shows frames in it by one of two paths: copied on the GPU into an EGL
 * surface of the X11 window, or read back and blitted into SDL's software framebuffer. Opening
 * picks the path and m_Path records it. The copy and swap calls do their work only on the GPU
 * path, and received frames are drawn only on the read-back path. A failed GPU copy moves the
 * window to read-back until it is opened again.
 */
#include "Platform/Display/SDLWindowPresenter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <cstdio>
#include <cstring>

#include "Platform/GLContext/GLDisplay.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"

namespace
{
bool IsX11VideoDriver()
{
    const char* const driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}
}

SDLWindowPresenter::~SDLWindowPresenter()
{
    Close();
}

bool SDLWindowPresenter::Open(const WindowPresenterDef& def)
{
    // Opening again first releases the previous window. The count of presented frames is not reset
    // and runs on.
    Close();
    // Video is started here only when nobody else has done so, and m_OwnsVideo makes Close quit it
    // only in that case.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            ErrorString((EngineString("SDL video could not start: ") + SDL_GetError()).c_str());
            return false;
        }
        m_OwnsVideo = true;
    }
    GLDisplay* display = def.display;
    if (display != nullptr && !display->IsOpen() && IsX11VideoDriver())
        display->OpenX11();
    // Asked after OpenX11, so a display that could not be opened for X11 ends up on the read-back
    // path.
    const bool drawsIntoX11 = display != nullptr && display->CanDrawIntoX11Windows() && IsX11VideoDriver();
    if (drawsIntoX11)
    {
        // The window gets the visual the display's configuration draws into.
        char visual[32];
        // SDL reads the hint while it creates the window, so it must be set before that. A visual
        // ID of 33 becomes "0x21".
        std::snprintf(visual, sizeof(visual), "0x%x", static_cast<unsigned>(display->NativeVisualID()));
        SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, visual);
    }
    m_Window = SDL_CreateWindow(def.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height,
                                SDL_WINDOW_SHOWN);
    // The hint is process-wide; left set, it would force this visual on windows created later.
    if (drawsIntoX11)
        SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
    if (m_Window == nullptr)
    {
        // The error text is taken before Close, whose own SDL calls could replace it.
        ErrorString((EngineString("SDL window could not be opened: ") + SDL_GetError()).c_str());
        Close();
        return false;
    }
    // The display is dereferenced only when drawsIntoX11 holds, which implies it is not null.
    if (!drawsIntoX11 || !CreateGPUSurface(*display))
        UseReadBack();
    return true;
}

SDL_Surface* SDLWindowPresenter::GetWindowSurface() const
{
    return m_Path == kWindowPresentReadBack ? SDL_GetWindowSurface(m_Window) : nullptr;
}

bool SDLWindowPresenter::CopyToBackBuffer(const PresentedFramebuffer& frame, PresentedFramebuffer& backBuffer)
{
    if (m_Path != kWindowPresentGPU)
        return false;
    if (!m_Surface.CopyFramebuffer(frame.framebuffer, frame.width, frame.height))
    {
        // The window shows the frames through the read-back path from now on, this one too: the
        // layer hands it to its sinks next.
        ErrorString("The frames cannot be copied into the window's surface; they are read back instead");
        UseReadBack();
        return false;
    }
    // Framebuffer 0 is the default framebuffer, here that of the window. The size is the
    // surface's, which may differ from the frame's.
    backBuffer = PresentedFramebuffer{0, m_Surface.Width(), m_Surface.Height()};
    return true;
}

void SDLWindowPresenter::ShowBackBuffer()
{
    // A failed swap is not counted.
    if (m_Path == kWindowPresentGPU && m_Surface.SwapBuffers())
        ++m_Frames;
}

void SDLWindowPresenter::ReceiveFrame(const DrawableFrame& frame)
{
    SDL_Surface* const target = GetWindowSurface();
    if (target == nullptr || frame.pixels == nullptr)
        return;
    // The staging surface is kept while the frame size stays the same. When allocation fails it is
    // null, so the next frame tries again.
    if (m_Frame == nullptr || m_Frame->w != frame.width || m_Frame->h != frame.height)
    {
        SDL_FreeSurface(m_Frame);
        m_Frame = SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 32, SDL_PIXELFORMAT_ABGR8888);
        if (m_Frame == nullptr)
            return;
    }
    // GL rows start at the bottom, the window's at the top.
    const size_t rowBytes = frame.GetRowBytes();
    uint8_t* const pixels = static_cast<uint8_t*>(m_Frame->pixels);
    // In a frame of 480 rows, row 0 is taken from row 479. Rows are copied singly because the
    // surface's pitch may exceed the bytes of a row.
    for (int row = 0; row < frame.height; ++row)
        std::memcpy(pixels + static_cast<size_t>(row) * m_Frame->pitch, frame.GetRow(frame.height - 1 - row),
                    rowBytes);
    SDL_BlitScaled(m_Frame, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(m_Window);
    ++m_Frames;
}

bool SDLWindowPresenter::CreateGPUSurface(GLDisplay& display)
{
    SDL_SysWMinfo info;
    // SDL requires the caller's version in the structure before it fills in the rest.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(m_Window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    if (!m_Surface.Create(display, static_cast<unsigned long>(info.info.x11.window)))
        return false;
    m_Path = kWindowPresentGPU;
    return true;
}

void SDLWindowPresenter::UseReadBack()
{
    m_Surface.Destroy();
    // SDL's accelerated window framebuffer would make a GL context of its own current on this
    // thread, the thread of the engine's EGL context: the window's framebuffer stays in memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Set after the hint: GetWindowSurface returns null until now, so SDL cannot create the
    // framebuffer before the hint is in place.
    m_Path = kWindowPresentReadBack;
}

void SDLWindowPresenter::Close()
{
    // The EGL surface draws into the window, so it goes before the window, and the window goes
    // before the video subsystem.
    m_Surface.Destroy();
    SDL_FreeSurface(m_Frame);
    m_Frame = nullptr;
    if (m_Window != nullptr)
        SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    m_Path = kWindowPresentNone;
    if (m_OwnsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_OwnsVideo = false;
}
