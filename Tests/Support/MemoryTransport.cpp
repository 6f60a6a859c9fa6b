/*
 * Plays a network peer in memory. Packets the test hands in wait in a queue until Receive offers
 * them to the plug-ins and returns the first that none consumes; packets pushed back wait in a
 * second queue that goes first. Outgoing sends, connects and pings are only recorded. The list of
 * links decides whom a send can reach, and most operations are refused until Startup has
 * succeeded.
 */
#include "Tests/Support/MemoryTransport.h"

#include <algorithm>

#include "Platform/NetKit/RPCMessage.h"

MemoryTransport::MemoryTransport()
{
    internalAddress = NetKit::PeerAddress::FromDotted("10.0.0.1", 25000);
    guid.value = 424242;
}

// Neither an active transport nor a link to the sender is needed, so a test can queue packets from
// strangers.
void MemoryTransport::Arrive(const uint8_t* data, size_t length, const NetKit::PeerAddress& sender,
                             const NetKit::PeerGuid& senderGuid)
{
    NetKit::PacketPtr packet = NetKit::NetPacket::Create(data, length);
    packet->sender = sender;
    packet->guid = senderGuid;
    m_Arrived.push_back(std::move(packet));
}

void MemoryTransport::AddLink(const NetKit::PeerAddress& address, const NetKit::PeerGuid& linkGuid)
{
    m_Links.push_back({address, linkGuid});
}

bool MemoryTransport::Startup(const NetKit::PeerStartup& startup)
{
    // A second Startup without a Shutdown between them fails too.
    if (m_Active || !startupSucceeds || !startup.IsValid())
        return false;
    m_Active = true;
    return true;
}

// Drops the links and both queues. The records of sends, connects and pings stay for the test to
// inspect, as do the registered calls, the plug-ins and the password.
void MemoryTransport::Shutdown(uint32_t)
{
    m_Active = false;
    m_Links.clear();
    m_Arrived.clear();
    m_Pushed.clear();
}

bool MemoryTransport::Connect(const NetKit::ConnectDesc& connect)
{
    if (!m_Active || !connectSucceeds || !connect.IsValid())
        return false;
    NetKit::PeerAddress address;
    address.port = connect.port;
    if (!address.SetFromText(connect.host))
        return false;
    // Recording the address makes no link: IsConnected stays false until the test calls AddLink.
    connects.push_back(address);
    return true;
}

// Removes every link with this address and queues no packet about it; an unknown address changes
// nothing.
void MemoryTransport::CloseConnection(const NetKit::PeerAddress& address, bool)
{
    m_Links.erase(std::remove_if(m_Links.begin(), m_Links.end(), [&address](const Link& link) { return link.address == address; }),
                  m_Links.end());
}

bool MemoryTransport::IsConnected(const NetKit::PeerAddress& address) const
{
    return std::any_of(m_Links.begin(), m_Links.end(), [&address](const Link& link) { return link.address == address; });
}

void MemoryTransport::SetIncomingPassword(const uint8_t* password, size_t length)
{
    // Anything beyond kMaxPasswordLength is cut off without an error.
    m_Password.assign(password, password + std::min(length, NetKit::kMaxPasswordLength));
}

bool MemoryTransport::Ping(const char* host, uint16_t port)
{
    NetKit::PeerAddress address;
    address.port = port;
    // Needs an active transport but no link. No reply arrives unless the test supplies one.
    if (!m_Active || host == nullptr || !address.SetFromText(host))
        return false;
    pings.push_back(address);
    return true;
}

bool MemoryTransport::Send(const uint8_t* data, size_t length, NetKit::PacketPriority, NetKit::PacketReliability,
                           uint8_t, const NetKit::PeerAddress& address)
{
    // An empty packet or an address without a link is refused and leaves no record. Priority,
    // reliability and channel are ignored.
    if (!m_Active || length == 0 || !IsConnected(address))
        return false;
    sent.push_back({address, NetKit::NetBytes(data, data + length)});
    return true;
}

void MemoryTransport::RegisterRPC(const char* name, NetKit::RPCHandler handler, void* userData)
{
    m_RPCs.Register(name, handler, userData);
}

bool MemoryTransport::RPC(const char* name, const uint8_t* arguments, uint32_t bitCount, NetKit::PacketPriority priority,
                          NetKit::PacketReliability reliability, uint8_t orderingChannel,
                          const NetKit::PeerAddress& target, std::optional<NetKit::NetTime> time)
{
    // The call is first written as a message and then sent like other data, so a test finds it
    // among the sent packets. If it cannot be written, nothing is sent.
    NetKit::BitStream message;
    if (!NetKit::WriteRPCMessage(message, name, arguments, bitCount, time))
        return false;
    return Send(message, priority, reliability, orderingChannel, target);
}

// Receive does not run calls by itself; the owner passes a call's packet here to reach the handler
// registered under its name.
bool MemoryTransport::HandleRPCPacket(const uint8_t* data, size_t length, const NetKit::PeerAddress& sender,
                                      NetKit::NetString& error)
{
    return m_RPCs.Handle(*this, data, length, sender, error);
}

OwnedPtr<NetKit::NetPacket, kMemNetwork> MemoryTransport::Receive(NetKit::ReceiveMode)
{
    ++receiveCalls;
    // Plug-ins are updated on each call, even with nothing queued. They must not attach or detach
    // plug-ins from their callbacks, as that would change the list being walked.
    for (NetKit::NetPlugin* plugin : m_Plugins)
        plugin->Update(*this);
    for (;;)
    {
        // Pushed packets skip the plug-ins. The queue is checked again on every round, so a packet
        // that a plug-in pushes from a callback is returned by this same call.
        if (!m_Pushed.empty())
        {
            NetKit::PacketPtr pushed = std::move(m_Pushed.front());
            m_Pushed.erase(m_Pushed.begin());
            return pushed;
        }
        if (m_Arrived.empty())
            return nullptr;
        NetKit::PacketPtr packet = std::move(m_Arrived.front());
        m_Arrived.erase(m_Arrived.begin());
        // The first plug-in to consume a packet hides it from the later ones, and the packet is
        // dropped. With A pushed and B and C arrived, where B is consumed, the first call returns
        // A and the second C.
        const bool consumed = std::any_of(m_Plugins.begin(), m_Plugins.end(), [this, &packet](NetKit::NetPlugin* plugin) {
            return plugin->OnReceive(*this, *packet) == NetKit::kPluginConsumed;
        });
        if (!consumed)
            return packet;
    }
}

void MemoryTransport::PushBackPacket(OwnedPtr<NetKit::NetPacket, kMemNetwork> packet)
{
    if (packet != nullptr)
        m_Pushed.push_back(std::move(packet));
}

NetKit::PeerAddress MemoryTransport::GetInternalAddress() const
{
    return m_Active ? internalAddress : NetKit::PeerAddress::Unassigned();
}

NetKit::PeerAddress MemoryTransport::GetExternalAddress(const NetKit::PeerAddress&) const
{
    return m_Active ? internalAddress : NetKit::PeerAddress::Unassigned();
}

NetKit::PeerGuid MemoryTransport::GetGuidFromAddress(const NetKit::PeerAddress& address) const
{
    const auto found =
        std::find_if(m_Links.begin(), m_Links.end(), [&address](const Link& link) { return link.address == address; });
    return found != m_Links.end() ? found->guid : NetKit::PeerGuid::Unassigned();
}

int32_t MemoryTransport::GetLastPing(const NetKit::PeerAddress& address) const
{
    // A fixed 1 for a linked address and -1 for any other; nothing is measured.
    return IsConnected(address) ? 1 : -1;
}

void MemoryTransport::AttachPlugin(NetKit::NetPlugin& plugin)
{
    // Attaching twice keeps one entry and calls OnAttach once.
    if (std::find(m_Plugins.begin(), m_Plugins.end(), &plugin) != m_Plugins.end())
        return;
    m_Plugins.push_back(&plugin);
    plugin.OnAttach(*this);
}

void MemoryTransport::DetachPlugin(NetKit::NetPlugin& plugin)
{
    const auto found = std::find(m_Plugins.begin(), m_Plugins.end(), &plugin);
    if (found == m_Plugins.end())
        return;
    // The plug-in is off the list before OnDetach runs; one that was not attached gets no
    // callback.
    m_Plugins.erase(found);
    plugin.OnDetach(*this);
}
