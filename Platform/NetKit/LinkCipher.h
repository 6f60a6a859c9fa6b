#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/NetKitTypes.h"

namespace NetKit
{
// The stream a sealed packet travels in: its ENet channel, and for the channel of plain messages
// whether it is unsequenced. Each stream keeps its own counter and replay window, so that a
// packet one stream delivers late (a reliable one sent again after a loss) never looks stale
// beside the packets of another stream.
constexpr uint8_t SealStream(uint8_t channel, bool unsequenced)
{
    return static_cast<uint8_t>(channel * 2 + (unsequenced ? 1 : 0));
}
constexpr uint8_t SealStreamChannel(uint8_t stream)
{
    return static_cast<uint8_t>(stream / 2);
}

// Seals the packets of one link with ChaCha20-Poly1305, a key per direction. A sealed packet is
// its stream (one byte) and its 56-bit counter in that stream, big-endian, then the ciphertext
// and the 16-byte tag; stream and counter are the nonce. Within a stream packets may arrive in any
// order within a window of the last 1024 counters; an altered packet, a replayed one, one older
// than its stream's window and one that arrives on another channel than its stream's are
// refused.
class LinkCipher
{
public:
    static constexpr size_t kOverhead = 8 + 16;
    static constexpr uint64_t kReplayWindow = 1024;

    LinkCipher(const SecretKey& sendKey, const SecretKey& receiveKey);

    // The sealed form of the plain bytes into sealed, which holds length + kOverhead bytes.
    void Seal(const uint8_t* plain, size_t length, uint8_t* sealed, uint8_t stream = 0);
    // The plain bytes of a sealed packet that arrived on the channel into plain, which holds
    // length - kOverhead bytes; false, plain unspecified, when the packet is refused (and for one
    // shorter than kOverhead).
    bool Open(const uint8_t* sealed, size_t length, uint8_t* plain, uint8_t channel = 0);

private:
    // What one stream has received.
    struct ReceiveWindow
    {
        uint8_t stream = 0;
        bool receivedAny = false;
        uint64_t highestReceived = 0;
        // Bit i: counter (highestReceived - i) arrived.
        uint64_t bits[kReplayWindow / 64] = {};

        bool IsFresh(uint64_t counter) const;
        void MarkReceived(uint64_t counter);
    };
    static constexpr size_t kStreamCount = 256;

    ReceiveWindow& WindowOf(uint8_t stream);

    SecretKey m_SendKey;
    SecretKey m_ReceiveKey;
    uint64_t m_SendCounters[kStreamCount] = {};
    // The streams that have received, in the order they first did.
    NetVector<ReceiveWindow> m_Windows;
};
}
