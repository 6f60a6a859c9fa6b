#pragma once

#include <cstddef>

#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"

// The clients that joined a server's transport directly and have not said hello yet. Each takes a
// connection slot, as players do, until it says hello, leaves, or its time is over.
class DirectJoins
{
public:
    void Add(const NetKit::PeerAddress& client, double deadline);
    // False when the client did not wait.
    bool Forget(const NetKit::PeerAddress& client);
    size_t GetCount() const { return m_Waiting.size(); }
    // The clients whose time is over, dropped from those waiting.
    NetKit::NetVector<NetKit::PeerAddress> TakeExpired(double now);
    void Clear() { m_Waiting.clear(); }

private:
    struct Waiting
    {
        NetKit::PeerAddress client;
        double deadline = 0.0;
    };

    NetKit::NetVector<Waiting> m_Waiting;
};
