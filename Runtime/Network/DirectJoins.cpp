#include "Runtime/Network/DirectJoins.h"

#include <algorithm>

void DirectJoins::Add(const NetKit::PeerAddress& client, double deadline)
{
    Forget(client);
    m_Waiting.push_back({client, deadline});
}

bool DirectJoins::Forget(const NetKit::PeerAddress& client)
{
    const auto found = std::find_if(m_Waiting.begin(), m_Waiting.end(),
                                    [&client](const Waiting& waiting) { return waiting.client == client; });
    if (found == m_Waiting.end())
        return false;
    m_Waiting.erase(found);
    return true;
}

NetKit::NetVector<NetKit::PeerAddress> DirectJoins::TakeExpired(double now)
{
    NetKit::NetVector<NetKit::PeerAddress> expired;
    for (const Waiting& waiting : m_Waiting)
        if (waiting.deadline <= now)
            expired.push_back(waiting.client);
    m_Waiting.erase(std::remove_if(m_Waiting.begin(), m_Waiting.end(),
                                   [now](const Waiting& waiting) { return waiting.deadline <= now; }),
                    m_Waiting.end());
    return expired;
}
