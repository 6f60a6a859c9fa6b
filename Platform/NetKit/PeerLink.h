#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <optional>

#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/LinkCipher.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"

// What a peer's service thread keeps of one link, and the conventions both sides of a link share
// on top of ENet: its channels and the data of its disconnects.
namespace NetKit
{
// ENet channels: the join's own, one for plain reliable and unsequenced messages, then one per
// ordering channel.
inline constexpr uint8_t kControlChannel = 0;
inline constexpr uint8_t kUnorderedChannel = 1;
inline constexpr uint8_t kFirstOrderingChannel = 2;
inline constexpr size_t kChannelCount = kFirstOrderingChannel + kOrderingChannelCount;

inline PeerAddress ToPeerAddress(const ENetAddress& address)
{
    PeerAddress result;
    result.binaryAddress = address.host;
    result.port = address.port;
    return result;
}

// How long a refused or closing link may take to confirm before it is dropped.
inline constexpr NetTime kGoodbyeMilliseconds = 3000;

// The data of ENet's disconnect: the kit's mark and the ID the remote is to report.
inline constexpr uint32_t kDisconnectMark = 0x544E4B00; // "TNK"
inline constexpr uint32_t DisconnectCode(uint8_t id)
{
    return kDisconnectMark | id;
}

// The ID a connector reports for the disconnect that ended its attempt.
inline uint8_t AttemptEndID(uint32_t data)
{
    if ((data & 0xFFFFFF00u) == kDisconnectMark)
        switch (static_cast<uint8_t>(data))
        {
        case kMessageAlreadyConnected:
        case kMessageNoFreeIncomingConnections:
        case kMessageBanned:
        case kMessageInvalidPassword:
            return static_cast<uint8_t>(data);
        default:
            break;
        }
    return kMessageConnectionAttemptFailed;
}

enum LinkState
{
    kLinkConnecting,        // ours: ENet's connect is under way
    kLinkAwaitingChallenge, // ours: connected, the acceptor speaks first
    kLinkAwaitingAccept,    // ours: the hello went out
    kLinkAwaitingHello,     // theirs: the challenge went out
    kLinkHeldBack,          // theirs: a wrong password, its refusal waiting for its turn
    kLinkJoined,
    kLinkRefusing,          // theirs: told why, waiting for the confirmation
    kLinkClosing            // closed here and reported; waiting for the confirmation
};

struct PeerLink
{
    ENetPeer* peer = nullptr;
    bool incoming = false;
    LinkState state = kLinkConnecting;
    PeerAddress address;
    PeerGuid remoteGuid;
    PeerAddress externalAddress;
    JoinTranscript transcript;
    NetBytes password;
    std::optional<PublicKey> serverKey;
    OwnedPtr<LinkCipher, kMemNetwork> cipher;
    int64_t clockOffset = 0;
    NetTime opened = 0;
    NetTime deadline = 0;
    // The bytes of the link's reliable messages still in the service's outbox, and those handed
    // to the caller's queue since the caller last took it.
    size_t outboxBytes = 0;
    size_t publishedBytes = 0;
    // Messages that overtook the accept on their own channels.
    struct HeldMessage
    {
        uint8_t channel = 0;
        bool reliable = false;
        NetBytes bytes;
    };
    NetVector<HeldMessage> held;
    size_t heldBytes = 0;
};
}
