#include "Platform/AdKit/SessionNetwork.h"

namespace AdKit
{
SessionNetwork::SessionNetwork(AdService& service) : m_Service(service)
{
}

SessionNetwork::~SessionNetwork()
{
    for (const Session& session : m_Sessions)
        m_Service.Cancel(session.pending);
}

SessionNetwork::Connection SessionNetwork::OpenConnection(std::string_view appId, std::string_view receiver)
{
    if (appId.empty())
        return 0;
    Session session;
    session.receiver.assign(receiver.data(), receiver.size());
    m_Sessions.push_back(session);
    const Connection connection = static_cast<Connection>(m_Sessions.size());
    Fetch(connection);
    return connection;
}

bool SessionNetwork::HasLoadedAd(Connection connection) const
{
    const Session* const session = Find(connection);
    return session != nullptr && session->loaded;
}

bool SessionNetwork::ShowFullScreenAd(Connection connection)
{
    Session* const session = Find(connection);
    if (session == nullptr || !session->loaded || session->showing)
        return false;
    session->loaded = false;
    session->showing = true;
    m_Service.Send(session->receiver, kDisplayedMessage);
    session->pending = m_Service.Schedule(m_Service.GetDef().showSeconds, [this, connection] { Leave(connection, kClosedMessage); });
    return true;
}

void SessionNetwork::OpenAdLink(Connection connection)
{
    const Session* const session = Find(connection);
    if (session == nullptr || !session->showing)
        return;
    m_Service.Cancel(session->pending);
    Leave(connection, kClickedMessage);
}

bool SessionNetwork::IsShowing(Connection connection) const
{
    const Session* const session = Find(connection);
    return session != nullptr && session->showing;
}

SessionNetwork::Session* SessionNetwork::Find(Connection connection)
{
    if (connection < 1 || connection > static_cast<Connection>(m_Sessions.size()))
        return nullptr;
    return &m_Sessions[connection - 1];
}

const SessionNetwork::Session* SessionNetwork::Find(Connection connection) const
{
    return const_cast<SessionNetwork*>(this)->Find(connection);
}

void SessionNetwork::Fetch(Connection connection)
{
    Find(connection)->pending = m_Service.Schedule(m_Service.GetDef().loadSeconds, [this, connection] {
        Session* const session = Find(connection);
        session->loaded = true;
        session->pending = 0;
    });
}

void SessionNetwork::Leave(Connection connection, const char* message)
{
    Session* const session = Find(connection);
    session->showing = false;
    m_Service.Send(session->receiver, message);
    Fetch(connection);
}
}
