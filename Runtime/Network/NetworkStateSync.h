#pragma once

#include <cstdint>
#include <optional>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Network/NetworkContext.h"
#include "Runtime/Network/NetworkPlayer.h"
#include "Runtime/Network/NetworkViewInterface.h"
#include "Runtime/Utilities/dynamic_array.h"

class NetworkServiceLink;
class NetworkSession;
class ViewIDBatchAllocator;

// What the views' state sends reuse from pass to pass: the packed stream and the two target lists,
// and during a state pass its one network time, stamped on every message of the pass.
struct NetworkStateScratch
{
    std::optional<NetKit::NetTime> passTime;
    NetKit::BitStream stream;
    // Arrays whose append is inline: each view of a pass appends to one of them.
    dynamic_array<const NetworkPlayerRecord*> updates{kMemNetwork};
    dynamic_array<const NetworkPlayerRecord*> initials{kMemNetwork};
};

// The network manager's views and their state synchronization: the lists the views link
// themselves into, the state pass of each send interval and the state messages that arrive.
class NetworkStateSync
{
public:
    NetworkStateSync(NetworkContext& context, const NetworkSession& session, NetworkServiceLink& services,
                     const ViewIDBatchAllocator& allocator);

    // The views' lists: the synchronized and unsynchronized ones of enabled views, and every view
    // from awake on.
    void AddSyncedView(NetworkViewInterface::Node& node) { m_SyncedViews.PushBack(node); }
    void AddUnsyncedView(NetworkViewInterface::Node& node) { m_UnsyncedViews.PushBack(node); }
    void AddView(NetworkViewInterface::Node& node) { m_AllViews.PushBack(node); }
    const NetworkViewInterface::ViewList& GetSyncedViews() const { return m_SyncedViews; }
    const NetworkViewInterface::ViewList& GetUnsyncedViews() const { return m_UnsyncedViews; }
    const NetworkViewInterface::ViewList& GetAllViews() const { return m_AllViews; }
    // The enabled view with the ID; logs and answers null when there is none.
    NetworkViewInterface* FindView(const NetworkViewID& id) const;
    // Every view forgets which players had its initial state.
    void ClearInitialStates();

    // State passes per second: 0 sends no state, below 0 every frame.
    float GetSendRate() const { return m_SendRate; }
    void SetSendRate(float rate) { m_SendRate = rate; }
    NetworkStateScratch& GetStateScratch() { return m_StateScratch; }
    // What the views' sends reach, as a state pass hands it to them.
    NetworkStatePass GetPass() { return {m_Context, m_Session, m_Services, m_StateScratch}; }
    // Once a send interval: each view whose group sends hands its state out, a server's to every
    // player but the owner, a client's own views to the server.
    void SendStatePass();
    // The next pass goes out whenever the rate allows.
    void ResetSendTime() { m_LastStateSendTime = -1.0; }
    // A state message from the sender, the stream at its kind byte or the time stamp before it:
    // checked against its view, its group and the sender's right to speak for the view, then
    // unpacked by the view.
    void ReceiveState(NetKit::BitStream& stream, const NetKit::PeerAddress& sender);

private:
    NetworkContext& m_Context;
    const NetworkSession& m_Session;
    NetworkServiceLink& m_Services;
    const ViewIDBatchAllocator& m_Allocator;
    float m_SendRate = 15.0F;
    double m_LastStateSendTime = -1.0;
    NetworkViewInterface::ViewList m_SyncedViews;
    NetworkViewInterface::ViewList m_UnsyncedViews;
    NetworkViewInterface::ViewList m_AllViews;
    NetworkStateScratch m_StateScratch;
};
