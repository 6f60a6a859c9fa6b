// The views' lists, the state pass of each send interval and the state messages that arrive.
#include "Runtime/Network/NetworkStateSync.h"

#include "Platform/NetKit/NetClock.h"
#include "Runtime/Network/NetworkServiceLink.h"
#include "Runtime/Network/NetworkSession.h"
#include "Runtime/Network/ViewIDBatchAllocator.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

NetworkStateSync::NetworkStateSync(NetworkContext& context, const NetworkSession& session,
                                   NetworkServiceLink& services, const ViewIDBatchAllocator& allocator)
    : m_Context(context), m_Session(session), m_Services(services), m_Allocator(allocator)
{
}

// Walks both lists node by node, so the cost grows with the number of views. A miss is logged here
// already, and the caller still has to handle null.
NetworkViewInterface* NetworkStateSync::FindView(const NetworkViewID& id) const
{
    for (const NetworkViewInterface::ViewList* list : {&m_SyncedViews, &m_UnsyncedViews})
    {
        for (NetworkViewInterface::Node* node = list->Begin(); node != list->End(); node = node->GetNext())
        {
            if (node->GetOwner()->GetViewID() == id)
                return node->GetOwner();
        }
    }
    m_Context.log.ErrorAtAnyLevel("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str());
    return nullptr;
}

void NetworkStateSync::ClearInitialStates()
{
    for (NetworkViewInterface::Node* node = m_AllViews.Begin(); node != m_AllViews.End(); node = node->GetNext())
        node->GetOwner()->ClearInitialState();
}

// Sends the state of the synced views at most once per send interval. A server covers all views in
// enabled groups, those owned by clients too, which is how one client's state reaches the others;
// a client sends just the views it owns, and to the server alone.
void NetworkStateSync::SendStatePass()
{
    NetKit::NetPeerInterface& peer = m_Context.Peer();
    if (!peer.IsActive())
        return;
    const double now = m_Context.Now();
    // With a rate of 20 and the last pass at 10.0, the next one needs a time above 10.05. A rate
    // of 0 makes the interval infinite, so no pass runs.
    if (!(now > m_LastStateSendTime + 1.0 / m_SendRate) || m_Session.GetPlayers().empty())
        return;
    const NetKit::PeerAddress own = peer.GetInternalAddress();
    const bool server = m_Session.IsServer();
    // Set only for the length of the pass: the early returns lie above it and the reset after the
    // loop clears it. A return added in between would leave an old time behind.
    m_StateScratch.passTime = NetKit::GetNetTime();
    const NetworkStatePass pass = GetPass();
    // OnSerializeNetworkView of a view's script may destroy or deactivate views, its own too, while
    // the view packs its state: what it destroys goes when the pass ends, and the pass walks the
    // views listed when it began that are listed still.
    const DestructionDeferral deferral;
    dynamic_array<NetworkViewInterface::Node*> nodes(kMemTempAlloc);
    for (NetworkViewInterface::Node* node = m_SyncedViews.Begin(); node != m_SyncedViews.End(); node = node->GetNext())
        nodes.push_back(node);
    for (NetworkViewInterface::Node* const node : nodes)
    {
        // Checked at each turn, not when the nodes are gathered, because the script of a view
        // handled earlier in this loop may have taken this one off its list.
        if (!node->IsInList())
            continue;
        NetworkViewInterface& view = *node->GetOwner();
        if (!m_Session.IsSendingGroupEnabled(static_cast<int>(view.GetGroup())))
            continue;
        if (server)
            view.SendToAllButOwner(pass);
        else if (view.GetOwnerAddress() == own)
            view.SendState(pass, m_Session.GetServerAddress(), false);
    }
    m_StateScratch.passTime.reset();
    // Counts from this pass, not from when it was due, so a late pass is not followed by extra
    // ones to catch up.
    m_LastStateSendTime = now;
}

// The message is an optional timestamp, the kind, the view ID and then the state. The checks on
// view, group and sender all come before UnpackState, so a refused message changes no view.
void NetworkStateSync::ReceiveState(NetKit::BitStream& stream, const NetKit::PeerAddress& sender)
{
    const NetworkLog& log = m_Context.log;
    uint8_t kind = 0;
    double time = -1.0;
    if (!stream.ReadUInt8(kind))
        return;
    // The first byte is either this marker or the kind itself. After the marker come 64 bits of
    // milliseconds and then the real kind: 12500 becomes 12.5 seconds. Without a marker the time
    // stays -1.
    if (kind == NetKit::kMessageTimestamp)
    {
        uint64_t milliseconds = 0;
        if (!stream.ReadUInt64(milliseconds) || !stream.ReadUInt8(kind))
            return;
        time = static_cast<double>(milliseconds) / 1000.0;
    }
    NetworkViewID viewID;
    viewID.Read(stream);
    NetworkViewInterface* const view = FindView(viewID);
    if (view == nullptr)
    {
        log.Error("Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    const int group = static_cast<int>(view->GetGroup());
    const NetworkPlayerRecord* const record = m_Session.FindPlayerByAddress(sender);
    // A sender without a record leaves here together with one whose group is off, so record is not
    // null further down. Group 3 is tested with the mask 8.
    if (record == nullptr || (record->receiveGroups & GroupBit(group)) == 0)
    {
        log.Info("Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                 viewID.ToString().c_str(), group);
        return;
    }
    // Clients judge by where the message came from, since state reaches them through the server or
    // its proxy. Any other peer type judges by who owns the view ID.
    if (m_Session.IsClient())
    {
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            log.Error("State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        if (sender != (m_Services.GetUseProxy() ? m_Services.GetKnownProxyAddress() : m_Session.GetServerAddress()))
        {
            log.Error("State update was received from someone else than the server. Packet was ignored. Sender was %s",
                      sender.ToString().c_str());
            return;
        }
    }
    else if (m_Allocator.GetOwner(viewID) != record->playerID)
    {
        // A client speaks only for the views it owns.
        log.Error("State update for view '%s' from player %d, who does not own it. Packet was ignored.",
                  viewID.ToString().c_str(), record->playerID);
        return;
    }
    // The sender is the player ID from this peer's own table, found by address, and not something
    // read from the message.
    NetworkMessageInfo info;
    info.timeStamp = time;
    info.sender = record->playerID;
    info.viewID = viewID;
    // The view reads on after its script's OnSerializeNetworkView, which may destroy it.
    const DestructionDeferral deferral;
    view->UnpackState(stream, info, static_cast<NetworkStateMessage>(kind));
}
