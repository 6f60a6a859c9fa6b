#include "NetworkTestClasses.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Scene/MessageHandler.h"

std::vector<HeardMessage>& HeardMessages()
{
    static std::vector<HeardMessage> messages;
    return messages;
}

std::vector<int> HeardValues(const std::string& name)
{
    std::vector<int> values;
    for (const HeardMessage& message : HeardMessages())
    {
        if (message.name == name)
            values.push_back(message.value);
    }
    return values;
}

namespace
{
bool IsNetworkMessage(const std::string& name)
{
    for (const char* network : {"OnServerInitialized", "OnPlayerConnected", "OnConnectedToServer", "OnPlayerDisconnected",
                                "OnDisconnectedFromServer", "OnFailedToConnect", "OnFailedToConnectToMasterServer",
                                "OnDisconnectedFromMasterServer", "OnMasterServerEvent"})
    {
        if (name == network)
            return true;
    }
    return false;
}

void RecordMessage(Object*, int messageID, MessageData& data)
{
    const std::string name = GetMessageHandler().GetMessageName(messageID);
    if (IsNetworkMessage(name))
        HeardMessages().push_back({name, static_cast<int>(static_cast<int32_t>(data.data))});
}

bool HandlesMessage(Object*, int messageID, MessageData&)
{
    return IsNetworkMessage(GetMessageHandler().GetMessageName(messageID));
}
}

void NetworkTestScript::InitializeClass()
{
    RegisterAllMessagesCallback(kClassID, &RecordMessage, &HandlesMessage);
}

NetworkManager* TestNetworkView::manager = nullptr;

TestNetworkView::TestNetworkView(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ManagerNode(this), m_AllViewsNode(this)
{
}

void TestNetworkView::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    if (manager != nullptr)
        manager->GetStateSync().AddView(m_AllViewsNode);
}

void TestNetworkView::AddToManager()
{
    if (manager == nullptr)
        return;
    if (synchronized)
        manager->GetStateSync().AddSyncedView(m_ManagerNode);
    else
        manager->GetStateSync().AddUnsyncedView(m_ManagerNode);
}

void TestNetworkView::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void TestNetworkView::SetInitialStateSent(int32_t, bool) {}

void TestNetworkView::SetScopeIndex(int32_t initIndex, bool relevant)
{
    if (relevant)
        scopeIndices.push_back(initIndex);
}

void TestNetworkView::ClearInitialState()
{
    ++initialStateClears;
    owner.binaryAddress = 0;
}

void TestNetworkView::SendState(const NetworkStatePass&, const NetKit::PeerAddress& address, bool)
{
    statesSentTo.push_back(address);
}

void TestNetworkView::UnpackState(NetKit::BitStream&, const NetworkMessageInfo& info, NetworkStateMessage)
{
    unpacked.push_back(info);
}

void RegisterNetworkTestClasses()
{
    RegisterClassImplementation<NetworkTestScript>(&NetworkTestScript::InitializeClass);
    RegisterClassImplementation<TestNetworkView>();
}
