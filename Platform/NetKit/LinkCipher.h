#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/NetKit/KitCrypto.h"
#include "Platform/NetKit/NetKitTypes.h"

namespace NetKit
{
// Seals the packets of one link with ChaCha20-Poly1305, a key and a counter per direction. A
// sealed packet is its 64-bit counter (big-endian), the ciphertext and the 16-byte tag; the
// counter is the nonce. Packets may arrive in any order within a window of the last 1024
// counters; an altered packet, a replayed one and one older than the window are refused.
class LinkCipher
{
public:
    static constexpr size_t kOverhead = 8 + 16;
    static constexpr uint64_t kReplayWindow = 1024;

    LinkCipher(const SecretKey& sendKey, const SecretKey& receiveKey);

    // The sealed form of the plain bytes into sealed, which holds length + kOverhead bytes.
    void Seal(const uint8_t* plain, size_t length, uint8_t* sealed);
    // The plain bytes of a sealed packet into plain, which holds length - kOverhead bytes; false,
    // plain unspecified, when the packet is refused (and for one shorter than kOverhead).
    bool Open(const uint8_t* sealed, size_t length, uint8_t* plain);

private:
    bool IsFresh(uint64_t counter) const;
    void MarkReceived(uint64_t counter);

    SecretKey m_SendKey;
    SecretKey m_ReceiveKey;
    uint64_t m_SendCounter = 0;
    // Bit i of the window: counter (m_HighestReceived - i) arrived.
    uint64_t m_HighestReceived = 0;
    bool m_ReceivedAny = false;
    uint64_t m_Window[kReplayWindow / 64] = {};
};
}
