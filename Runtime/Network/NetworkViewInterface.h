#pragma once

#include <cstdint>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Scene/IntrusiveList.h"

class NetworkServiceLink;
class NetworkSession;
struct NetworkContext;
struct NetworkStateScratch;
namespace Tamso
{
class GameObject;
}

// State message kinds.
enum NetworkStateMessage : uint8_t
{
    kStateUpdateMessage = 127,  // changes since the last state sent to that player
    kStateInitialMessage = 128  // the whole state, for a player that has none yet
};

// What the views' sends of one state pass reach: the transport and the log, the players, the
// service links (the relay proxy) and the scratch the pass reuses.
struct NetworkStatePass
{
    NetworkContext& context;
    const NetworkSession& session;
    NetworkServiceLink& services;
    NetworkStateScratch& scratch;
};

// What the network manager needs of a network view: its identity, group and owner, its
// per-player scope and initial-state bits, and sending and receiving its state. The view links
// itself into the manager's lists with the nodes it owns.
class NetworkViewInterface
{
public:
    typedef ListNode<NetworkViewInterface> Node;
    typedef List<NetworkViewInterface> ViewList;

    virtual NetworkViewID GetViewID() const = 0;
    // Also records the owner of the new ID.
    virtual void SetViewID(const NetworkViewID& id) = 0;
    virtual uint32_t GetGroup() const = 0;
    // An address part of 0: this peer knows no owner.
    virtual NetKit::PeerAddress GetOwnerAddress() const = 0;
    virtual Tamso::GameObject* GetViewGameObject() const = 0;

    // The bits of one player's init index.
    virtual void SetInitialStateSent(int32_t initIndex, bool sent) = 0;
    virtual void SetScopeIndex(int32_t initIndex, bool relevant) = 0;
    // Drops every initial-state bit and the owner's address part.
    virtual void ClearInitialState() = 0;

    // Sends of a state pass. Server: to every player but the owner.
    virtual void SendToAllButOwner(const NetworkStatePass& pass) = 0;
    // To the address, or with broadcast to everyone else.
    virtual void SendState(const NetworkStatePass& pass, const NetKit::PeerAddress& address, bool broadcast) = 0;
    // The stream stands after the view ID of a state message of the kind.
    virtual void UnpackState(NetKit::BitStream& stream, const NetworkMessageInfo& info, NetworkStateMessage kind) = 0;

protected:
    ~NetworkViewInterface() = default;
};
