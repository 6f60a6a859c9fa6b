/*
 * Checks that clipboard text is held in the process while SDL's video is off, is exchanged with
 * SDL's clipboard while it runs, and survives its shutdown.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>

#include "Platform/DeviceInput/Clipboard.h"

namespace
{
// SDL hands over a copy that the caller must release with SDL_free, which also accepts null.
std::string DesktopText()
{
    char* const text = SDL_GetClipboardText();
    const std::string result = text != nullptr ? text : "";
    SDL_free(text);
    return result;
}

TEST(Clipboard, WithoutAWindowTheTextStaysInTheProcess)
{
    // The premise of the test: with video running, SetText would reach SDL too.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Clipboard::SetText("held here");
    EXPECT_EQ(Clipboard::GetText(), "held here");
    Clipboard::SetText(nullptr);
    EXPECT_EQ(Clipboard::GetText(), "");
}

// SDL's dummy video driver keeps a clipboard of its own, which stands for the desktop's.
TEST(Clipboard, WhileSDLsVideoRunsTheDesktopsClipboardIsShared)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Clipboard::SetText("to the desktop");
    EXPECT_EQ(DesktopText(), "to the desktop");
    SDL_SetClipboardText("from the desktop");
    EXPECT_EQ(Clipboard::GetText(), "from the desktop");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(Clipboard::GetText(), "from the desktop") << "the text last seen stays once the window is gone";
}
}
