/*
 * Gives the caller's thread its side of a peer whose network work is done by a PeerService. Calls
 * that act on links become commands queued in m_Shared under its mutex, and the service is woken
 * when the queue was empty. Packets, errors and the list of links come back through the same
 * shared block; Receive swaps out a whole batch, shows each packet to the plug-ins and then
 * handles or returns it. The received batch, pushed packets, RPC table and plug-in list are used
 * without a lock, so those calls belong on one thread.
 */
#include "Platform/NetKit/NetPeer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/NetPlugin.h"
#include "Platform/NetKit/PeerService.h"
#include "Platform/NetKit/PeerShared.h"
#include "Platform/NetKit/RPCMessage.h"
#include "Runtime/Utilities/Log.h"

namespace NetKit
{
namespace
{
constexpr uint32_t kMinTimeout = 100;
constexpr uint32_t kMaxTimeout = 600000;

bool ParseDotted(const char* dotted, uint32_t& binaryAddress)
{
    // An address that does not parse comes back unassigned; the output is then left untouched.
    const PeerAddress parsed = PeerAddress::FromDotted(dotted, 0);
    if (parsed.IsUnassigned())
        return false;
    binaryAddress = parsed.binaryAddress;
    return true;
}

// The message ID behind a timestamp.
uint8_t RealMessageID(const NetPacket& packet)
{
    // One byte of ID and eight of time put the real ID at byte 9, so at least 10 bytes are needed.
    // A shorter packet counts as a bare timestamp.
    if (packet.GetFirstByte() == kMessageTimestamp && packet.GetLength() > 9)
        return packet.GetData()[9];
    return packet.GetFirstByte();
}
}

bool PeerBounds::IsValid() const
{
    return joinTimeoutMilliseconds >= 100 && joinTimeoutMilliseconds <= 60000 &&
           receiveQueueBytes >= kMinReceiveQueueBytes && reliableQueueBytesPerLink >= kMinReceiveQueueBytes &&
           wrongPasswordAnswersPerSecond >= 1 && wrongPasswordAnswersPerSecond <= 1000;
}

bool PeerStartup::IsValid() const
{
    uint32_t ignored = 0;
    // A null or empty bind address is valid and is not parsed.
    return maxConnections >= 1 && maxConnections <= kMaxConnections && sleepMilliseconds <= 1000 && bounds.IsValid() &&
           (bindAddress == nullptr || bindAddress[0] == '\0' || ParseDotted(bindAddress, ignored));
}

bool ConnectDesc::IsValid() const
{
    // A null password is valid only with length 0, since Connect copies that many bytes from it.
    return host != nullptr && host[0] != '\0' && (password != nullptr || passwordLength == 0) && attempts >= 1 &&
           attempts <= 100 && attemptIntervalMilliseconds >= 10 && attemptIntervalMilliseconds <= 10000;
}

NetPeer::NetPeer() : m_Shared(TAMSO_NEW_OWNED(PeerShared, kMemNetwork)())
{
    // An identity of all ones is the unassigned GUID: draw again.
    do
    {
        // Without random bytes the object's address mixed with the clock serves as the identity;
        // as the clock moves on, a repeated draw can differ.
        if (!FillRandom(&m_Guid, sizeof(m_Guid)))
            m_Guid = reinterpret_cast<uintptr_t>(this) ^ GetNetTime();
    } while (m_Guid == PeerGuid::Unassigned().value);
}

NetPeer::~NetPeer()
{
    Shutdown(0);
}

bool NetPeer::Startup(const PeerStartup& startup)
{
    if (IsActive() || !startup.IsValid())
        return false;
    // The service works from this copy of the settings. That is why the security calls are refused
    // while active, and why the timeout and the filter are sent on as commands.
    PeerIdentity identity;
    identity.guid = m_Guid;
    identity.secure = m_Secure;
    identity.keys = m_Keys;
    identity.timeout = m_Timeout;
    identity.filter = m_Filter;
    OwnedPtr<PeerService, kMemNetwork> service = TAMSO_NEW_OWNED(PeerService, kMemNetwork)(*m_Shared, identity);
    PeerAddress internalAddress;
    // On failure the local service is destroyed and the peer stays inactive, so Startup can be
    // tried again.
    if (!service->Start(startup, internalAddress))
        return false;
    m_Service = std::move(service);
    m_InternalAddress = internalAddress;
    m_MaxConnections = startup.maxConnections;
    return true;
}

void NetPeer::Shutdown(uint32_t blockMilliseconds)
{
    if (!IsActive())
        return;
    // The service is stopped and destroyed before the shared queues are cleared, so that it cannot
    // fill them again. The incoming password, ban list, incoming limit and attached plug-ins are
    // kept for the next Startup; packets not yet received are dropped.
    m_Service->Stop(blockMilliseconds);
    m_Service.reset();
    m_InternalAddress = PeerAddress::Unassigned();
    m_MaxConnections = 0;
    Mutex::AutoLock lock(m_Shared->mutex);
    m_Shared->commands.clear();
    m_Shared->packets.Clear();
    m_Shared->hasOutput.store(false, std::memory_order_relaxed);
    m_Shared->errors.clear();
    m_Shared->links.clear();
    m_Shared->commandBytes.clear();
    m_Received.Clear();
    m_NextReceived = 0;
    m_Pushed.clear();
}

bool NetPeer::Connect(const ConnectDesc& connect)
{
    if (!IsActive() || !connect.IsValid())
        return false;
    PeerAddress address;
    address.port = connect.port;
    if (!address.SetFromText(connect.host))
        return false;
    PeerCommand command;
    command.kind = PeerCommand::kConnect;
    command.address = address;
    // Cut to the same limit as in SetIncomingPassword, so an overlong password, cut alike on both
    // sides, still matches.
    const size_t passwordLength = std::min(connect.passwordLength, kMaxPasswordLength);
    // The service gets the total time to try, not the two factors: 10 attempts 500 ms apart become
    // 5000. The bounds in IsValid keep the product at 1000000 or less.
    command.value = connect.attempts * connect.attemptIntervalMilliseconds;
    if (connect.serverKey != nullptr)
        command.serverKey = *connect.serverKey;
    bool wake = false;
    {
        Mutex::AutoLock lock(m_Shared->mutex);
        // Counts each listed link, whether it has joined or not.
        if (m_Shared->links.size() >= m_MaxConnections)
            return false;
        QueueLocked(command, connect.password, passwordLength, wake);
    }
    // Woken after the lock is released, so the service's thread does not run straight into a held
    // mutex.
    if (wake)
        m_Service->Wake();
    return true;
}

void NetPeer::CloseConnection(const PeerAddress& address, bool notify)
{
    if (!IsActive())
        return;
    PeerCommand command;
    command.kind = PeerCommand::kClose;
    command.address = address;
    command.notify = notify;
    Queue(command);
}

bool NetPeer::HasFreeLink() const
{
    Mutex::AutoLock lock(m_Shared->mutex);
    // While inactive the limit is 0 and so is the number of links, which makes the answer false
    // without a test of its own.
    return m_Shared->links.size() < m_MaxConnections;
}

bool NetPeer::IsConnected(const PeerAddress& address) const
{
    Mutex::AutoLock lock(m_Shared->mutex);
    for (const LinkInfo& link : m_Shared->links)
        if (link.joined && link.address == address)
            return true;
    return false;
}

uint16_t NetPeer::GetConnectionCount() const
{
    Mutex::AutoLock lock(m_Shared->mutex);
    uint16_t count = 0;
    for (const LinkInfo& link : m_Shared->links)
        if (link.joined)
            ++count;
    return count;
}

void NetPeer::SetMaximumIncomingConnections(uint16_t count)
{
    Mutex::AutoLock lock(m_Shared->mutex);
    m_Shared->maxIncoming = count;
}

uint16_t NetPeer::GetMaximumIncomingConnections() const
{
    Mutex::AutoLock lock(m_Shared->mutex);
    return m_Shared->maxIncoming;
}

void NetPeer::SetIncomingPassword(const uint8_t* password, size_t length)
{
    // A null password means none: the length is forced to 0 and the stored one is emptied.
    if (password == nullptr)
        length = 0;
    length = std::min(length, kMaxPasswordLength);
    Mutex::AutoLock lock(m_Shared->mutex);
    m_Shared->incomingPassword.assign(password, password + length);
}

NetBytes NetPeer::GetIncomingPassword() const
{
    Mutex::AutoLock lock(m_Shared->mutex);
    return m_Shared->incomingPassword;
}

void NetPeer::AddToBanList(const char* dotted)
{
    uint32_t address = 0;
    if (!ParseDotted(dotted, address))
        return;
    Mutex::AutoLock lock(m_Shared->mutex);
    NetVector<uint32_t>& banned = m_Shared->bannedAddresses;
    // Each address is kept once, however often it is banned.
    if (std::find(banned.begin(), banned.end(), address) == banned.end())
        banned.push_back(address);
}

void NetPeer::RemoveFromBanList(const char* dotted)
{
    uint32_t address = 0;
    if (!ParseDotted(dotted, address))
        return;
    Mutex::AutoLock lock(m_Shared->mutex);
    NetVector<uint32_t>& banned = m_Shared->bannedAddresses;
    banned.erase(std::remove(banned.begin(), banned.end(), address), banned.end());
}

void NetPeer::SetTimeout(uint32_t milliseconds)
{
    // Clamped rather than refused: 50 becomes 100. The value is kept while inactive and goes into
    // the identity at the next Startup.
    m_Timeout = std::clamp(milliseconds, kMinTimeout, kMaxTimeout);
    if (!IsActive())
        return;
    PeerCommand command;
    command.kind = PeerCommand::kSetTimeout;
    command.value = m_Timeout;
    Queue(command);
}

bool NetPeer::InitializeSecurity()
{
    if (IsActive())
        return false;
    // Generated into a local pair, so a failure leaves the earlier keys and the secure flag as
    // they were.
    KeyPair keys;
    if (!GenerateKeyPair(keys))
        return false;
    m_Keys = keys;
    m_Secure = true;
    return true;
}

bool NetPeer::DisableSecurity()
{
    if (IsActive())
        return false;
    m_Secure = false;
    m_Keys = KeyPair();
    return true;
}

bool NetPeer::Ping(const char* host, uint16_t port)
{
    if (!IsActive())
        return false;
    PeerAddress address;
    address.port = port;
    if (!address.SetFromText(host))
        return false;
    PeerCommand command;
    command.kind = PeerCommand::kPing;
    command.address = address;
    Queue(command);
    return true;
}

bool NetPeer::Send(const uint8_t* data, size_t length, PacketPriority, PacketReliability reliability,
                   uint8_t orderingChannel, const PeerAddress& address)
{
    // The priority has no name here because it has no effect. An empty message is refused, as the
    // first byte must be its ID.
    if (!IsActive() || data == nullptr || length == 0 || reliability > kReliableOrdered ||
        orderingChannel >= kOrderingChannelCount)
        return false;
    PeerCommand command;
    command.kind = PeerCommand::kSend;
    command.address = address;
    command.reliability = reliability;
    command.channel = orderingChannel;
    bool wake = false;
    {
        Mutex::AutoLock lock(m_Shared->mutex);
        // Checked and queued under one lock, so the link list cannot change in between. True means
        // the message was queued, not that it arrived; its bytes are copied, so the caller may
        // reuse the buffer.
        const bool joined = std::any_of(m_Shared->links.begin(), m_Shared->links.end(),
                                        [&address](const LinkInfo& link) { return link.joined && link.address == address; });
        if (!joined)
            return false;
        QueueLocked(command, data, length, wake);
    }
    if (wake)
        m_Service->Wake();
    return true;
}

void NetPeer::RegisterRPC(const char* name, RPCHandler handler, void* userData)
{
    m_RPCs.Register(name, handler, userData);
}

bool NetPeer::RPC(const char* name, const uint8_t* arguments, uint32_t bitCount, PacketPriority priority,
                  PacketReliability reliability, uint8_t orderingChannel, const PeerAddress& target,
                  std::optional<NetTime> time)
{
    BitStream message;
    if (!WriteRPCMessage(message, name, arguments, bitCount, time))
        return false;
    return Send(message, priority, reliability, orderingChannel, target);
}

bool NetPeer::HandleRPCPacket(const uint8_t* data, size_t length, const PeerAddress& sender, NetString& error)
{
    return m_RPCs.Handle(*this, data, length, sender, error);
}

OwnedPtr<NetPacket, kMemNetwork> NetPeer::Receive(ReceiveMode mode)
{
    // Plug-ins get their time only here, so their timers stand still unless the caller keeps
    // calling Receive. They must not attach or detach plug-ins from Update or OnReceive, as the
    // list is being walked.
    for (NetPlugin* plugin : m_Plugins)
        plugin->Update(*this);
    for (;;)
    {
        // Pushed packets come first, in the order pushed, and skip both the plug-ins and the RPC
        // handling. As this is tested on every turn of the loop, a result that a plug-in pushes
        // while consuming a packet is returned by the same call.
        if (!m_Pushed.empty())
        {
            PacketPtr pushed = std::move(m_Pushed.front());
            m_Pushed.erase(m_Pushed.begin());
            return pushed;
        }
        if (m_NextReceived == m_Received.GetCount())
        {
            // Emptied before the swap below, which hands this batch to the service as its next one
            // to fill.
            m_Received.Clear();
            m_NextReceived = 0;
            // Lets a poll with nothing waiting return without taking the mutex.
            if (!m_Shared->hasOutput.load(std::memory_order_acquire))
                return nullptr;
            NetVector<NetString> errors;
            {
                Mutex::AutoLock lock(m_Shared->mutex);
                // Lowered under the same lock as the swap, so output added afterwards can raise it
                // again and is not missed.
                m_Shared->hasOutput.store(false, std::memory_order_relaxed);
                errors.swap(m_Shared->errors);
                m_Received.Swap(m_Shared->packets);
            }
            // Logged outside the lock, so slow logging does not hold up the service.
            for (const NetString& error : errors)
                ErrorString(error.c_str());
            if (m_Received.IsEmpty())
                return nullptr;
        }
        const PacketBatch::Record& record = m_Received.GetRecord(m_NextReceived++);
        // Copied out of the batch, so the packet stays valid after the batch is cleared and
        // reused.
        PacketPtr packet = NetPacket::Create(m_Received.GetBytes(record), record.length);
        packet->sender = record.sender;
        packet->guid = record.guid;
        // Plug-ins are asked in the order they were attached, and the first to consume the packet
        // hides it from those after it.
        const bool consumed = std::any_of(m_Plugins.begin(), m_Plugins.end(), [this, &packet](NetPlugin* plugin) {
            return plugin->OnReceive(*this, *packet) == kPluginConsumed;
        });
        if (consumed)
            continue;
        // Also catches a call behind a timestamp. A call that fails is logged and dropped; in the
        // other modes the caller gets the packet and can pass it to HandleRPCPacket.
        if (mode == kReceiveHandlingRPC && RealMessageID(*packet) == kMessageRPC)
        {
            NetString error;
            if (!HandleRPCPacket(packet->GetData(), packet->GetLength(), packet->sender, error))
                ErrorString(error.c_str());
            continue;
        }
        return packet;
    }
}

void NetPeer::PushBackPacket(PacketPtr packet)
{
    if (packet != nullptr)
        m_Pushed.push_back(std::move(packet));
}

PeerAddress NetPeer::GetExternalAddress(const PeerAddress& target) const
{
    Mutex::AutoLock lock(m_Shared->mutex);
    // An unassigned target accepts the first joined link that knows our external address.
    for (const LinkInfo& link : m_Shared->links)
        if (link.joined && !link.externalAddress.IsUnassigned() && (target.IsUnassigned() || link.address == target))
            return link.externalAddress;
    return PeerAddress::Unassigned();
}

PeerGuid NetPeer::GetGuidFromAddress(const PeerAddress& address) const
{
    Mutex::AutoLock lock(m_Shared->mutex);
    for (const LinkInfo& link : m_Shared->links)
        if (link.joined && link.address == address)
            return link.guid;
    return PeerGuid::Unassigned();
}

int32_t NetPeer::GetLastPing(const PeerAddress& address) const
{
    Mutex::AutoLock lock(m_Shared->mutex);
    for (const LinkInfo& link : m_Shared->links)
        if (link.joined && link.address == address)
            return link.lastPing;
    // Tells an address without a joined link apart from a ping of 0.
    return -1;
}

void NetPeer::AttachPlugin(NetPlugin& plugin)
{
    if (std::find(m_Plugins.begin(), m_Plugins.end(), &plugin) != m_Plugins.end())
        return;
    // Only the address is kept, so the plug-in must be detached before it is destroyed. Attaching
    // it twice has no effect, and OnAttach is not called again.
    m_Plugins.push_back(&plugin);
    plugin.OnAttach(*this);
}

void NetPeer::DetachPlugin(NetPlugin& plugin)
{
    const auto found = std::find(m_Plugins.begin(), m_Plugins.end(), &plugin);
    if (found == m_Plugins.end())
        return;
    m_Plugins.erase(found);
    plugin.OnDetach(*this);
}

void NetPeer::Queue(PeerCommand& command, const uint8_t* bytes, size_t length)
{
    bool wake = false;
    {
        Mutex::AutoLock lock(m_Shared->mutex);
        QueueLocked(command, bytes, length, wake);
    }
    if (wake)
        m_Service->Wake();
}

void NetPeer::QueueLocked(PeerCommand& command, const uint8_t* bytes, size_t length, bool& wake)
{
    // The caller must hold the mutex, and wake the service after releasing it when this comes out
    // true. Only the first command into an empty queue needs that; later ones are picked up with
    // it.
    wake = m_Shared->commands.empty();
    NetBytes& batch = m_Shared->commandBytes;
    // Commands keep an offset, not a pointer, because the shared bytes may move as they grow.
    // After an empty batch, sends of 10 and 5 bytes get the offsets 0 and 10.
    command.dataOffset = batch.size();
    command.dataLength = length;
    if (length != 0)
        batch.insert(batch.end(), bytes, bytes + length);
    m_Shared->commands.push_back(command);
}

void NetPeer::SetDatagramFilter(DatagramFilter* filter)
{
    // Kept for the next Startup as well; a running service gets the change as a command.
    m_Filter = filter;
    if (!IsActive())
        return;
    PeerCommand command;
    command.kind = PeerCommand::kSetDatagramFilter;
    command.filter = filter;
    Queue(command);
}
}
