/*
 * Opens a kit peer from a description and feeds each packet it receives to the derived service's
 * Handle. Start has to succeed before Update has traffic to pump; Update is then called over and
 * over, by the owner or by NetServiceThread's loop.
 */
#include "Tools/NetServices/NetService.h"

#include <cstring>

namespace NetServices
{
bool NetServiceDesc::IsValid() const
{
    return maxConnections >= 1 && maxConnections <= NetKit::PeerStartup::kMaxConnections &&
           (password == nullptr || std::strlen(password) <= NetKit::kMaxPasswordLength);
}

bool NetService::Start(const NetServiceDesc& desc)
{
    if (!desc.IsValid())
        return false;
    NetKit::PeerStartup startup;
    startup.maxConnections = desc.maxConnections;
    startup.localPort = desc.port;
    startup.bindAddress = desc.bindAddress;
    if (!m_Peer.Startup(startup))
        return false;
    m_Peer.SetMaximumIncomingConnections(desc.maxConnections);
    if (desc.password != nullptr)
        m_Peer.SetIncomingPassword(reinterpret_cast<const uint8_t*>(desc.password), std::strlen(desc.password));
    return true;
}

void NetService::Update()
{
    // The loop ends at the first null packet, so one call may handle none or many.
    while (NetKit::PacketPtr packet = m_Peer.Receive(NetKit::kReceiveLeavingRPC))
        Handle(*packet);
}

bool NetService::SendTo(const NetKit::BitStream& message, const NetKit::PeerAddress& address)
{
    return m_Peer.Send(message, NetKit::kPriorityHigh, NetKit::kReliableOrdered, 0, address);
}

void NetServiceThread::Start()
{
    if (!m_Thread.IsRunning())
        m_Thread.Run(&Run, this);
}

void NetServiceThread::Stop()
{
    if (m_Thread.IsRunning())
        m_Thread.WaitForExit(true);
}

void* NetServiceThread::Run(void* self)
{
    NetServiceThread& runner = *static_cast<NetServiceThread*>(self);
    // The signal is looked at only between updates, so an Update in progress finishes before Stop
    // can return.
    while (!runner.m_Thread.IsQuitSignaled())
    {
        runner.m_Service.Update();
        Thread::Sleep(0.001);
    }
    return nullptr;
}
}
