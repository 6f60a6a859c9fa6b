#pragma once

#include <cstdint>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/PeerAddress.h"

// The join that follows ENet's connect. The acceptor speaks first with a challenge, the
// connector answers with a hello that proves the password, and the acceptor ends it with an
// accept (sealed on a secured link) or a refusal carried by ENet's disconnect.
namespace NetKit
{
inline constexpr uint16_t kKitVersion = 1;

enum JoinMessageKind : uint8_t
{
    kJoinChallenge = 1,
    kJoinHello = 2,
    kJoinAccept = 3
};

// Sent by the acceptor when ENet's connect completes.
struct JoinChallenge
{
    uint16_t version = kKitVersion;
    uint64_t guid = 0;
    JoinNonce nonce = {};
    PeerAddress seenAddress;     // the connector as the acceptor sees it
    uint64_t clockIdentity = 0;  // GetClockIdentity of the acceptor
    NetTime clock = 0;           // the acceptor's clock when it sent this
    bool secure = false;         // the link will be sealed; publicKey is the acceptor's
    PublicKey publicKey = {};
};

// The connector's answer.
struct JoinHello
{
    uint16_t version = kKitVersion;
    uint64_t guid = 0;
    JoinNonce nonce = {};
    PeerAddress seenAddress;     // the acceptor as the connector sees it
    uint64_t clockIdentity = 0;
    NetTime clock = 0;
    PasswordProof proof = {};
    bool hasKey = false;         // set exactly when the challenge was secure
    PublicKey publicKey = {};    // the connector's key for this link
};

void WriteJoinChallenge(const JoinChallenge& challenge, BitStream& out);
void WriteJoinHello(const JoinHello& hello, BitStream& out);
// The accept's body: sealed on a secured link, so that the connector knows both sides hold the
// same keys.
void WriteJoinAcceptBody(BitStream& out);

// Each reads one whole message, its kind byte first; false for anything short, damaged or
// followed by more than padding. The version is read, not judged.
bool ReadJoinChallenge(BitStream& in, JoinChallenge& challenge);
bool ReadJoinHello(BitStream& in, JoinHello& hello);
bool ReadJoinAcceptBody(BitStream& in);
}
