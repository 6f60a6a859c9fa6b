#pragma once

#include <string>
#include <vector>

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkViewInterface.h"
#include "Runtime/Scene/Behaviour.h"

// What the scripts of the test scene heard: a network message's name and its int argument.
struct HeardMessage
{
    std::string name;
    int value;

    friend bool operator==(const HeardMessage& a, const HeardMessage& b) { return a.name == b.name && a.value == b.value; }
};
std::vector<HeardMessage>& HeardMessages();
// The values heard with one message, in order.
std::vector<int> HeardValues(const std::string& name);

// Registered as MonoBehaviour (114): a script that handles every network message and records it.
class NetworkTestScript : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = ClassID(MonoBehaviour);
    using Behaviour::Behaviour;
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// Registered as NetworkView (148): the view the manager keeps lists of, with what the manager
// asked of it recorded. It links itself into the lists of TestNetworkView::manager.
class TestNetworkView : public Behaviour, public NetworkViewInterface
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = ClassID(NetworkView);
    TestNetworkView(MemLabelId label, ObjectCreationMode mode);
    int GetClassIDVirtual() const override { return kClassID; }

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    NetworkViewID GetViewID() const override { return viewID; }
    void SetViewID(const NetworkViewID& id) override { viewID = id; }
    uint32_t GetGroup() const override { return group; }
    NetKit::PeerAddress GetOwnerAddress() const override { return owner; }
    Tamso::GameObject* GetViewGameObject() const override { return GetGameObject(); }
    void SetInitialStateSent(int32_t initIndex, bool sent) override;
    void SetScopeIndex(int32_t initIndex, bool relevant) override;
    void ClearInitialState() override;
    void SendToAllButOwner(const NetworkStatePass&) override { ++sendsToAllButOwner; }
    void SendState(const NetworkStatePass&, const NetKit::PeerAddress& address, bool broadcast) override;
    void UnpackState(NetKit::BitStream& stream, const NetworkMessageInfo& info, NetworkStateMessage kind) override;

    static NetworkManager* manager;

    NetworkViewID viewID;
    uint32_t group = 0;
    NetKit::PeerAddress owner{0, 0, 0xFFFF};
    bool synchronized = true;
    int sendsToAllButOwner = 0;
    std::vector<NetKit::PeerAddress> statesSentTo;
    std::vector<NetworkMessageInfo> unpacked;
    std::vector<int> scopeIndices;
    int initialStateClears = 0;

private:
    Node m_ManagerNode;
    Node m_AllViewsNode;
};

void RegisterNetworkTestClasses();
