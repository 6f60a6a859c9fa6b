/*
 * Takes a link from ENet's connect event to the joined state, or ends it on the way. On the
 * accepting side OnConnect makes the link and sends the challenge, and HandleHello checks the
 * reply, sends the accept and joins; on the connecting side HandleChallenge answers with the hello
 * and HandleAccept joins. Both sides fill the same transcript, which the password proof and the
 * session keys are computed from, so it must be complete before either is derived. AbortAttempt
 * destroys the link, and HoldBackRefusal may, so their callers return at once.
 */
#include "Platform/NetKit/PeerService.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdio>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/JoinHandshake.h"
#include "Platform/NetKit/NetClock.h"
#include "Platform/NetKit/PeerLink.h"

// The join of a link that ENet has connected: the acceptor's challenge, the connector's hello
// with its password proof and keys, the acceptor's accept or refusal.
namespace NetKit
{
namespace
{
// Milliseconds to add to the remote's clock for ours, from a clock reading it just sent.
int64_t ClockOffset(uint64_t remoteIdentity, NetTime remoteClock, const ENetPeer& peer)
{
    // An equal identity gives exactly 0, with no round-trip estimate mixed in. An identity of 0
    // never matches, even when ours is 0 too.
    if (remoteIdentity != 0 && remoteIdentity == GetClockIdentity())
        return 0;
    // Half the round trip stands for the message's travel time. Ours 5000, theirs 4200 and a round
    // trip of 60 give 800 - 30 = 770, so Deliver turns their stamp 4300 into 5070.
    return static_cast<int64_t>(GetNetTime() - remoteClock) - static_cast<int64_t>(peer.roundTripTime / 2);
}

void WipePassword(NetBytes& password)
{
    // The volatile pointer keeps the compiler from dropping writes to bytes that are not read
    // again. The loop runs before clear(), which sets the size it counts to.
    volatile uint8_t* bytes = password.data();
    for (size_t i = 0; i < password.size(); ++i)
        bytes[i] = 0;
    password.clear();
}
}

void PeerService::OnConnect(ENetPeer* peer)
{
    // StartConnect has already stored a link for a connect of ours, so a null here means that the
    // remote opened the connection.
    if (PeerLink* const link = static_cast<PeerLink*>(peer->data))
    {
        link->state = kLinkAwaitingChallenge;
        return;
    }
    OwnedPtr<PeerLink, kMemNetwork> made = TAMSO_NEW_OWNED(PeerLink, kMemNetwork)();
    PeerLink& link = *made;
    link.peer = peer;
    link.incoming = true;
    link.state = kLinkAwaitingHello;
    link.address = ToPeerAddress(peer->address);
    link.opened = GetNetTime();
    // Until it joins: a remote that connects and says nothing holds its slot this long only.
    link.deadline = link.opened + m_Bounds.joinTimeoutMilliseconds;
    // The ENet peer only borrows the link and m_Links owns it. The pointer is stored before the
    // move empties made; the reference stays good because the object itself does not move.
    peer->data = made.get();
    m_Links.push_back(std::move(made));
    m_LinksChanged = true;

    uint16_t maxIncoming = 0;
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        maxIncoming = m_Shared.maxIncoming;
    }
    if (IsBanned(link.address))
    {
        Refuse(link, kMessageBanned);
        return;
    }
    // Links that have not joined cannot keep a connector that would join out: the oldest of them
    // give way, as many as it takes, unless the joined ones fill the slots anyway.
    const SlotCount slots = CountSlotsExcept(&link);
    // The larger of the two shortfalls, each compared before it is subtracted so that it cannot
    // wrap. With 8 of 8 incoming slots taken and 8 of 10 in all, they are 1 and 0, so one link
    // gives way.
    const size_t giveWay = std::max(slots.incoming + 1 > maxIncoming ? slots.incoming + 1 - maxIncoming : 0,
                                    slots.held + 1 > m_MaxConnections ? slots.held + 1 - m_MaxConnections : 0);
    if (giveWay > slots.notJoined)
    {
        Refuse(link, kMessageNoFreeIncomingConnections);
        return;
    }
    for (size_t i = 0; i < giveWay; ++i)
        GiveWayTo(link);
    JoinChallenge challenge;
    challenge.guid = m_Identity.guid;
    // The nonce is drawn into the transcript and then copied to the challenge, so the proof is
    // later checked against the very bytes the remote was sent.
    if (!FillRandom(link.transcript.acceptorNonce.data(), kJoinNonceSize))
    {
        Refuse(link, kMessageConnectionAttemptFailed);
        return;
    }
    challenge.nonce = link.transcript.acceptorNonce;
    challenge.seenAddress = link.address;
    challenge.clockIdentity = GetClockIdentity();
    challenge.clock = GetNetTime();
    challenge.secure = m_Identity.secure;
    challenge.publicKey = m_Identity.keys.publicKey;
    BitStream out;
    WriteJoinChallenge(challenge, out);
    SendControl(link, out.GetData(), out.GetNumberOfBytesUsed());
}

void PeerService::HandleChallenge(PeerLink& link, BitStream& in)
{
    JoinChallenge challenge;
    if (!ReadJoinChallenge(in, challenge) || challenge.version != kKitVersion)
    {
        AbortAttempt(link, kMessageConnectionAttemptFailed, "NetKit: a damaged join challenge from %s ended the attempt");
        return;
    }
    // An acceptor that offers no encryption fails like one with another key. The test precedes the
    // proof, so an acceptor that fails it is sent none.
    if (link.serverKey.has_value() && (!challenge.secure || challenge.publicKey != *link.serverKey))
    {
        AbortAttempt(link, kMessageKeyMismatch, nullptr);
        return;
    }
    link.remoteGuid.value = challenge.guid;
    link.externalAddress = challenge.seenAddress;
    link.clockOffset = ClockOffset(challenge.clockIdentity, challenge.clock, *link.peer);
    link.transcript.acceptorNonce = challenge.nonce;
    link.transcript.connectorGuid = m_Identity.guid;
    link.transcript.acceptorGuid = challenge.guid;

    JoinHello hello;
    hello.guid = m_Identity.guid;
    if (!FillRandom(link.transcript.connectorNonce.data(), kJoinNonceSize))
    {
        AbortAttempt(link, kMessageConnectionAttemptFailed, nullptr);
        return;
    }
    hello.nonce = link.transcript.connectorNonce;
    hello.seenAddress = link.address;
    hello.clockIdentity = GetClockIdentity();
    hello.clock = GetNetTime();
    // Needs both nonces and both GUIDs in the transcript. The password has no use after this, so
    // it is wiped at once.
    hello.proof = ComputePasswordProof(link.password.data(), link.password.size(), link.transcript);
    WipePassword(link.password);
    if (challenge.secure)
    {
        KeyPair keys;
        SecretKey shared;
        if (!GenerateKeyPair(keys) || !ComputeSharedSecret(keys.secretKey, challenge.publicKey, shared))
        {
            AbortAttempt(link, kMessageConnectionAttemptFailed, "NetKit: the join with %s could not agree on keys");
            return;
        }
        const SessionKeys session = DeriveSessionKeys(shared, link.transcript);
        // The connector's sending direction comes first; HandleHello passes the two the other way
        // round. If one side alone changed its order, neither could open what the other seals.
        link.cipher = TAMSO_NEW_OWNED(LinkCipher, kMemNetwork)(session.connectorToAcceptor, session.acceptorToConnector);
        hello.hasKey = true;
        hello.publicKey = keys.publicKey;
    }
    BitStream out;
    WriteJoinHello(hello, out);
    // The hello goes out unsealed even when a cipher exists: the acceptor needs the public key in
    // it to derive the same session keys.
    SendControl(link, out.GetData(), out.GetNumberOfBytesUsed());
    link.state = kLinkAwaitingAccept;
}

void PeerService::HandleHello(PeerLink& link, BitStream& in)
{
    JoinHello hello;
    // The key must be present exactly when this peer is secure: a missing key and an unexpected
    // one are both refused.
    if (!ReadJoinHello(in, hello) || hello.version != kKitVersion || hello.hasKey != m_Identity.secure)
    {
        AddError("NetKit: a damaged join hello from %s was refused", link.address);
        Refuse(link, kMessageConnectionAttemptFailed);
        return;
    }
    link.transcript.connectorNonce = hello.nonce;
    link.transcript.connectorGuid = hello.guid;
    link.transcript.acceptorGuid = m_Identity.guid;
    NetBytes password;
    {
        Mutex::AutoLock lock(m_Shared.mutex);
        password = m_Shared.incomingPassword;
    }
    // With no password set, the hello's proof is not looked at.
    if (!password.empty())
    {
        const PasswordProof expected = ComputePasswordProof(password.data(), password.size(), link.transcript);
        WipePassword(password);
        if (!ProofsEqual(expected, hello.proof))
        {
            HoldBackRefusal(link);
            return;
        }
    }
    // Only joined links count as duplicates, so of two attempts by one remote the first to get
    // here wins. Coming after the password check, this tells a connector with a wrong password
    // nothing about who is joined.
    for (const OwnedPtr<PeerLink, kMemNetwork>& other : m_Links)
        if (other.get() != &link && other->state == kLinkJoined &&
            (other->remoteGuid.value == hello.guid || other->address == link.address))
        {
            Refuse(link, kMessageAlreadyConnected);
            return;
        }
    if (m_Identity.secure)
    {
        SecretKey shared;
        if (!ComputeSharedSecret(m_Identity.keys.secretKey, hello.publicKey, shared))
        {
            AddError("NetKit: the join with %s could not agree on keys", link.address);
            Refuse(link, kMessageConnectionAttemptFailed);
            return;
        }
        const SessionKeys session = DeriveSessionKeys(shared, link.transcript);
        link.cipher = TAMSO_NEW_OWNED(LinkCipher, kMemNetwork)(session.acceptorToConnector, session.connectorToAcceptor);
    }
    link.remoteGuid.value = hello.guid;
    link.externalAddress = hello.seenAddress;
    link.clockOffset = ClockOffset(hello.clockIdentity, hello.clock, *link.peer);

    BitStream body;
    WriteJoinAcceptBody(body);
    if (link.cipher != nullptr)
    {
        // A sealed accept shows the connector that both sides derived the same keys. Neither this
        // Seal nor the Open in HandleAccept names a stream, so the two must change together.
        NetBytes sealed(body.GetNumberOfBytesUsed() + LinkCipher::kOverhead);
        link.cipher->Seal(body.GetData(), body.GetNumberOfBytesUsed(), sealed.data());
        SendControl(link, sealed.data(), sealed.size());
    }
    else
        SendControl(link, body.GetData(), body.GetNumberOfBytesUsed());
    Join(link, kMessageNewIncomingConnection);
}

void PeerService::HandleAccept(PeerLink& link, const uint8_t* data, size_t length)
{
    NetBytes opened;
    if (link.cipher != nullptr)
    {
        // A length below the overhead gives an empty buffer instead of a size wrapped to something
        // enormous.
        opened.resize(length >= LinkCipher::kOverhead ? length - LinkCipher::kOverhead : 0);
        if (!link.cipher->Open(data, length, opened.data()))
        {
            AbortAttempt(link, kMessageConnectionAttemptFailed, "NetKit: a damaged join accept from %s ended the attempt");
            return;
        }
        data = opened.data();
        length = opened.size();
    }
    BitStream in(data, length);
    if (!ReadJoinAcceptBody(in))
    {
        AbortAttempt(link, kMessageConnectionAttemptFailed, "NetKit: a damaged join accept from %s ended the attempt");
        return;
    }
    // Joining first puts the accepted event ahead of the held messages in the outbox. OnReceive
    // keeps heldBytes within the bound that Deliver applies to reliable messages, so the replay
    // cannot reach CloseFlooding, which would destroy the link inside the loop.
    Join(link, kMessageConnectionAccepted);
    NetVector<PeerLink::HeldMessage> held;
    held.swap(link.held);
    for (const PeerLink::HeldMessage& message : held)
        Deliver(link, message.channel, message.reliable, message.bytes.data(), message.bytes.size());
}

// Expects remoteGuid to be filled in, since the report carries it. From here CheckDeadlines
// ignores the link's deadline and ENet's timeout decides.
void PeerService::Join(PeerLink& link, uint8_t reportedID)
{
    link.state = kLinkJoined;
    link.remoteGuid.systemIndex = link.peer->incomingPeerID;
    ApplyTimeout(link);
    m_LinksChanged = true;
    Report(link, reportedID);
}

// The reason is a format with one %s for the address, or null for no error line. The caller sees
// the given ID while the remote is only told that the attempt failed. The report comes before
// RemoveLink, which destroys the link.
void PeerService::AbortAttempt(PeerLink& link, uint8_t id, const char* reason)
{
    if (reason != nullptr)
        AddError(reason, link.address);
    Report(link, id);
    enet_peer_disconnect_now(link.peer, DisconnectCode(kMessageConnectionAttemptFailed));
    RemoveLink(link);
}

// Drops the link that has waited longest for its hello, never the newcomer. The error text is
// built first because it reads the address of the link about to go.
bool PeerService::GiveWayTo(const PeerLink& newcomer)
{
    PeerLink* oldest = nullptr;
    for (const OwnedPtr<PeerLink, kMemNetwork>& other : m_Links)
        if (other.get() != &newcomer && other->incoming && other->state == kLinkAwaitingHello &&
            (oldest == nullptr || other->opened < oldest->opened))
            oldest = other.get();
    if (oldest == nullptr)
        return false;
    char text[256];
    std::snprintf(text, sizeof(text),
                  "NetKit: every incoming slot is taken: the oldest connection that had not joined, from %s, gave way "
                  "to one from %s",
                  oldest->address.ToString().c_str(), newcomer.address.ToString().c_str());
    AddThrottledError(m_GiveWayLine, text);
    enet_peer_disconnect_now(oldest->peer, DisconnectCode(kMessageConnectionAttemptFailed));
    RemoveLink(*oldest);
    return true;
}

void PeerService::HoldBackRefusal(PeerLink& link)
{
    const NetTime now = GetNetTime();
    const NetTime interval = std::max<NetTime>(1000 / m_Bounds.wrongPasswordAnswersPerSecond, 1);
    // At 10 a second the interval is 100 ms. Of wrong passwords arriving together the first waits
    // 100 ms and the 20th 2000 ms; the 21st would wait 2100 ms and is ended. An ended attempt
    // leaves m_LastWrongAnswer alone, so it does not delay later answers.
    const NetTime turn = std::max(now, m_LastWrongAnswer) + interval;
    if (turn - now > NetTime(PeerBounds::kMostHeldAnswersSeconds) * 1000)
    {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "NetKit: wrong passwords come faster than the %u a second that are answered: the attempt from %s "
                      "ended unanswered, as a failed one",
                      m_Bounds.wrongPasswordAnswersPerSecond, link.address.ToString().c_str());
        AddThrottledError(m_WrongPasswordLine, text);
        enet_peer_disconnect_now(link.peer, DisconnectCode(kMessageConnectionAttemptFailed));
        RemoveLink(link);
        return;
    }
    // True only when another answer is still ahead of this one, so a lone wrong password writes no
    // line.
    if (turn - now > interval)
    {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "NetKit: wrong passwords are answered at most %u times a second: the answer to %s waits %u ms",
                      m_Bounds.wrongPasswordAnswersPerSecond, link.address.ToString().c_str(),
                      static_cast<unsigned>(turn - now));
        AddThrottledError(m_WrongPasswordLine, text);
    }
    m_LastWrongAnswer = turn;
    // The link now counts for no slot; CheckDeadlines sends the refusal once the turn stored as
    // its deadline comes.
    link.state = kLinkHeldBack;
    link.deadline = turn;
    m_LinksChanged = true;
}

// The link outlives this call: it stays until ENet reports the disconnect confirmed or
// CheckDeadlines finds the time up. Its new state already frees its place in CountSlotsExcept and
// makes OnReceive ignore what it still sends.
void PeerService::Refuse(PeerLink& link, uint8_t id)
{
    enet_peer_disconnect(link.peer, DisconnectCode(id));
    link.state = kLinkRefusing;
    link.deadline = GetNetTime() + kGoodbyeMilliseconds;
    m_LinksChanged = true;
}
}
