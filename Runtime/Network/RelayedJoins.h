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
//
// Wrong answers are refused at most a set number of times a second, each refusal held back until
// its turn, as the transport answers wrong passwords of direct clients.
class RelayedJoins
{
public:
    enum Verdict
    {
        kAccepted,
        kWrongPassword,
        kNotChallenged // no challenge of this client waits, or its answer is damaged
    };

    // Server: challenges the client, which is pending until it answers or the answer time has
    // passed; the message into out. False when no random nonce could be had.
    bool Challenge(const NetKit::PeerAddress& client, const NetKit::PeerGuid& proxyGuid, int32_t version,
                   uint64_t serverGuid, double now, double answerSeconds, NetKit::BitStream& out);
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
    size_t CountPendingFrom(const NetKit::PeerGuid& proxyGuid) const;
    // Drops the proxy's challenge that has waited longest, its client into client; false when
    // none waits.
    bool TakeOldest(const NetKit::PeerGuid& proxyGuid, NetKit::PeerAddress& client);
    // Drops the client's challenge; false when none waited.
    bool Forget(const NetKit::PeerAddress& client);
    // The clients whose time to answer is over, their challenges dropped.
    NetKit::NetVector<NetKit::PeerAddress> TakeExpired(double now);

    // A wrong answer's refusal, held back until its turn among answersPerSecond a second; false
    // when it would wait longer than NetKit::PeerBounds::kMostHeldAnswersSeconds (the refusal is
    // then the caller's to send at once). waited: how long it waits behind others, in seconds.
    bool HoldBackRefusal(const NetKit::PeerAddress& client, double now, uint32_t answersPerSecond, double& waited);
    // The clients whose held-back refusal is due, dropped from those held.
    NetKit::NetVector<NetKit::PeerAddress> TakeDueRefusals(double now);
    bool HasHeldRefusals() const { return !m_HeldRefusals.empty(); }

    void Clear()
    {
        m_Pending.clear();
        m_HeldRefusals.clear();
    }

private:
    struct Pending
    {
        NetKit::PeerAddress client;
        NetKit::PeerGuid proxyGuid;
        int32_t version = 0;
        NetKit::JoinNonce nonce = {};
        double deadline = 0.0;
    };

    struct HeldRefusal
    {
        NetKit::PeerAddress client;
        double due = 0.0;
    };

    NetKit::NetVector<Pending> m_Pending;
    NetKit::NetVector<HeldRefusal> m_HeldRefusals;
    double m_LastRefusalDue = 0.0;
};
