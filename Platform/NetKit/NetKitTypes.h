#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

// The network kit: a peer over ENet with its own join handshake, passwords, optional sealed
// links, bit streams, remote procedure calls by name and unconnected pings. Each peer runs its
// ENet host on a service thread of its own; the caller's thread talks to it through queues.
namespace NetKit
{
// Milliseconds of the kit clock: the system's monotonic clock, shared by every process of one
// machine.
typedef uint64_t NetTime;

template<class T>
using NetVector = std::vector<T, stl_allocator<T, kMemNetwork>>;
typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemNetwork>> NetString;
typedef NetVector<uint8_t> NetBytes;

// Send priorities, highest first. Accepted for every send; delivery does not depend on them.
enum PacketPriority : uint8_t
{
    kPriorityImmediate = 0,
    kPriorityHigh = 1,
    kPriorityMedium = 2,
    kPriorityLow = 3
};

// How a message travels. Ordered and sequenced delivery is per ordering channel.
enum PacketReliability : uint8_t
{
    kUnreliable = 0,          // may be lost or arrive in any order
    kUnreliableSequenced = 1, // may be lost; an older one arriving after a newer one is dropped
    kReliable = 2,            // always arrives, in no particular order with the channels
    kReliableOrdered = 3      // always arrives, in send order within its ordering channel
};

inline constexpr uint8_t kOrderingChannelCount = 32;

// The first byte of every packet the kit hands out. Below 127 the kit's own; the engine's start
// at kFirstUserMessage.
enum MessageID : uint8_t
{
    kMessageRPC = 11,                     // a remote procedure call by name
    kMessageConnectionAccepted = 14,      // our connect attempt joined
    kMessageConnectionAttemptFailed = 15, // no answer within the attempts, or a damaged join
    kMessageAlreadyConnected = 16,        // the remote holds a link with our GUID or address
    kMessageNewIncomingConnection = 17,   // a remote joined us
    kMessageNoFreeIncomingConnections = 18,
    kMessageDisconnectionNotification = 19, // the link was closed on purpose, by either side
    kMessageConnectionLost = 20,            // the link ended without a close (time-out)
    kMessageKeyMismatch = 21,               // the remote's public key is not the one we preset
    kMessageBanned = 22,
    kMessageInvalidPassword = 23,
    kMessageModifiedPacket = 26, // a sealed packet failed authentication or was replayed
    kMessageTimestamp = 27,      // followed by a 64-bit send time, then the real ID
    kMessagePong = 28,           // answer to an unconnected ping, followed by the ping's 64-bit time
    // NAT punch-through (NatPunchthroughClient.h); each GUID is 64 bits.
    kMessageNatPunchthroughRequest = 68,  // to the facilitator: the target's GUID
    kMessageNatTargetNotConnected = 69,   // the target's GUID: it holds no link to the facilitator
    kMessageNatConnectTo = 70,            // from the facilitator: the other side's GUID and address
    kMessageNatTargetConnectionLost = 71, // the target's GUID: the facilitator link ended first
    kMessageNatPunchthroughFailed = 73,   // one bit: we initiated; the packet's GUID names the other side
    kMessageNatPunchthroughSucceeded = 74, // byte 1 non-zero when we initiated; sent by the other side
    // The table client (TableClient.h) and its server.
    kMessageTableQuery = 75,       // to the server: a table's rows
    kMessageTableUpdateRow = 76,   // to the server: a row's cells
    kMessageTableRemoveRow = 77,   // to the server: a row by its ID
    kMessageTableQueryResult = 78, // from the server: the table
    kMessageTableNotFound = 79,    // from the server: no table of that name
    kMessageTableWrongPassword = 80,
    // NAT-type detection (NatTypeDetectionClient.h).
    kMessageNatTypeRequest = 107, // to the detection server
    kMessageNatTypeResult = 108,  // from it: byte 1 the NAT type
    kFirstUserMessage = 127
};

// IDs that only the receiving peer itself reports (link events, pongs, punch-through results):
// a remote's message with one of them, bare or behind a timestamp, is dropped on arrival.
constexpr bool IsLocalReportID(uint8_t id)
{
    return (id >= kMessageConnectionAccepted && id <= kMessageInvalidPassword) || id == kMessageModifiedPacket ||
           id == kMessagePong || id == kMessageNatTargetConnectionLost || id == kMessageNatPunchthroughFailed ||
           id == kMessageNatPunchthroughSucceeded;
}
}
