#pragma once

// Gives the player's subsystem table what the application layer provides: the graphics device
// and the iOS screen manager, the script events, the plug-in messages, the touch and sensor
// reset and the display link's rate.
void InstallApplicationSubsystems();
