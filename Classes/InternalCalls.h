#pragma once

// Every internal call of the managed API.
void RegisterInternalCalls();
// The runtime's registration step of the player: RegisterInternalCalls, then the modules'
// script bindings.
void RegisterInternalCallsAndModulesOfPlayer();
