#pragma once

#include <cstdint>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/Utilities/EngineString.h"

// The password check of the clients that join a server through the relay proxy. The kit's join
// proves the password on a direct link; a relayed client's link ends at the proxy, so the server
// challenges the client itself: a nonce of its own behind the relay, answered with the kit's
// proof of the password over both nonces and both GUIDs. The proxy relays both and never sees
// the password.
//
// The messages, behind the relay prefix and address each way:
//   challenge: kMsgRelayedJoinChallenge; int32 1; the server's nonce; uint64 the server's GUID
//   answer:    kMsgRelayedJoinAnswer; the client's nonce; uint64 the client's GUID; the proof
//   refusal:   kMsgRelayedJoinRefused; uint8 the transport's ID for the reason (18, 23 or 15)
class RelayedJoins
{
public:
    // How long a challenged client has to answer, in seconds.
    static constexpr double kAnswerSeconds = 10.0;

    enum Verdict
    {
        kAccepted,
        kWrongPassword,
        kNotChallenged // no challenge of this client waits, or its answer is damaged
    };

    // Server: challenges the client, which is pending until it answers; the message into out.
    // False when no random nonce could be had.
    bool Challenge(const NetKit::PeerAddress& client, const NetKit::PeerGuid& proxyGuid, int32_t version,
                   uint64_t serverGuid, double now, NetKit::BitStream& out);
    // Client: the answer to the challenge the stream stands at (after its ID) into out; false for
    // a damaged challenge.
    static bool Answer(NetKit::BitStream& challenge, const EngineString& password, uint64_t clientGuid,
                       NetKit::BitStream& out);
    // Server: the verdict on the client's answer, the stream after its ID; a verdict other than
    // kNotChallenged ends the client's challenge, and an accepted client's hello is given back.
    Verdict Check(const NetKit::PeerAddress& client, NetKit::BitStream& answer, const NetKit::NetBytes& password,
                  uint64_t serverGuid, NetKit::PeerGuid& proxyGuid, int32_t& version);
    static void WriteRefusal(uint8_t id, NetKit::BitStream& out);

    bool IsPending(const NetKit::PeerAddress& client) const;
    size_t GetPendingCount() const { return m_Pending.size(); }
    // Drops the client's challenge; false when none waited.
    bool Forget(const NetKit::PeerAddress& client);
    // The clients whose time to answer is over, their challenges dropped.
    NetKit::NetVector<NetKit::PeerAddress> TakeExpired(double now);
    void Clear() { m_Pending.clear(); }

private:
    struct Pending
    {
        NetKit::PeerAddress client;
        NetKit::PeerGuid proxyGuid;
        int32_t version = 0;
        NetKit::JoinNonce nonce = {};
        double deadline = 0.0;
    };

    NetKit::NetVector<Pending> m_Pending;
};
