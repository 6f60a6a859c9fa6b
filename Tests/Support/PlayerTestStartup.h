#pragma once

#include <string_view>

namespace TestSupport
{
// Starts the player on the application folder as the player's start-up does; its scripting
// runtime shuts down after the program's last test, as the player's clean-up shuts it down.
bool StartPlayer(std::string_view applicationFolder, void (*registerInternalCalls)());
}
