#include "TestTransport.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <cstring>

namespace
{
// The channel of the kit's join, whose messages the tamper leaves alone.
constexpr uint8_t kJoinChannel = 0;
// The byte of a message the tamper flips: the first behind a sealed packet's counter.
constexpr size_t kTamperedByte = 8;

uint16_t ReadBigEndian16(const uint8_t* bytes)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return ntohs(value);
}

// The data length of a command that carries a message, 0 for the others.
size_t MessageLength(const ENetProtocol& command)
{
    switch (command.header.command & ENET_PROTOCOL_COMMAND_MASK)
    {
    case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
        return ntohs(command.sendReliable.dataLength);
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
        return ntohs(command.sendUnreliable.dataLength);
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
        return ntohs(command.sendUnsequenced.dataLength);
    case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
        return ntohs(command.sendFragment.dataLength);
    default:
        return 0;
    }
}
}

// Walks the datagram's commands and flips the byte of the first reliable message on a message
// channel that the sender has not sent before, when the sender's next message is to be altered; a
// message sent again (its acknowledgement was late) is a copy the receiver drops unread, so
// altering it would alter nothing. Every reliable message carried is remembered by its channel and
// sequence number until the sender connects again.
bool TestTransport::WalkReliableMessages(SenderSequences& sender, uint8_t* datagram, size_t length, bool tamper)
{
    if (length < sizeof(uint16_t))
        return false;
    const uint16_t peerID = ReadBigEndian16(datagram);
    if ((peerID & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0)
        return false;
    bool tampered = false;
    size_t at = (peerID & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : sizeof(uint16_t);
    while (at + sizeof(ENetProtocolCommandHeader) <= length)
    {
        ENetProtocol command;
        const uint8_t kind = datagram[at] & ENET_PROTOCOL_COMMAND_MASK;
        const size_t size = enet_protocol_command_size(kind);
        if (size == 0 || at + size > length)
            break;
        std::memcpy(&command, datagram + at, size);
        const size_t messageLength = MessageLength(command);
        if (at + size + messageLength > length)
            break;
        const uint8_t channel = command.header.channelID;
        // A new connection from the sender counts its messages from the start again.
        if (kind == ENET_PROTOCOL_COMMAND_CONNECT || kind == ENET_PROTOCOL_COMMAND_VERIFY_CONNECT)
            sender.carried.clear();
        if (kind == ENET_PROTOCOL_COMMAND_SEND_RELIABLE && channel != kJoinChannel)
        {
            const uint32_t message = static_cast<uint32_t>(channel) << 16 | ntohs(command.header.reliableSequenceNumber);
            if (sender.carried.insert(message).second)
            {
                if (tamper && !tampered && messageLength > kTamperedByte)
                {
                    datagram[at + size + kTamperedByte] ^= 0x20;
                    tampered = true;
                }
            }
        }
        at += size + messageLength;
    }
    return tampered;
}

TestTransport::SenderSequences& TestTransport::SequencesOf(const NetKit::PeerAddress& address)
{
    for (SenderSequences& sender : m_Senders)
    {
        if (sender.address == address)
            return sender;
    }
    m_Senders.emplace_back();
    m_Senders.back().address = address;
    return m_Senders.back();
}

void TestTransport::DropFrom(const NetKit::PeerAddress& address)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DropFrom = address;
}

void TestTransport::LoseOneIn(const NetKit::PeerAddress& address, uint32_t n)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LossFrom = address;
    m_LossInterval = n;
    m_LossCounter = 0;
}

void TestTransport::TamperNextMessageFrom(const NetKit::PeerAddress& address)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_TamperFrom = address;
    m_TamperPending = true;
}

NetKit::DatagramFilter::Verdict TestTransport::Filter(const NetKit::PeerAddress& from, uint8_t* datagram, size_t length)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_DropFrom.IsUnassigned() && from == m_DropFrom)
    {
        ++m_Lost;
        return kDrop;
    }
    if (m_LossInterval != 0 && from == m_LossFrom && ++m_LossCounter % m_LossInterval == 0)
    {
        ++m_Lost;
        return kDrop;
    }
    const bool tamper = m_TamperPending && from == m_TamperFrom;
    if (WalkReliableMessages(SequencesOf(from), datagram, length, tamper))
    {
        m_TamperPending = false;
        m_Tampered = true;
    }
    return kPass;
}
