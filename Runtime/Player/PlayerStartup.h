#pragma once

#include <string_view>

// The player's life as the application layer runs it, for a process that has no application
// controller yet: start-up in stages, frames, shutdown. The data folder is "Data" inside the
// application folder.

// The internal calls of the process: the player's RegisterAllInternalCalls, or a test program's.
typedef void (*InternalCallRegistration)();

// The scripting runtime over "Data/Managed" with the internal calls registered and the player's
// scripting stage, the engine without graphics, engine graphics, the first level and one frame.
// A failing stage prints "   %s\n" with its message; false then.
bool PlayerStartup(std::string_view applicationFolder, InternalCallRegistration registerInternalCalls);
// One frame unless the player is paused; false once a quit has been requested.
bool PlayerStepFrame();
// The quit: cleans the player up and ends the runtime.
void PlayerShutdown();
