// The network view component: identity, groups, scope and initial-state bits, and state
// synchronization of the observed component.
#include "Runtime/Network/NetworkView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Math/FiniteValues.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Platform/NetKit/NetClock.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkObjectLog.h"
#include "Runtime/Network/NetworkRPC.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Animation states travel through a scratch array on the stack while it stays this small.
constexpr size_t kStackScratchBytes = 2000;
// Room for as many whole states as fit. If a state takes 12 bytes, 1985 / 12 gives 165, so an
// animation with 166 states goes to the heap vector instead.
constexpr size_t kStackAnimationStates = (kStackScratchBytes - 15) / sizeof(NetworkAnimationState);

// True for the class itself and for classes derived from it. The exact match is tested first,
// which spares the hierarchy lookup in the plain case.
bool IsOfClass(const Tamso::Component& component, int classID)
{
    return component.GetClassID() == classID || Object::IsDerivedFromClassID(component.GetClassID(), classID);
}

// Reading, false when a value read is not a finite number: nothing is applied then.
bool SerializeRigidbody(Tamso::Component& rigidbody, NetworkStateSerializer& serializer)
{
    IPhysics* const physics = Seams::Get<IPhysics>();
    // Without a physics module nothing is written or read, yet the answer is still true: false is
    // kept for values that are not finite.
    if (physics == nullptr)
        return true;
    RigidbodyState state{};
    state.rotation = Quaternionf::identity();
    if (serializer.IsWriting())
        physics->GetRigidbodyState(rigidbody, state);
    // The order of these four calls is the message layout, and the same calls write and read it.
    // Reordering them, or changing one tolerance, breaks the exchange with peers that run the old
    // order.
    serializer.SerializeVector3(state.position, NetworkView::kPositionDelta);
    serializer.SerializeQuaternion(state.rotation, NetworkView::kRotationDelta);
    serializer.SerializeVector3(state.velocity, NetworkView::kPositionDelta);
    serializer.SerializeVector3(state.angularVelocity, NetworkView::kPositionDelta);
    // A read that failed also answers true here with nothing applied. UnpackState tells that case
    // apart by asking the serializer's IsOK() afterwards, so that test must stay there.
    if (!serializer.IsReading() || !serializer.IsOK())
        return true;
    // All four values are checked before the first is applied, so a bad angular velocity can't
    // leave the body with a new position and an old spin.
    if (!IsFinite(state.position) || !IsFinite(state.rotation) || !IsFinite(state.velocity) ||
        !IsFinite(state.angularVelocity))
        return false;
    physics->SetRigidbodyState(rigidbody, state);
    return true;
}

// Inline, forced since its delta write is inline too: a transform's state pack then makes no
// call of its own.
// Reading, false when a value read is not a finite number: nothing is applied then.
[[gnu::always_inline]] inline bool SerializeTransform(Transform& transform, NetworkStateSerializer& serializer)
{
    // Position, rotation and scale as one run of ten floats; reading, all start at zero.
    static constexpr float kTolerances[10] = {
        NetworkView::kPositionDelta, NetworkView::kPositionDelta, NetworkView::kPositionDelta,
        NetworkView::kRotationDelta, NetworkView::kRotationDelta, NetworkView::kRotationDelta,
        NetworkView::kRotationDelta, NetworkView::kPositionDelta, NetworkView::kPositionDelta,
        NetworkView::kPositionDelta};
    // The copies below rely on vectors and quaternions without padding: position fills values 0 to
    // 2, rotation 3 to 6 and scale 7 to 9, matching the entries of kTolerances one for one.
    static_assert(sizeof(Vector3f) == 3 * sizeof(float) && sizeof(Quaternionf) == 4 * sizeof(float),
                  "the components are copied as runs of floats");
    float values[10];
    if (serializer.IsWriting())
    {
        std::memcpy(values, &transform.GetLocalPosition(), sizeof(Vector3f));
        std::memcpy(values + 3, &transform.GetLocalRotation(), sizeof(Quaternionf));
        std::memcpy(values + 7, &transform.GetLocalScale(), sizeof(Vector3f));
    }
    else
        std::fill(std::begin(values), std::end(values), 0.0F);
    serializer.SerializeFloats(values, kTolerances);
    // As with the rigidbody, a failed read answers true without touching the transform, and
    // UnpackState reports the damage.
    if (!serializer.IsReading() || !serializer.IsOK())
        return true;
    if (!std::all_of(std::begin(values), std::end(values), [](float value) { return IsFinite(value); }))
        return false;
    // Position, rotation and scale are set in one call, after all ten floats have passed the
    // finite check.
    transform.SetLocalTRS(Vector3f(values[0], values[1], values[2]), Quaternionf(values[3], values[4], values[5], values[6]),
                          Vector3f(values[7], values[8], values[9]));
    return true;
}

// kNothing without a provider: nothing serialized.
NetworkView::PayloadResult SerializeAnimation(Tamso::Component& animation, NetworkStateSerializer& serializer,
                                              NetKit::BitStream& stream, const Object& view)
{
    IAnimationStateNetworkProvider* const provider = Seams::Get<IAnimationStateNetworkProvider>();
    if (provider == nullptr)
        return NetworkView::PayloadResult::kNothing;
    const int count = provider->GetNetworkAnimationStateCount(animation);
    // An animation without states is not an error: the payload is simply empty, and kDone keeps
    // the caller from treating it like a missing provider.
    if (count <= 0)
        return NetworkView::PayloadResult::kDone;
    NetworkAnimationState stackStates[kStackAnimationStates];
    NetKit::NetVector<NetworkAnimationState> heapStates;
    NetworkAnimationState* states = stackStates;
    // The vector is sized only for counts beyond the stack array. It must outlive the last use of
    // the states pointer, which is why it is declared outside this block.
    if (static_cast<size_t>(count) > kStackAnimationStates)
    {
        heapStates.resize(static_cast<size_t>(count));
        states = heapStates.data();
    }
    // Neither array can be relied on to hold defined values yet, and reading does not ask the
    // provider for the current ones, so each state starts disabled with zero weight and time.
    for (int i = 0; i < count; ++i)
        states[i] = NetworkAnimationState{0, {0, 0, 0}, 0.0F, 0.0F};
    if (serializer.IsWriting())
        provider->GetNetworkAnimationStates(animation, states, count);
    // Reading, the states the payload holds whole.
    int complete = 0;
    // One loop serves both directions: writing, it sends the provider's values; reading, it
    // overwrites the zeroed states. No count is sent, so the receiver goes by its own animation's
    // count.
    for (int i = 0; i < count; ++i)
    {
        bool enabled = states[i].enabled != 0;
        serializer.SerializeBool(enabled);
        states[i].enabled = enabled ? 1 : 0;
        serializer.SerializeFloat(states[i].weight, NetworkView::kAnimationDelta);
        serializer.SerializeFloat(states[i].time, NetworkView::kAnimationDelta);
        // Counts the states read before the payload ran out. This relies on the serializer staying
        // not OK after its first failure, which makes the counted states the first ones of the
        // array.
        complete += serializer.IsOK() ? 1 : 0;
    }
    if (serializer.IsWriting())
        return NetworkView::PayloadResult::kDone;
    // Only the whole states are checked, and all of them before any is applied. The ones after
    // them hold no received values.
    for (int i = 0; i < complete; ++i)
    {
        if (!IsFinite(states[i].weight) || !IsFinite(states[i].time))
            return NetworkView::PayloadResult::kNotFinite;
    }
    // With 5 states here and a payload of 3, complete is 3: states 0 to 2 are set, 3 and 4 keep
    // what they had, and the result is kPartial.
    provider->SetNetworkAnimationStates(animation, states, complete);
    // A peer with fewer states sent a shorter payload, a peer with more a longer one: the states
    // it has no values for stay as they are.
    if (complete < count)
    {
        NetError(&view,
                 "Received animation state holds %d of the %d states of this animation: the others are left unchanged",
                 complete, count);
        // kPartial tells UnpackState that the serializer is not OK for a known reason, so that the
        // message isn't reported as damaged.
        return NetworkView::PayloadResult::kPartial;
    }
    // Up to 7 bits left over can be the padding of the last byte, since messages travel as whole
    // bytes. From 8 bits on, there is real content left.
    if (stream.GetNumberOfUnreadBits() >= 8)
        NetError(&view,
                 "Received animation state holds more states than the %d of this animation: the states beyond them "
                 "are left out",
                 count);
    return NetworkView::PayloadResult::kDone;
}
}

// Each list node points back to this view. There are two because a view can be in the list of all
// views and in the synced or unsynced list at the same time.
NetworkView::NetworkView(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ManagerNode(this), m_AllViewsNode(this)
{
    m_OwnerAddress.binaryAddress = 0;
    m_CompactViewID = m_ViewID.GetCompactForm();
    // Both records start empty in their halves of the view's room.
    m_LastSentState.assign_external(m_InlineStates[0], m_InlineStates[0] + kInlineStateBytes);
    // An empty record means a base of length 0 for whatever is packed first. SendState later swaps
    // the two records instead of copying the state.
    m_LastSentState.clear();
    m_PendingState.assign_external(m_InlineStates[1], m_InlineStates[1] + kInlineStateBytes);
    m_PendingState.clear();
}

NetworkView::~NetworkView()
{
    // Takes the event entry off the observed component, which would otherwise call back into a
    // destroyed view.
    ForgetObserved();
}

void NetworkView::InitializeClass()
{
    InstallRPCNameRegistration();
}

void NetworkView::CleanupClass()
{
    RemoveRPCNameRegistration();
}

template<class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID", kMetaFlagNotEditable);
    // PackState sends the compact form and not m_ViewID, so it has to be worked out again wherever
    // the ID may have changed: here, in AwakeAfterLoad and in SetViewID.
    m_CompactViewID = m_ViewID.GetCompactForm();
}

IMPLEMENT_OBJECT_SERIALIZE(NetworkView)

void NetworkView::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    NetworkManager* const manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    manager->GetStateSync().AddView(m_AllViewsNode);
    // Scene IDs loaded from disk take the session's current level prefix. IDs that are not scene
    // IDs, and awakes that don't come from a load, keep theirs.
    if ((awakeMode & kDidLoadFromDisk) != 0 && m_ViewID.IsSceneID())
    {
        m_ViewID.SetLevelPrefix(static_cast<uint32_t>(manager->GetSession().GetLevelPrefix()));
        m_CompactViewID = m_ViewID.GetCompactForm();
    }
}

void NetworkView::Reset()
{
    Super::Reset();
    // Looks at the stored reference and not at the object: a view that already refers to a
    // component keeps it, and only an unset one falls back to its own transform.
    if (m_Observed.GetInstanceID() == 0)
    {
        if (Tamso::GameObject* const gameObject = GetGameObject())
            m_Observed = gameObject->GetTransform();
    }
}

void NetworkView::AddToManager()
{
    NetworkManager* const manager = GetNetworkManagerPtr();
    if (manager == nullptr)
        return;
    // The list is chosen by the mode at the time of this call. Both lists use the same node, so a
    // view is in one of them at most and RemoveFromManager needn't know which.
    if (m_StateSynchronization != kStateSyncOff)
        manager->GetStateSync().AddSyncedView(m_ManagerNode);
    else
        manager->GetStateSync().AddUnsyncedView(m_ManagerNode);
}

void NetworkView::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

Tamso::Component* NetworkView::GetObserved() const
{
    return m_Observed;
}

void NetworkView::SetObserved(Tamso::Component* component)
{
    m_Observed = component;
    // Drops the cached component and its event entry. The kind is not updated here;
    // ResolveObservedAnew works it out for the new component.
    ForgetObserved();
}

Tamso::Component* NetworkView::ResolveObservedAnew()
{
    // Must come first: it removes the entry from the component cached so far, so that this view
    // isn't registered twice or left registered on a component it no longer observes.
    ForgetObserved();
    Tamso::Component* const observed = GetObserved();
    if (observed == nullptr)
        return nullptr;
    // The first match decides, and derived classes count as their base. SerializeObserved casts by
    // this kind without another check, so a kind may only stand for classes that its cast is valid
    // for.
    if (IsOfClass(*observed, ClassID(Rigidbody)))
        m_ObservedKind = ObservedKind::kRigidbody;
    else if (IsOfClass(*observed, ClassID(Transform)))
        m_ObservedKind = ObservedKind::kTransform;
    else if (IsOfClass(*observed, ClassID(Animation)))
        m_ObservedKind = ObservedKind::kAnimation;
    else if (IsOfClass(*observed, ClassID(MonoBehaviour)))
        m_ObservedKind = ObservedKind::kScript;
    else
        m_ObservedKind = ObservedKind::kUnsupported;
    // Registered together with setting the cache: a non-null m_ObservedCache means that this entry
    // exists, and ForgetObserved relies on that to remove it.
    observed->AddEvent(&OnObservedDestroyed, this);
    m_ObservedCache = observed;
    m_ObservedCacheID = observed->GetInstanceID();
    return observed;
}

void NetworkView::ForgetObserved()
{
    // Null both before the first resolve and after the component was destroyed. In the second case
    // there is no object left to remove the entry from.
    if (m_ObservedCache == nullptr)
        return;
    m_ObservedCache->RemoveEvent(&OnObservedDestroyed, this);
    m_ObservedCache = nullptr;
}

void NetworkView::OnObservedDestroyed(void* userData, Object*, ObjectEventType eventType)
{
    // The object frees its event entries itself once they have run.
    if (eventType == kObjectEventDestroyed)
        static_cast<NetworkView*>(userData)->m_ObservedCache = nullptr;
}

void NetworkView::SetViewID(const NetworkViewID& id)
{
    NetLogFull(this, "Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(),
               id.ToString().c_str());
    // The owner's address is what SendToAllButOwner leaves out. An own view gets the local
    // address, a server looks the owner up among its players, and a client has no address for
    // other players' views, so it stores 0. Without a manager only the ID changes.
    if (NetworkManager* const manager = GetNetworkManagerPtr())
    {
        const NetworkSession& session = manager->GetSession();
        const NetworkPlayer owner = manager->GetInstantiation().GetViewIDOwner(id);
        if (owner == session.GetPlayerID())
            m_OwnerAddress = manager->GetContext().Peer().GetInternalAddress();
        else if (session.IsServer())
            m_OwnerAddress = session.GetPlayerAddress(owner);
        else
            m_OwnerAddress.binaryAddress = 0;
        // Slots added here start in scope, so a player receives the view's state until SetScope
        // takes it out.
        m_ScopeBits.Resize(session.GetPlayerSlotCount(), true);
    }
    m_ViewID = id;
    m_CompactViewID = id.GetCompactForm();
}

void NetworkView::SetGroup(uint32_t group)
{
    // The group selects a bit in each player's sendGroups, which limits it to 0 to 31. A negative
    // number passed by a caller arrives as a huge unsigned one (-1 as 4294967295) and is refused
    // too. A refused group leaves the old one in place.
    if (group >= 32)
    {
        ErrorStringObject("Groups must be between 0 and 31.", this);
        return;
    }
    m_Group = group;
}

bool NetworkView::SetScope(NetworkPlayer player, bool relevant)
{
    NetworkManager* const manager = GetNetworkManagerPtr();
    const NetworkPlayerRecord* const record =
        manager != nullptr ? manager->GetSession().FindPlayerByID(player) : nullptr;
    // An initIndex of -1 is a player without an index yet. The scope bits are addressed by that
    // index and not by the player ID, so there is no bit to set for it.
    if (record == nullptr || record->initIndex == -1)
    {
        NetError(this, "Player index %d not found when setting scope in network view %s", player,
                 m_ViewID.ToString().c_str());
        return false;
    }
    SetScopeIndex(record->initIndex, relevant);
    return true;
}

void NetworkView::SetScopeIndex(int32_t initIndex, bool relevant)
{
    if (initIndex < 0)
        return;
    const size_t index = static_cast<size_t>(initIndex);
    const char* const scope = relevant ? "in" : "out of";
    if (index < m_ScopeBits.BitCount())
    {
        m_ScopeBits.Assign(index, relevant);
        NetLog(this, "Scope index %d is now %s scope for %s", initIndex, scope, m_ViewID.ToString().c_str());
        return;
    }
    // Grows the bits just far enough. With 2 bits and index 5 there are 6 afterwards: bits 2 to 4
    // are out of scope and bit 5 takes the given value.
    m_ScopeBits.Resize(index + 1, false);
    m_ScopeBits.Assign(index, relevant);
    NetLog(this, "New scope index %d is now %s scope for %s", initIndex, scope, m_ViewID.ToString().c_str());
}

bool NetworkView::CheckScopeBeyondBits(int32_t initIndex)
{
    if (initIndex < 0)
        return false;
    // A player whose index has no bit yet counts as in scope, and this records it, so the next
    // check finds the bit. Negative indices are out of scope.
    SetScopeIndex(initIndex, true);
    return true;
}

void NetworkView::SetInitialStateSent(int32_t initIndex, bool sent)
{
    if (initIndex < 0)
        return;
    const size_t index = static_cast<size_t>(initIndex);
    if (index < m_InitialStateBits.BitCount())
    {
        m_InitialStateBits.Assign(index, sent);
        NetLog(this, "Initial state being sent to index %d", initIndex);
        return;
    }
    // An index beyond the bits already reads as not sent, so clearing it needs no room.
    if (!sent)
        return;
    m_InitialStateBits.Resize(index + 1, false);
    m_InitialStateBits.Assign(index, true);
}

void NetworkView::ClearInitialState()
{
    // With no bits left, each player counts as new and gets a full initial state at the next send
    // that reaches it.
    m_InitialStateBits.Resize(0);
    // From here on SendToAllButOwner doesn't recognize the owner, until the address is set again
    // as SetViewID does.
    m_OwnerAddress.binaryAddress = 0;
}

// Inline: each state send makes its direct sends through it.
inline void NetworkView::SendPacked(const NetworkStatePass& pass, const NetKit::BitStream& stream,
                                    const NetworkPlayerRecord& target, bool reliable, bool initial)
{
    // Delta updates go out reliable and ordered because each one builds on the state sent before
    // it: a lost one would leave the receiver with the wrong base. Full updates can be lost, as
    // the next one replaces them.
    const NetKit::PacketReliability reliability = reliable ? NetKit::kReliableOrdered : NetKit::kUnreliableSequenced;
    if (target.relayed)
    {
        SendRelayed(pass, stream, target, reliability, initial);
        return;
    }
    if (!pass.context.Peer().Send(stream, NetKit::kPriorityHigh, reliability, 0, target.address))
        NetError(this, initial ? "Failed to send initial update" : "Failed to send state update");
}

void NetworkView::SendToAllButOwner(const NetworkStatePass& pass)
{
    // With broadcast on, the address is the one to leave out; with it off, it is the only one to
    // send to.
    SendState(pass, m_OwnerAddress, true);
}

void NetworkView::SendState(const NetworkStatePass& pass, const NetKit::PeerAddress& address, bool broadcast)
{
    // Sending changes no player: the table's records stay where they are for the whole send.
    const NetworkSession::PlayerTable& players = pass.session.GetPlayers();
    const bool client = pass.session.IsClient();
    NetworkStateScratch& scratch = pass.scratch;
    // The lists are shared by all views of a pass, so they still hold the previous view's targets.
    scratch.updates.clear();
    scratch.initials.clear();
    for (const NetworkPlayerRecord& player : players)
    {
        const bool matches = broadcast ? player.address != address : player.address == address;
        const bool sending = (player.sendGroups & GroupBit(static_cast<int32_t>(m_Group))) != 0;
        // On a client the address and group filters don't apply: only scope decides which players
        // of its table are sent to.
        if (!((matches && sending) || client) || !CheckScope(player.initIndex))
            continue;
        if (GetInitialStateSent(player.initIndex))
            scratch.updates.push_back(&player);
        else
        {
            scratch.initials.push_back(&player);
            // Marked while the targets are gathered. The target stays in the initials list, so it
            // gets the full state now and updates from the next send on.
            SetInitialStateSent(player.initIndex, true);
        }
    }

    const bool delta = m_StateSynchronization == kStateSyncReliableDeltaCompressed;
    const bool tracing = pass.context.log.IsTracing();
    NetKit::BitStream& stream = scratch.stream;
    // Updates must be packed before initial states, as both end by replacing m_LastSentState. If a
    // value went from 1 to 2 and the initial state went first, the record would already hold 2,
    // and the update would find no change to send to players still at 1.
    if (!scratch.updates.empty())
    {
        m_PendingState.clear();
        // False also when nothing in the state was written. Then m_LastSentState stays as it is,
        // and later changes are still measured against what the players really got. Without delta
        // mode the base is passed but not used.
        if (PackState(pass, stream, delta ? &m_PendingState : nullptr, m_LastSentState.data(), m_LastSentState.size(),
                      kStateUpdateMessage))
        {
            for (const NetworkPlayerRecord* target : scratch.updates)
                SendPacked(pass, stream, *target, delta, false);
            if (tracing)
                NetLogFull(this, "Sending generic state update, broadcast %s, view ID '%s'\n",
                           broadcast ? "on" : "off", m_ViewID.ToString().c_str());
            m_LastSentState.swap(m_PendingState);
        }
    }
    if (!scratch.initials.empty())
    {
        m_PendingState.clear();
        PackState(pass, stream, delta ? &m_PendingState : nullptr, nullptr, 0, kStateInitialMessage);
        // Asks the stream and not PackState's answer: a state with nothing written still goes out,
        // because the receiver needs an initial message before it accepts delta updates. When
        // packing fails, the stream is reset to 0 bits and nothing is sent.
        if (stream.GetNumberOfBitsUsed() != 0)
        {
            for (const NetworkPlayerRecord* target : scratch.initials)
                SendPacked(pass, stream, *target, true, true);
            if (tracing)
                NetLogFull(this, "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                           broadcast ? "on" : "off", m_ViewID.ToString().c_str());
            // The full state just sent becomes the base of the next delta update for old and new
            // targets alike.
            m_LastSentState.swap(m_PendingState);
        }
    }
}

void NetworkView::SendRelayed(const NetworkStatePass& pass, const NetKit::BitStream& stream,
                              const NetworkPlayerRecord& target, NetKit::PacketReliability reliability, bool initial)
{
    // A stream of its own, since the packed one is still needed unchanged for the targets that
    // follow.
    NetKit::BitStream relay;
    relay.WriteUInt8(kMsgProxyToPlayer);
    relay.WriteAddress(target.address);
    // Copies whole bytes: a state of 130 bits travels as 17 bytes, so up to 7 padding bits can
    // follow it at the receiver.
    relay.WriteBytes(stream.GetData(), stream.GetNumberOfBytesUsed());
    if (pass.context.log.IsTracing())
        NetLogFull(this,
                   initial ? "Sending initial state relay message through proxy, destination is %s"
                           : "Sending state update relay message through proxy, destination is %s",
                   target.address.ToString().c_str());
    if (!pass.context.Peer().Send(relay, NetKit::kPriorityHigh, reliability, 0, pass.services.GetProxyAddress()))
        NetError(this, initial ? "Failed to send relayed initial update" : "Failed to send relayed state update");
}

template<class Visitor>
NetworkView::PayloadResult NetworkView::SerializeObserved(NetworkStateSerializer& serializer, NetKit::BitStream& stream,
                                                          const NetworkMessageInfo& info, Tamso::Component& observed,
                                                          Visitor&& unsupported)
{
    switch (m_ObservedKind)
    {
    case ObservedKind::kRigidbody:
        return SerializeRigidbody(observed, serializer) ? PayloadResult::kDone : PayloadResult::kNotFinite;
    case ObservedKind::kTransform:
        return SerializeTransform(static_cast<Transform&>(observed), serializer) ? PayloadResult::kDone
                                                                                  : PayloadResult::kNotFinite;
    case ObservedKind::kAnimation:
        return SerializeAnimation(observed, serializer, stream, *this);
    case ObservedKind::kScript:
        // Counts as done even if no script method ran. Whether there is something to send then
        // shows in the serializer's GetWritten().
        SerializeScriptState(static_cast<MonoBehaviour&>(observed), serializer, info);
        return PayloadResult::kDone;
    case ObservedKind::kUnsupported:
        break;
    }
    // The message differs between sending and receiving, so the caller supplies it. The kNothing
    // that follows makes both callers stop.
    unsupported();
    return PayloadResult::kNothing;
}

bool NetworkView::PackState(const NetworkStatePass& pass, NetKit::BitStream& stream, NetworkStateRecord* newState,
                            const uint8_t* base, size_t baseLength, NetworkStateMessage kind)
{
    // The pass's time when a state pass runs; the clock is read only outside one.
    const std::optional<NetKit::NetTime>& passTime = pass.scratch.passTime;
    const NetKit::NetTime time = passTime.has_value() ? *passTime : NetKit::GetNetTime();
    const NetworkViewID::CompactForm id = m_CompactViewID;
    // A bit count of 0 marks an ID without a compact form. Each failing path in this method resets
    // the stream, because SendState takes leftover bits for a message to send.
    if (id.bitCount == 0)
    {
        ErrorStringObject(FormatString("The view ID %s is beyond what a state message can carry: the state is not sent",
                                       m_ViewID.ToString().c_str())
                              .c_str(),
                          this);
        stream.Reset();
        return false;
    }
    // The time-stamp marker, the 64-bit time, the kind byte and the view ID, as two words; a
    // client sending through the proxy puts the proxy's message ID before them.
    const uint64_t stamp = (uint64_t(NetKit::kMessageTimestamp) << 56) | ((time >> 16) << 8);
    // The time is split over both words: for 0x0123456789ABCDEF, stamp carries 0123456789AB after
    // the marker and rest begins with CDEF. The kind byte follows, then the ID, which sits in the
    // top bits of its word. 56 bits of stamp are used and 24 plus the ID's bits of rest, so a
    // 16-bit ID makes a 96-bit header.
    const uint64_t rest = (time << 48) | (uint64_t(kind) << 40) | (id.word >> 24);
    if (pass.services.GetUseProxy() && pass.session.IsClient())
    {
        // The scratch stream still holds the previous message. WriteTopBits appends, so it has to
        // be emptied first, while AssignTopBits in the other branch replaces the content.
        stream.Reset();
        stream.WriteUInt8(kMsgProxyToServer);
        stream.WriteTopBits(stamp, 56, rest, 24 + id.bitCount);
    }
    else
        stream.AssignTopBits(stamp, 56, rest, 24 + id.bitCount);
    Tamso::Component* const observed = ResolveObserved();
    if (observed == nullptr)
    {
        stream.Reset();
        return false;
    }
    // With a record, the state is compared with the base and also stored in the record; an initial
    // state passes an empty base. Without a record the whole state is written to the stream alone.
    NetworkStateSerializer serializer = newState != nullptr
                                            ? NetworkStateSerializer(stream, *newState, base, baseLength, false)
                                            : NetworkStateSerializer(stream, false);
    // There is no sender or receive time when writing, so the script gets -1.0 and kNoPlayer.
    const NetworkMessageInfo info{-1.0, kNoPlayer, m_ViewID};
    const PayloadResult result = SerializeObserved(serializer, stream, info, *observed, [&] {
        NetError(this, "Network View synchronization of  %s is not supported. Pack the state manually from a script.",
                 observed->GetClassName().c_str());
    });
    if (result == PayloadResult::kNothing)
    {
        stream.Reset();
        return false;
    }
    if (!serializer.IsOK())
    {
        ErrorStringObject(FormatString("The state of view ID %s holds a value a state message cannot carry: the state "
                                       "is not sent",
                                       m_ViewID.ToString().c_str())
                              .c_str(),
                          this);
        stream.Reset();
        return false;
    }
    // A peer could not apply it, and in delta mode the peers would disagree from then on.
    if (serializer.HasNonFinite())
    {
        // One line for each run of bad passes: at the default 15 passes a second, ten seconds of a
        // NaN give 150 skipped sends and one error. The next state that packs well clears the
        // flag, so a later run is reported again.
        if (!m_NonFiniteStateTold)
            ErrorStringObject(FormatString("The state of view ID %s holds a value that is not a finite number: the "
                                           "state is not sent until it is finite again",
                                           m_ViewID.ToString().c_str())
                                  .c_str(),
                              this);
        m_NonFiniteStateTold = true;
        stream.Reset();
        return false;
    }
    m_NonFiniteStateTold = false;
    // The header is in the stream either way. The answer says if the state added anything, which
    // is how unchanged updates are left out.
    return serializer.GetWritten();
}

void NetworkView::UnpackState(NetKit::BitStream& stream, const NetworkMessageInfo& info, NetworkStateMessage kind)
{
    const bool delta = m_StateSynchronization == kStateSyncReliableDeltaCompressed;
    if (kind == kStateInitialMessage)
    {
        m_InitialStateReceived = true;
        // An initial state is packed against an empty base, so it must be read against one too.
        // Keeping an older record here would decode it wrongly.
        m_LastReceivedState.clear();
    }
    else if (delta && !m_InitialStateReceived)
    {
        NetError(this, "Received state update for view ID %s but no initial state has ever been sent. Ignoring message.\n",
                 m_ViewID.ToString().c_str());
        // Without an initial state there is no base that the delta could be applied to.
        return;
    }
    Tamso::Component* const observed = ResolveObserved();
    if (observed == nullptr)
    {
        LogStringObject("Receiving state for an object whose network view exists but the observed object no longer exists",
                        this);
        return;
    }
    // Collects the new state apart from the old one, so that a message rejected further down
    // leaves m_LastReceivedState untouched.
    NetworkStateRecord output(kMemNetwork);
    NetworkStateSerializer serializer =
        delta ? NetworkStateSerializer(stream, output, m_LastReceivedState.data(), m_LastReceivedState.size(), true)
              : NetworkStateSerializer(stream, true);
    const PayloadResult result = SerializeObserved(serializer, stream, info, *observed, [&] {
        NetError(this, "Network View synchronization error. Received packet but the observed class is not supported as a "
                       "synchronization type");
    });
    if (result == PayloadResult::kNothing)
        return;
    if (result == PayloadResult::kNotFinite)
    {
        NetError(this,
                 "State update for view ID %s from player %d holds a value that is not a finite number: it was "
                 "neither applied nor passed on",
                 m_ViewID.ToString().c_str(), info.sender);
        return;
    }
    // Catches the failed reads that the rigidbody and transform paths passed over with true. A
    // partial animation is let through, as its whole states have been applied and the shortfall
    // has been logged.
    if (result != PayloadResult::kPartial && !serializer.IsOK())
    {
        NetError(this, "Damaged state update for view ID %s: the values it holds were not applied",
                 m_ViewID.ToString().c_str());
        return;
    }
    // Tested first so that the ID's text isn't built for each message while tracing is off.
    if (GetNetworkManager().GetContext().log.IsTracing())
        NetLogFull(this, "Received state update for view ID %s\n", m_ViewID.ToString().c_str());
    // Becomes the base for the next delta update. In the other modes the record was never handed
    // to the serializer, so this leaves the base empty.
    m_LastReceivedState.swap(output);
}

void NetworkView::SerializeScriptState(MonoBehaviour& script, NetworkStateSerializer& serializer,
                                       const NetworkMessageInfo& info)
{
    Tamso::GameObject* const gameObject = script.GetGameObject();
    ScriptingMethod* const method = script.GetMethod(kSerializeNetworkViewSlot);
    // A script on an inactive object, without an instance or without the callback is passed over
    // silently: nothing is serialized and no error is logged.
    if (gameObject == nullptr || !gameObject->IsActive() || script.GetInstance() == nullptr || method == nullptr)
        return;
    INetworkScriptCalls* const calls = Seams::Get<INetworkScriptCalls>();
    if (calls == nullptr)
        return;
    calls->SerializeScriptState(script, *method, serializer, info);
}

void RegisterNetworkViewClass()
{
    // The two static methods are handed over as callbacks, so the RPC name registration is
    // installed and removed along with the class.
    RegisterClassImplementation<NetworkView>(&NetworkView::InitializeClass, nullptr, &NetworkView::CleanupClass);
}
