/*
 * Maps call names to handlers and runs a received message through the matching one. Register fills
 * the list that Handle searches by exact name; Handle decodes the header, copies the arguments and
 * calls the handler before it returns.
 */
#include "Platform/NetKit/RPCRegistry.h"

#include <algorithm>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/RPCMessage.h"

namespace NetKit
{
void RPCRegistry::Register(const char* name, RPCHandler handler, void* userData)
{
    if (name == nullptr || name[0] == '\0' || handler == nullptr)
        return;
    // Replacing in place keeps names unique, so the search in Handle has at most one match.
    for (Entry& entry : m_Entries)
        if (entry.name == name)
        {
            entry.handler = handler;
            entry.userData = userData;
            return;
        }
    m_Entries.push_back(Entry{NetString(name), handler, userData});
}

bool RPCRegistry::Handle(NetPeerInterface& peer, const uint8_t* data, size_t length, const PeerAddress& sender,
                         NetString& error) const
{
    BitStream in(data, length);
    RPCHeader header;
    if (!ReadRPCHeader(in, header))
    {
        error = "Damaged RPC message from ";
        error += sender.ToString();
        return false;
    }
    const auto entry = std::find_if(m_Entries.begin(), m_Entries.end(),
                                    [&header](const Entry& registered) { return registered.name == header.name; });
    if (entry == m_Entries.end())
    {
        error = "Unknown RPC function '";
        error += header.name;
        error += "' called by ";
        error += sender.ToString();
        return false;
    }
    // Rounded up to whole bytes: 13 bits take (13 + 7) / 8 = 2. The copy starts the arguments on a
    // byte boundary, wherever they began in the message.
    NetBytes arguments((header.bitCount + 7) / 8);
    in.ReadBits(arguments.data(), header.bitCount, false);
    RPCCall call;
    // Name and data point into locals of this method, so a handler must copy what it needs after
    // it returns.
    call.name = header.name.c_str();
    call.data = arguments.data();
    call.bitCount = header.bitCount;
    call.sender = sender;
    call.senderGuid = peer.GetGuidFromAddress(sender);
    call.time = header.time;
    call.peer = &peer;
    entry->handler(call, entry->userData);
    return true;
}
}
