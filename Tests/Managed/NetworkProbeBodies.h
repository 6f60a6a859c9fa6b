#pragma once

#include <string>

#include "LogCapture.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Network/NetworkView.h"

class MemoryTransport;

// The native halves of the probe of NetworkProbe.bindings, over the interface and manager of the
// context slots.

// What the running table's probe keeps; reset between tables.
struct NetworkProbeState
{
    LogCapture* log = nullptr;
    MemoryTransport* transport = nullptr;
};
NetworkProbeState& RunningNetworkProbe();

void ReceiveProbeHosts(const ScriptingStringArrayArg& names, const ScriptingStringArrayArg& addresses);
void StartProbeServer();
const char* ProbeSentComment();
std::string ProbeLoggedText();
void JoinProbeClient();
int DeliverProbeCallsBack();
int TakeProbeSentStates();
void ReceiveProbeState(NetworkView& view, const ScriptingArrayArg<uint8_t>& bytes);
