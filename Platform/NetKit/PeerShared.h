#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PacketBatch.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Threads/Mutex.h"

// What a peer's caller and its service thread share, all under one lock.
namespace NetKit
{
class DatagramFilter;

struct PeerCommand
{
    enum Kind
    {
        kSend,
        kConnect,
        kClose,
        kPing,
        kSetTimeout,
        kSetDatagramFilter
    };

    Kind kind = kSend;
    PeerAddress address;
    // The message, or the connect password, in the batch's bytes.
    size_t dataOffset = 0;
    size_t dataLength = 0;
    PacketReliability reliability = kReliableOrdered;
    uint8_t channel = 0;
    bool notify = false;
    uint32_t value = 0;  // connect: the attempt's length in ms; timeout: ms
    std::optional<PublicKey> serverKey;
    DatagramFilter* filter = nullptr;
};

// A link as the service thread last published it.
struct LinkInfo
{
    PeerAddress address;
    PeerGuid guid;
    PeerAddress externalAddress;  // us as the remote saw us
    int32_t lastPing = -1;
    bool joined = false;
    bool incoming = false;
};

struct PeerShared
{
    mutable Mutex mutex;
    // Settings the service thread reads when a remote connects.
    NetBytes incomingPassword;
    uint16_t maxIncoming = 0;
    NetVector<uint32_t> bannedAddresses;
    // Caller to service thread: the commands and the bytes they carry, taken as one batch.
    NetVector<PeerCommand> commands;
    NetBytes commandBytes;
    // Service thread to caller. The flag, set after the packets or errors are, lets the caller
    // look without taking the lock.
    PacketBatch packets;
    std::atomic<bool> hasOutput{false};
    NetVector<NetString> errors;
    NetVector<LinkInfo> links;
};
}
