#pragma once

#include <cstdint>

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkStateSerializer.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewID.h"

// The connect forms scripts call beside the single address.
NetworkConnectionError ConnectToGuidText(const ScriptingStringArg& guid, const ScriptingStringArg& password);
NetworkConnectionError ConnectToAddressList(const ScriptingStringArrayArg& hosts, int remotePort, int localPort,
                                            const ScriptingStringArg& password);
// A copy of the tester's address with the new host (port kept) or the new port, installed.
void SetConnectionTesterHost(const ScriptingStringArg& host);
void SetConnectionTesterPort(int port);

// The view with the ID, or null with the manager's error.
NetworkView* FindNetworkView(const NetworkViewID& id);

// Ping: the managed object holds one reference to its record.
void ConstructPing(ScriptingObjectPtr self, const ScriptingStringArg& address);
void DestroyManagedPing(ScriptingObjectPtr self);
bool ManagedPingIsDone(ScriptingObjectPtr self);
int ManagedPingTime(ScriptingObjectPtr self);
EngineString ManagedPingAddress(ScriptingObjectPtr self);

// BitStream: the serializer its handle names, valid only during OnSerializeNetworkView; raises
// the empty null-reference exception without one.
NetworkStateSerializer& SerializerOfStream(ScriptingObjectPtr stream);
// Any non-zero value serializes as true; the value is 0 or 1 afterwards.
void SerializeStreamBool(ScriptingObjectPtr stream, int& value);
// The character's low byte only; reading keeps its high byte.
void SerializeStreamChar(ScriptingObjectPtr stream, uint16_t& value);
ScriptingStringPtr SerializeStreamString(ScriptingObjectPtr stream, const ScriptingStringArg& value);
