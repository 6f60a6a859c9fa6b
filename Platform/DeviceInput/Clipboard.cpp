#include "Platform/DeviceInput/Clipboard.h"

#include <SDL.h>

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
StaticString s_Held;

bool HasDesktopClipboard()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
}

namespace Clipboard
{
EngineString GetText()
{
    if (HasDesktopClipboard())
    {
        char* const text = SDL_GetClipboardText();
        s_Held = text != nullptr ? text : "";
        SDL_free(text);
    }
    return ConvertString<EngineString>(s_Held);
}

void SetText(const char* text)
{
    s_Held = text != nullptr ? text : "";
    if (HasDesktopClipboard() && SDL_SetClipboardText(s_Held.c_str()) != 0)
        ErrorString(FormatString("The desktop's clipboard refused the text: %s", SDL_GetError()).c_str());
}
}
