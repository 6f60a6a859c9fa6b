#include "Platform/Display/SDLWindowPresenter.h"

#include <SDL2/SDL.h>
#include <cstring>

#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Log.h"

SDLWindowPresenter::~SDLWindowPresenter()
{
    Close();
}

bool SDLWindowPresenter::Open(const char* title, int width, int height)
{
    Close();
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            ErrorString((EngineString("SDL video could not start: ") + SDL_GetError()).c_str());
            return false;
        }
        m_OwnsVideo = true;
    }
    m_Window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_SHOWN);
    if (m_Window == nullptr)
    {
        ErrorString((EngineString("SDL window could not be opened: ") + SDL_GetError()).c_str());
        Close();
        return false;
    }
    return true;
}

SDL_Surface* SDLWindowPresenter::GetWindowSurface() const
{
    return m_Window != nullptr ? SDL_GetWindowSurface(m_Window) : nullptr;
}

void SDLWindowPresenter::ReceiveFrame(const DrawableFrame& frame)
{
    SDL_Surface* const target = GetWindowSurface();
    if (target == nullptr || frame.pixels == nullptr)
        return;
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
    for (int row = 0; row < frame.height; ++row)
        std::memcpy(pixels + static_cast<size_t>(row) * m_Frame->pitch, frame.GetRow(frame.height - 1 - row),
                    rowBytes);
    SDL_BlitScaled(m_Frame, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(m_Window);
    ++m_Frames;
}

void SDLWindowPresenter::Close()
{
    SDL_FreeSurface(m_Frame);
    m_Frame = nullptr;
    if (m_Window != nullptr)
        SDL_DestroyWindow(m_Window);
    m_Window = nullptr;
    if (m_OwnsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_OwnsVideo = false;
}
