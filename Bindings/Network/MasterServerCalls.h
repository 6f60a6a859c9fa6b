#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Network/MasterServerInterface.h"

// Hand-written bodies of the internal calls of Bindings/Network/MasterServer.bindings. Main thread.

// The interface of the manager context; scripts run only where the player made it.
MasterServerInterface& GetMasterServerInterface();
// MasterServer.PollHostList: a new HostData array, one new record per host of the interface's
// list, in order.
ScriptingArrayPtr PollHostListForScripting();
