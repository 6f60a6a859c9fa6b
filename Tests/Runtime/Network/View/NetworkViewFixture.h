#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Platform/NetKit/NetClock.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Support/MemoryTransport.h"

// A manager in its slot on the in-memory transport, and views made on game objects of their own.
namespace
{
using NetKit::PeerAddress;

double s_ViewTestTime = 1000.0;
double ViewTestClock()
{
    return s_ViewTestTime;
}

NetworkViewID AllocatedView(uint32_t id)
{
    NetworkViewID viewID;
    viewID.SetAllocatedID(id);
    return viewID;
}

const PeerAddress kFirstClient = PeerAddress::FromDotted("192.168.1.20", 41000);
const PeerAddress kSecondClient = PeerAddress::FromDotted("192.168.1.21", 41000);
const PeerAddress kServerAddress = PeerAddress::FromDotted("127.0.0.1", 25000);

// A manager in its slot on the in-memory transport, and the objects a test makes.
class NetworkViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_ViewTestTime = 1000.0;
        manager = static_cast<NetworkManager*>(Object::Produce(ClassID(NetworkManager), 0, kMemBaseObject, kCreateObjectDefault));
        manager->Reset();
        manager->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        SetManagerPtrInContext(kNetworkManagerSlot, manager);
        OwnedPtr<NetKit::NetPeerInterface, kMemNetwork> memory = TAMSO_NEW_OWNED(MemoryTransport, kMemNetwork)();
        transport = static_cast<MemoryTransport*>(memory.get());
        manager->ReplaceTransport(std::move(memory));
        manager->SetClock(&ViewTestClock);
    }

    void TearDown() override
    {
        manager->Disconnect(0);
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DeleteObject(*object);
        SetManagerPtrInContext(kNetworkManagerSlot, nullptr);
        DeleteObject(manager);
    }

    void StartServer() { ASSERT_EQ(manager->InitializeServer(8, 0, false), kConnectionNoError); }

    void JoinClient(const PeerAddress& address, uint64_t guidValue)
    {
        NetKit::PeerGuid guid;
        guid.value = guidValue;
        transport->AddLink(address, guid);
        const uint8_t hello[] = {kMsgClientHello, 0, 0, 0, 1};
        transport->Arrive(hello, sizeof(hello), address, guid);
        manager->NetworkUpdate();
    }

    // A client welcomed as player 1 with the IDs 50 to 149.
    void StartWelcomedClient()
    {
        ASSERT_EQ(manager->Connect("127.0.0.1", 25000, 0, ""), kConnectionNoError);
        transport->AddLink(kServerAddress, NetKit::PeerGuid());
        const uint8_t accepted = NetKit::kMessageConnectionAccepted;
        transport->Arrive(&accepted, 1, kServerAddress);
        NetKit::BitStream welcome;
        welcome.WriteUInt8(kMsgClientWelcome);
        for (int32_t field : {1, 0, 1, 50, 2, 1, 2})
            welcome.WriteInt32(field);
        transport->Arrive(welcome.GetData(), welcome.GetNumberOfBytesUsed(), kServerAddress);
        manager->NetworkUpdate();
        ASSERT_TRUE(manager->GetSession().IsClient());
    }

    // A game object with a transform at the position and a view observing it, in the mode.
    NetworkView& MakeView(const NetworkViewID& id, NetworkStateSynchronization mode, const Vector3f& position = Vector3f(1.0F, 2.0F, 3.0F))
    {
        Tamso::GameObject& gameObject = *Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
        m_Objects.push_back(&gameObject);
        gameObject.SetName("Viewed");
        Transform& transform = static_cast<Transform&>(Add(gameObject, ClassID(Transform)));
        transform.SetLocalPosition(position);
        NetworkView& view = static_cast<NetworkView&>(Produce(ClassID(NetworkView)));
        view.SetStateSynchronization(mode);
        gameObject.AddComponentInternal(&view);
        view.Reset();
        view.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        gameObject.Activate();
        view.SetViewID(id);
        return view;
    }

    // One state pass of the manager.
    void StatePass()
    {
        s_ViewTestTime += 1.0;
        manager->NetworkUpdate();
    }

    // The kinds of the state messages sent to the address since the last call.
    std::vector<int> TakeStateKinds(const PeerAddress& to)
    {
        std::vector<int> kinds;
        for (const MemoryTransport::Sent& sent : transport->sent)
        {
            if (sent.to == to && sent.bytes.size() > 9 && sent.bytes[0] == NetKit::kMessageTimestamp &&
                (sent.bytes[9] == kStateUpdateMessage || sent.bytes[9] == kStateInitialMessage))
                kinds.push_back(sent.bytes[9]);
        }
        return kinds;
    }
    void ForgetSent() { transport->sent.clear(); }

    // The last state message of the view sent to the address, its read position after the view ID.
    NetKit::BitStream LastStateTo(const PeerAddress& to, const NetworkViewID& view)
    {
        NetKit::BitStream found;
        for (const MemoryTransport::Sent& sent : transport->sent)
        {
            NetKit::BitStream stream(sent.bytes.data(), sent.bytes.size());
            stream.SetReadOffset(10 * 8);
            NetworkViewID id;
            if (sent.to == to && sent.bytes.size() > 9 && sent.bytes[0] == NetKit::kMessageTimestamp && id.Read(stream) &&
                id == view)
                found = stream;
        }
        EXPECT_NE(found.GetNumberOfBitsUsed(), 0u);
        return found;
    }

    static Transform& TransformOf(NetworkView& view) { return *view.GetGameObject()->GetTransform(); }

    NetworkManager* manager = nullptr;
    MemoryTransport* transport = nullptr;

protected:
    Object& Produce(int classID)
    {
        Object& object = *Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(&object);
        return object;
    }
    Tamso::Component& Add(Tamso::GameObject& gameObject, int classID)
    {
        Tamso::Component& component = static_cast<Tamso::Component&>(Produce(classID));
        component.Reset();
        gameObject.AddComponentInternal(&component);
        component.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return component;
    }

    std::vector<Object*> m_Objects;
};
}
