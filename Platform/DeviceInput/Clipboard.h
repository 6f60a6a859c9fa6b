#pragma once

#include "Runtime/Utilities/EngineString.h"

// The system copy buffer: the desktop's clipboard while SDL's video runs (a player in a window),
// else the text the process last set or read, held in the process. Main thread only.
namespace Clipboard
{
EngineString GetText();
void SetText(const char* text);
}
