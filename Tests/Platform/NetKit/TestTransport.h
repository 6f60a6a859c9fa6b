#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "Platform/NetKit/DatagramFilter.h"
#include "Platform/NetKit/PeerAddress.h"

// The network between two peers of a test, on the receiving peer's path
// (NetPeer::SetDatagramFilter): it loses every datagram from an address, or one in n of them, and
// alters the next message a datagram from an address carries on a message channel, as a hostile
// router would. Declared before the peers it is set on, so that it outlives them.
class TestTransport final : public NetKit::DatagramFilter
{
public:
    // Every datagram from the address is lost (the unassigned address: none).
    void DropFrom(const NetKit::PeerAddress& address);
    // Every n-th datagram from the address is lost (0: none).
    void LoseOneIn(const NetKit::PeerAddress& address, uint32_t n);
    // One byte of the next reliable message on a message channel from the address is flipped
    // (the ninth: the first behind a sealed packet's counter); a message sent again is left alone.
    void TamperNextMessageFrom(const NetKit::PeerAddress& address);
    size_t GetLostCount() const { return m_Lost.load(); }
    bool HasTampered() const { return m_Tampered.load(); }

    Verdict Filter(const NetKit::PeerAddress& from, uint8_t* datagram, size_t length) override;

private:
    // The reliable messages a sender's datagrams have carried, as channel << 16 | sequence number.
    struct SenderSequences
    {
        NetKit::PeerAddress address;
        std::set<uint32_t> carried;
    };

    static bool WalkReliableMessages(SenderSequences& sender, uint8_t* datagram, size_t length, bool tamper);
    SenderSequences& SequencesOf(const NetKit::PeerAddress& address);

    mutable std::mutex m_Mutex;
    std::vector<SenderSequences> m_Senders;
    NetKit::PeerAddress m_DropFrom;
    NetKit::PeerAddress m_LossFrom;
    uint32_t m_LossInterval = 0;
    uint32_t m_LossCounter = 0;
    NetKit::PeerAddress m_TamperFrom;
    bool m_TamperPending = false;
    std::atomic<size_t> m_Lost{0};
    std::atomic<bool> m_Tampered{false};
};
