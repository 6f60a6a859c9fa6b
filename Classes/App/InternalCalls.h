#pragma once

#include <span>

struct ScriptingBindingGroup;

// The groups of the managed API's internal calls, those TamsoEngine.dll declares: the engine's,
// the player's and the application layer's sets, in registration order. The player registers
// them, and the game's own, with RegisterAllInternalCalls ("Bindings/AllInternalCalls.h").
std::span<const ScriptingBindingGroup* const> GetEngineAssemblyBindingGroups();
