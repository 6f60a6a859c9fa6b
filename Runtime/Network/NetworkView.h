#pragma once

#include <cstdint>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/PeerAddress.h"
#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Network/NetworkMessageInfo.h"
#include "Runtime/Network/NetworkStateSerializer.h"
#include "Runtime/Network/NetworkViewID.h"
#include "Runtime/Network/NetworkViewInterface.h"
#include "Runtime/Network/RPCMode.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

class MonoBehaviour;
namespace Tamso
{
class Component;
}

// How a view keeps its observed component in step.
enum NetworkStateSynchronization : int32_t
{
    kStateSyncOff = 0,
    kStateSyncReliableDeltaCompressed = 1,
    kStateSyncUnreliable = 2 // and every other value
};

// Makes a game object take part in multiplayer networking (class 148): its view ID names the
// object on every peer, it is the address of remote procedure calls, it may keep one observed
// component of its game object in step across peers (a rigid body, a transform, an animation or
// a script), it belongs to one of 32 groups, and it keeps per player whether it is in scope and
// whether the player has had its whole state.
//
// While enabled on an active game object it sits in the network manager's synchronized list
// (mode not 0) or unsynchronized list, by the mode it had when it was added; from awake on it is
// in the manager's list of all views. Main thread only.
class NetworkView : public Behaviour, public NetworkViewInterface
{
    TAMSO_OBJECT_CLASS(NetworkView, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    // The change tolerances of the built-in payloads.
    static constexpr float kPositionDelta = 0.00001F;
    static constexpr float kRotationDelta = 0.0001F;
    static constexpr float kAnimationDelta = 0.01F;

    NetworkView(MemLabelId label, ObjectCreationMode mode);
    ~NetworkView() override;

    // Installs the announcement of RPC method names to the transport.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Observes the game object's transform when nothing is observed.
    void Reset() override;
    void Update() override {}
    void AddToManager() override;
    void RemoveFromManager() override;

    Tamso::Component* GetObserved() const;
    // Null clears the reference.
    void SetObserved(Tamso::Component* component);
    NetworkStateSynchronization GetStateSynchronization() const
    {
        return static_cast<NetworkStateSynchronization>(m_StateSynchronization);
    }
    // Stored only: the view stays in the list it was put in until it is added again.
    void SetStateSynchronization(NetworkStateSynchronization mode) { m_StateSynchronization = mode; }

    // NetworkViewInterface.
    NetworkViewID GetViewID() const override { return m_ViewID; }
    void SetViewID(const NetworkViewID& id) override;
    uint32_t GetGroup() const override { return m_Group; }
    NetKit::PeerAddress GetOwnerAddress() const override { return m_OwnerAddress; }
    Tamso::GameObject* GetViewGameObject() const override { return GetGameObject(); }
    void SetInitialStateSent(int32_t initIndex, bool sent) override;
    void SetScopeIndex(int32_t initIndex, bool relevant) override;
    void ClearInitialState() override;
    void SendToAllButOwner(const NetworkStatePass& pass) override;
    void SendState(const NetworkStatePass& pass, const NetKit::PeerAddress& address, bool broadcast) override;
    void UnpackState(NetKit::BitStream& stream, const NetworkMessageInfo& info, NetworkStateMessage kind) override;

    // 0 to 31; a larger group (a negative one too, taken unsigned) is refused with an error.
    void SetGroup(uint32_t group);
    // Whether the view is in scope for the player; false, with an error, for a player the manager
    // does not know.
    bool SetScope(NetworkPlayer player, bool relevant);
    // The scope bit of the init index; an index past the bits joins in scope.
    // Both inline: a state send asks them of every player.
    bool CheckScope(int32_t initIndex)
    {
        if (initIndex >= 0 && static_cast<size_t>(initIndex) < m_ScopeBits.BitCount())
            return m_ScopeBits.Test(static_cast<size_t>(initIndex));
        return CheckScopeBeyondBits(initIndex);
    }
    bool GetInitialStateSent(int32_t initIndex) const
    {
        return initIndex >= 0 && static_cast<size_t>(initIndex) < m_InitialStateBits.BitCount() &&
               m_InitialStateBits.Test(static_cast<size_t>(initIndex));
    }
    size_t GetScopeBitCount() const { return m_ScopeBits.BitCount(); }
    bool HasReceivedInitialState() const { return m_InitialStateReceived; }

    // The state message of the kind into the stream: its header and the observed component's
    // payload, in delta mode when newState is given (against base). True when the payload wrote
    // something.
    bool PackState(const NetworkStatePass& pass, NetKit::BitStream& stream, NetworkStateRecord* newState,
                   const uint8_t* base, size_t baseLength, NetworkStateMessage kind);

    // What serializing the observed component came to: done; done for the values a shorter
    // payload held (logged); nothing serialized (an unsupported kind is logged); refused, nothing
    // applied, because a value read was not a finite number.
    enum class PayloadResult : uint8_t
    {
        kDone,
        kPartial,
        kNothing,
        kNotFinite
    };

    // Remote procedure calls from scripts (NetworkViewRPC.cpp): by mode, or to one player. The
    // arguments are the script's array of boxed values.
    void RPCCall(const char* name, RPCMode mode, ScriptingArrayPtr arguments);
    void RPCCallSpecificTarget(const char* name, NetworkPlayer target, ScriptingArrayPtr arguments);

private:
    // The kinds of observed component a state carries, tested in this order.
    enum class ObservedKind : uint8_t
    {
        kRigidbody,
        kTransform,
        kAnimation,
        kScript,
        kUnsupported
    };

    // The observed component, resolved once and kept with its kind while it lives (its destroyed
    // event drops it) and while m_Observed still names it; null when there is none.
    Tamso::Component* ResolveObserved()
    {
        if (m_ObservedCache != nullptr && m_ObservedCacheID == m_Observed.GetInstanceID())
            return m_ObservedCache;
        return ResolveObservedAnew();
    }
    // The observed component looked up again, its kind found and its destroyed event installed.
    Tamso::Component* ResolveObservedAnew();
    void ForgetObserved();
    // CheckScope for an index past the scope bits, or a negative one.
    bool CheckScopeBeyondBits(int32_t initIndex);
    static void OnObservedDestroyed(void* userData, Object* object, ObjectEventType eventType);
    template<class Visitor>
    PayloadResult SerializeObserved(NetworkStateSerializer& serializer, NetKit::BitStream& stream,
                                    const NetworkMessageInfo& info, Tamso::Component& observed, Visitor&& unsupported);
    // OnSerializeNetworkView of an active script that has one, with a stream over the serializer.
    static void SerializeScriptState(MonoBehaviour& script, NetworkStateSerializer& serializer,
                                     const NetworkMessageInfo& info);
    // Sends the packed stream to one target, through the proxy when the player is relayed.
    void SendPacked(const NetworkStatePass& pass, const NetKit::BitStream& stream, const NetworkPlayerRecord& target,
                    bool reliable, bool initial);
    // The relayed case of SendPacked, apart so that a direct send builds no relay stream.
    void SendRelayed(const NetworkStatePass& pass, const NetKit::BitStream& stream, const NetworkPlayerRecord& target,
                     NetKit::PacketReliability reliability, bool initial);

    // What a state pass reads of each view, in the order it reads it, so that the pass reaches
    // as few of the view's cache lines as it can; the receiving side's fields follow.
    Node m_ManagerNode;
    uint32_t m_Group = 0;
    int32_t m_StateSynchronization = kStateSyncReliableDeltaCompressed;
    NetKit::PeerAddress m_OwnerAddress;
    DynamicBitset m_ScopeBits;
    DynamicBitset m_InitialStateBits;
    NetworkViewID m_ViewID;
    // m_ViewID's compact form, kept with it wherever it changes: each state message carries it.
    NetworkViewID::CompactForm m_CompactViewID;
    PPtr<Tamso::Component> m_Observed;
    Tamso::Component* m_ObservedCache = nullptr;
    int m_ObservedCacheID = 0;
    ObservedKind m_ObservedKind = ObservedKind::kUnsupported;
    // The state holds a value that is not finite and this was told: until it is sent again, it
    // is not told again.
    bool m_NonFiniteStateTold = false;
    NetworkStateRecord m_LastSentState{kMemNetwork};
    // The state being packed, swapped into the last sent state once it went out.
    NetworkStateRecord m_PendingState{kMemNetwork};
    // Room in the view for the two records above, sixteen floats each, enough for a rigidbody's
    // thirteen or a transform's ten: the pass then reads and writes them next to the view's other
    // fields instead of in two allocations of their own. A record that outgrows its half moves to
    // the heap.
    static constexpr size_t kInlineStateBytes = 16 * sizeof(float);
    alignas(float) uint8_t m_InlineStates[2][kInlineStateBytes];
    NetworkStateRecord m_LastReceivedState{kMemNetwork};
    Node m_AllViewsNode;
    bool m_InitialStateReceived = false;
};

// Supplies the class to the engine's class list.
void RegisterNetworkViewClass();
