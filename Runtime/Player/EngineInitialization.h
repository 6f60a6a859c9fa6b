#pragma once

// The engine's class and manager set-up, and its teardown. Main thread only.

// Registers every class (and those of the registered modules), builds the class-derivation and
// message tables' first stage and the manager context, creates the render-texture pool, the
// screen and GUI managers and runs every class's initialize callback. Always true.
bool InitializeEngine();
// The last use of the engine in the process: unloads every object and tears the subsystems down.
void CleanupEngine();
// Destroys the game objects through the guarded destruction first (their components get their
// destruction callbacks), then deletes assets and managers directly.
void UnloadAllObjects();
