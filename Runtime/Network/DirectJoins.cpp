/*
 * Keeps the waiting clients, at most one entry per address, and separates expiry from removal.
 */
#include "Runtime/Network/DirectJoins.h"

#include <algorithm>

void DirectJoins::Add(const NetKit::PeerAddress& client, double deadline)
{
    // A client that joins again gets a new deadline and loses its expired mark, without a second
    // entry.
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

size_t DirectJoins::GetCount() const
{
    return static_cast<size_t>(
        std::count_if(m_Waiting.begin(), m_Waiting.end(), [](const Waiting& waiting) { return !waiting.expired; }));
}

NetKit::NetVector<NetKit::PeerAddress> DirectJoins::TakeExpired(double now)
{
    NetKit::NetVector<NetKit::PeerAddress> expired;
    for (Waiting& waiting : m_Waiting)
        if (!waiting.expired && waiting.deadline <= now)
        {
            // Marked, not erased, so a client is handed out once: deadline 10 expires at now 10,
            // not at 9.9.
            waiting.expired = true;
            expired.push_back(waiting.client);
        }
    return expired;
}
