/*
 * Turns each request into one message on a local stream and sends it. A writer that refuses its
 * input stops the request before SendTo, so nothing goes out.
 */
#include "Platform/NetKit/TableClient.h"

#include "Platform/NetKit/NetPeerInterface.h"

namespace NetKit
{
bool TableClient::QueryTable(const PeerAddress& server, const char* table)
{
    BitStream message;
    return WriteTableQuery(message, table) && SendTo(server, message);
}

bool TableClient::UpdateRow(const PeerAddress& server, const TableRowUpdate& update)
{
    BitStream message;
    return WriteRowUpdate(message, update) && SendTo(server, message);
}

bool TableClient::RemoveRow(const PeerAddress& server, const char* table, uint32_t rowID)
{
    BitStream message;
    return WriteRowRemoval(message, table, rowID) && SendTo(server, message);
}

bool TableClient::SendTo(const PeerAddress& server, const BitStream& message)
{
    // A detached client fails here, without a call through the null pointer.
    return m_Peer != nullptr && m_Peer->Send(message, kPriorityHigh, kReliableOrdered, 0, server);
}
}
