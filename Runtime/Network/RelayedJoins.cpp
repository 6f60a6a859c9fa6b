/*
 * Checks the password of clients that reach the server through a relay proxy, by challenge and
 * proof. The server's Challenge stores a nonce in m_Pending, the client's Answer proves the
 * password over it, and Check recomputes the proof from the stored entry. An entry leaves
 * m_Pending through Check, Forget, TakeOldest, TakeExpired or Clear, and a client has at most one.
 * Refusals for wrong answers go through a second queue, filled by HoldBackRefusal and emptied by
 * TakeDueRefusals, so the owner has to poll both Take functions with the same clock that it passes
 * as now.
 */
#include "Runtime/Network/RelayedJoins.h"

#include <algorithm>
#include <cstddef>

#include "Platform/NetKit/NetPeerInterface.h"
#include "Runtime/Network/NetworkTypes.h"

namespace
{
// Challenge writes this number and Answer turns down any other, so it must change whenever the
// layout of the messages does. It is separate from the version parameter of Challenge, which is
// only kept for Check to give back.
constexpr int32_t kRelayedJoinVersion = 1;
}

bool RelayedJoins::Challenge(const NetKit::PeerAddress& client, const NetKit::PeerGuid& proxyGuid, int32_t version,
                             uint64_t serverGuid, double now, double answerSeconds, NetKit::BitStream& out)
{
    Pending pending;
    pending.client = client;
    pending.proxyGuid = proxyGuid;
    pending.version = version;
    pending.deadline = now + answerSeconds;
    // The nonce is drawn before anything is written or dropped: on failure out is untouched and an
    // earlier challenge of this client still stands.
    if (!NetKit::FillRandom(pending.nonce.data(), pending.nonce.size()))
        return false;
    out.WriteUInt8(kMsgRelayedJoinChallenge);
    out.WriteInt32(kRelayedJoinVersion);
    out.WriteBytes(pending.nonce.data(), pending.nonce.size());
    out.WriteUInt64(serverGuid);
    // A new challenge replaces the client's earlier one, so an answer to the old nonce no longer
    // matches and the searches by client find a single entry.
    Forget(client);
    m_Pending.push_back(pending);
    return true;
}

bool RelayedJoins::Answer(NetKit::BitStream& challenge, const EngineString& password, uint64_t clientGuid,
                          NetKit::BitStream& out)
{
    int32_t version = 0;
    NetKit::JoinTranscript transcript;
    // The reads follow the order in which Challenge writes. The client's own nonce is drawn last,
    // and nothing reaches out unless all four steps succeed.
    if (!challenge.ReadInt32(version) || version != kRelayedJoinVersion ||
        !challenge.ReadBytes(transcript.acceptorNonce.data(), transcript.acceptorNonce.size()) ||
        !challenge.ReadUInt64(transcript.acceptorGuid) ||
        !NetKit::FillRandom(transcript.connectorNonce.data(), transcript.connectorNonce.size()))
        return false;
    transcript.connectorGuid = clientGuid;
    // Only the first kMaxPasswordLength bytes enter the proof. Check uses its password bytes at
    // full length, so they must be cut to the same limit for a long password to match.
    const NetKit::PasswordProof proof = NetKit::ComputePasswordProof(
        reinterpret_cast<const uint8_t*>(password.data()), std::min(password.size(), NetKit::kMaxPasswordLength),
        transcript);
    out.WriteUInt8(kMsgRelayedJoinAnswer);
    out.WriteBytes(transcript.connectorNonce.data(), transcript.connectorNonce.size());
    out.WriteUInt64(clientGuid);
    out.WriteBytes(proof.data(), proof.size());
    return true;
}

RelayedJoins::Verdict RelayedJoins::Check(const NetKit::PeerAddress& client, NetKit::BitStream& answer,
                                          const NetKit::NetBytes& password, uint64_t serverGuid,
                                          NetKit::PeerGuid& proxyGuid, int32_t& version)
{
    const auto pending = std::find_if(m_Pending.begin(), m_Pending.end(),
                                      [&client](const Pending& entry) { return entry.client == client; });
    NetKit::JoinTranscript transcript;
    NetKit::PasswordProof proof;
    // A damaged answer returns before the erase, so the challenge stays open, and proxyGuid and
    // version keep the caller's values.
    if (pending == m_Pending.end() ||
        !answer.ReadBytes(transcript.connectorNonce.data(), transcript.connectorNonce.size()) ||
        !answer.ReadUInt64(transcript.connectorGuid) || !answer.ReadBytes(proof.data(), proof.size()))
        return kNotChallenged;
    // The server's half of the transcript comes from its own records, not from the answer.
    // serverGuid must be the one given to Challenge, or the right password yields a different
    // proof.
    transcript.acceptorNonce = pending->nonce;
    transcript.acceptorGuid = serverGuid;
    proxyGuid = pending->proxyGuid;
    version = pending->version;
    // The entry goes before the proof is judged, so each challenge allows one complete guess. Its
    // fields are copied out first because the erase invalidates the iterator.
    m_Pending.erase(pending);
    const NetKit::PasswordProof expected = NetKit::ComputePasswordProof(password.data(), password.size(), transcript);
    return NetKit::ProofsEqual(expected, proof) ? kAccepted : kWrongPassword;
}

void RelayedJoins::WriteRefusal(uint8_t id, NetKit::BitStream& out)
{
    out.WriteUInt8(kMsgRelayedJoinRefused);
    out.WriteUInt8(id);
}

// The deadline plays no part here: a client past it still counts as pending until TakeExpired
// removes it.
bool RelayedJoins::IsPending(const NetKit::PeerAddress& client) const
{
    return std::any_of(m_Pending.begin(), m_Pending.end(), [&client](const Pending& entry) { return entry.client == client; });
}

bool RelayedJoins::Forget(const NetKit::PeerAddress& client)
{
    const auto pending = std::find_if(m_Pending.begin(), m_Pending.end(),
                                      [&client](const Pending& entry) { return entry.client == client; });
    if (pending == m_Pending.end())
        return false;
    m_Pending.erase(pending);
    return true;
}

size_t RelayedJoins::CountPendingFrom(const NetKit::PeerGuid& proxyGuid) const
{
    return static_cast<size_t>(std::count_if(m_Pending.begin(), m_Pending.end(),
                                             [&proxyGuid](const Pending& entry) { return entry.proxyGuid == proxyGuid; }));
}

bool RelayedJoins::TakeOldest(const NetKit::PeerGuid& proxyGuid, NetKit::PeerAddress& client)
{
    // Every challenge has the same time to answer: the first deadline is the oldest.
    auto oldest = m_Pending.end();
    // Only this proxy's entries compete. The test for end comes first so that oldest is not
    // dereferenced before a match, and of equal deadlines the earlier entry wins.
    for (auto pending = m_Pending.begin(); pending != m_Pending.end(); ++pending)
        if (pending->proxyGuid == proxyGuid &&
            (oldest == m_Pending.end() || pending->deadline < oldest->deadline))
            oldest = pending;
    if (oldest == m_Pending.end())
        return false;
    client = oldest->client;
    m_Pending.erase(oldest);
    return true;
}

bool RelayedJoins::HoldBackRefusal(const NetKit::PeerAddress& client, double now, uint32_t answersPerSecond,
                                   double& waited)
{
    // Raising a rate of 0 to 1 avoids a division by zero.
    const double interval = 1.0 / std::max(answersPerSecond, 1u);
    // Each refusal falls due one interval after the previous one, or after now if the queue has
    // run dry. At 2 a second, two wrong answers at time 10 fall due at 10.5 and 11, with waited 0
    // and 0.5.
    const double due = std::max(now, m_LastRefusalDue) + interval;
    waited = due - now - interval;
    // Returning before m_LastRefusalDue moves means a refusal that is not held takes no turn from
    // later ones. waited is set in either case.
    if (due - now > NetKit::PeerBounds::kMostHeldAnswersSeconds)
        return false;
    m_LastRefusalDue = due;
    m_HeldRefusals.push_back({client, due});
    return true;
}

NetKit::NetVector<NetKit::PeerAddress> RelayedJoins::TakeDueRefusals(double now)
{
    NetKit::NetVector<NetKit::PeerAddress> due;
    // Held in the order they are due.
    size_t count = 0;
    // Due times only grow, so the scan can stop at the first refusal still to come, and the ones
    // taken form a prefix that is erased in one go.
    while (count < m_HeldRefusals.size() && m_HeldRefusals[count].due <= now)
        due.push_back(m_HeldRefusals[count++].client);
    m_HeldRefusals.erase(m_HeldRefusals.begin(), m_HeldRefusals.begin() + static_cast<std::ptrdiff_t>(count));
    return due;
}

NetKit::NetVector<NetKit::PeerAddress> RelayedJoins::TakeExpired(double now)
{
    NetKit::NetVector<NetKit::PeerAddress> expired;
    for (auto pending = m_Pending.begin(); pending != m_Pending.end();)
    {
        // A deadline equal to now has expired. The entries are not sorted by deadline here, so the
        // whole list is walked, going on from the iterator that erase returns.
        if (pending->deadline > now)
        {
            ++pending;
            continue;
        }
        expired.push_back(pending->client);
        pending = m_Pending.erase(pending);
    }
    return expired;
}
