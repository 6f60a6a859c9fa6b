#pragma once

#include <cstddef>

#include "Platform/NetKit/NetKitTypes.h"
#include "Platform/NetKit/PeerAddress.h"

// The clients that joined a server's transport directly and have not said hello yet. Each takes a
// connection slot, as players do, until it says hello, leaves, or its time is over; one whose time
// is over is kept, taking no slot, until its link has ended.
class DirectJoins
{
public:
    void Add(const NetKit::PeerAddress& client, double deadline);
    // False when the client was not kept.
    bool Forget(const NetKit::PeerAddress& client);
    // Those that take a slot.
    size_t GetCount() const;
    // The clients whose time is over now: they take no slot from now on.
    NetKit::NetVector<NetKit::PeerAddress> TakeExpired(double now);
    void Clear() { m_Waiting.clear(); }

private:
    struct Waiting
    {
        NetKit::PeerAddress client;
        double deadline = 0.0;
        bool expired = false;
    };

    NetKit::NetVector<Waiting> m_Waiting;
};
