#pragma once

// The one scripting runtime of the player-loop tests, started before the first test with the
// object model, the scene, settings and script classes, the recording behaviours and a script
// manager that loaded PlayerLoopTests.dll.

// Points the scripts' mouse-event entry of the common-class table at the test scripts' own,
// whose calls join the player's record; uninstalling puts the engine's entry back.
void InstallScriptMouseEvents();
void UninstallScriptMouseEvents();
