#pragma once

// Hands the engine the application layer's services of the player: the script events, the
// plug-in messages, the keyboard, the touch and sensor reset and the display link's rate.
void InstallApplicationLayerServices();
// The engine's built-in services again.
void UninstallApplicationLayerServices();

// Hands the engine this platform's screen manager, unless it has one; engine shut-down
// destroys it.
void CreateScreenManagerIPhone();
