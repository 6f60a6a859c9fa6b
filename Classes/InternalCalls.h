#pragma once

#include <span>

struct ScriptingBindingGroup;

// The groups of internal calls the player registers, in registration order.
std::span<const ScriptingBindingGroup* const> GetPlayerBindingGroups();
// The internal calls of the game assembly's advertising clients.
std::span<const ScriptingBindingGroup* const> GetGameBindingGroups();
// Every internal call of the managed API and the game's clients: the groups above, then the
// coroutine waits on operations.
void RegisterInternalCalls();
// The runtime's registration step of the player: RegisterInternalCalls, then the modules'
// script bindings.
void RegisterInternalCallsAndModulesOfPlayer();
