#pragma once

#include "Platform/NetKit/NetPeerInterface.h"

class NetworkManager;

// The names of the script methods that carry the RPC attribute, announced by the script caches
// as script classes load. Every name is registered with the manager's transport, then and whenever
// the manager registers its own calls, with ReceiveRPC as its handler.
void InstallRPCNameRegistration();
void RemoveRPCNameRegistration();
void RegisterRPCName(const char* name);
void RegisterScriptRPCNames(NetworkManager& manager);

// The handler of every script RPC name: reads the view's header, relays a call meant for another
// player, checks the sender's group and dispatches the call to the view's scripts.
void ReceiveRPC(const NetKit::RPCCall& call, void* userData);
