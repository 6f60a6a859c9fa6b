/*
 * Gives the peer tests their startup settings, addresses and polling loops. Receive does not
 * block, so WaitFor and DrainFor call it over and over and sleep a millisecond whenever nothing is
 * there. Both take packets out of the peer for good.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Platform/NetKit/NetPeer.h"

// Peers of one process on 127.0.0.1 with ports the system picks, and bounded waits for what
// they report.
namespace PeerFixture
{
using Clock = std::chrono::steady_clock;
inline constexpr std::chrono::seconds kDeadline{10};

inline NetKit::PeerStartup LoopbackStartup(uint16_t maxConnections = 8)
{
    NetKit::PeerStartup startup;
    startup.maxConnections = maxConnections;
    // Binding to loopback keeps the test's traffic on this machine.
    startup.bindAddress = "127.0.0.1";
    return startup;
}

inline NetKit::PeerAddress AddressOf(const NetKit::NetPeer& peer)
{
    // The peer must have been started, since its port is known only then.
    return NetKit::PeerAddress::FromDotted("127.0.0.1", peer.GetBoundPort());
}

inline uint8_t IDOf(const NetKit::NetPacket& packet)
{
    return packet.GetFirstByte();
}

// The next packet with the ID, or null at the deadline; packets before it are kept in skipped.
inline OwnedPtr<NetKit::NetPacket, kMemNetwork> WaitFor(NetKit::NetPeer& peer, uint8_t id,
                                                        std::vector<uint8_t>* skipped = nullptr,
                                                        NetKit::ReceiveMode mode = NetKit::kReceiveLeavingRPC,
                                                        std::chrono::milliseconds limit = kDeadline)
{
    // Fixed once for the whole wait, so a stream of other packets cannot prolong it.
    const Clock::time_point deadline = Clock::now() + limit;
    while (Clock::now() < deadline)
    {
        OwnedPtr<NetKit::NetPacket, kMemNetwork> packet = peer.Receive(mode);
        if (packet == nullptr)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        // Compares the first byte only: a message behind a timestamp is found by
        // kMessageTimestamp, not by its own ID.
        if (IDOf(*packet) == id)
            return packet;
        if (skipped != nullptr)
            skipped->push_back(IDOf(*packet));
    }
    return nullptr;
}

// Everything the peer reports within the time, as IDs.
inline std::vector<uint8_t> DrainFor(NetKit::NetPeer& peer, std::chrono::milliseconds time,
                                     NetKit::ReceiveMode mode = NetKit::kReceiveLeavingRPC)
{
    std::vector<uint8_t> ids;
    // Always runs the full time, even when packets arrive early, which suits checks that something
    // does not happen.
    const Clock::time_point end = Clock::now() + time;
    while (Clock::now() < end)
    {
        if (OwnedPtr<NetKit::NetPacket, kMemNetwork> packet = peer.Receive(mode))
            ids.push_back(IDOf(*packet));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ids;
}

// True only means that the attempt has begun. Whether it succeeded comes later as a packet, to be
// awaited with WaitFor.
inline bool Connect(NetKit::NetPeer& client, const NetKit::NetPeer& server, const char* password = nullptr)
{
    NetKit::ConnectDesc connect;
    connect.host = "127.0.0.1";
    connect.port = server.GetBoundPort();
    if (password != nullptr)
    {
        connect.password = reinterpret_cast<const uint8_t*>(password);
        // The length leaves out the terminator, and without a password both fields keep their
        // defaults.
        connect.passwordLength = std::char_traits<char>::length(password);
    }
    return client.Connect(connect);
}
}
