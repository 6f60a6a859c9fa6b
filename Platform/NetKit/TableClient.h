#pragma once

#include <cstdint>

#include "Platform/NetKit/NetPlugin.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Platform/NetKit/TableMessages.h"

// The client of the table service: sends queries, row updates and row removals (TableMessages.h)
// to a server the attached peer is joined to, high priority, reliable ordered on channel 0. The
// answers (78, 79, 80 and the server's own) come out of Receive like any packet.
namespace NetKit
{
class TableClient : public NetPlugin
{
public:
    // False when detached, the message cannot be written or not sent.
    bool QueryTable(const PeerAddress& server, const char* table);
    bool UpdateRow(const PeerAddress& server, const TableRowUpdate& update);
    bool RemoveRow(const PeerAddress& server, const char* table, uint32_t rowID);

    bool IsAttached() const { return m_Peer != nullptr; }
    // The peer attached to; null while detached.
    const NetPeerInterface* GetPeer() const { return m_Peer; }
    // Detached without its peer, for a peer that is gone.
    void Forget() { m_Peer = nullptr; }
    void OnAttach(NetPeerInterface& peer) override { m_Peer = &peer; }
    void OnDetach(NetPeerInterface&) override { m_Peer = nullptr; }

private:
    bool SendTo(const PeerAddress& server, const BitStream& message);

    NetPeerInterface* m_Peer = nullptr;
};
}
