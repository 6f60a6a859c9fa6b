/*
 * Seals and opens the packets of a link, with replay protection per stream. Seal numbers a packet,
 * writes stream and counter as its eight header bytes and builds the nonce from those same bytes,
 * so Open can rebuild it from the packet alone. Open tries the cheap refusals first, then decrypts
 * and compares the tag, and records the counter last. No lock is taken, so two Seal calls or two
 * Open calls on one object must not overlap.
 */
#include "Platform/NetKit/LinkCipher.h"

#include <nettle/chacha-poly1305.h>
#include <nettle/memops.h>

#include <algorithm>
#include <cstring>

namespace NetKit
{
namespace
{
constexpr unsigned kCounterBits = 56;
constexpr uint64_t kCounterMask = (uint64_t(1) << kCounterBits) - 1;

// The nonce of a packet: its eight header bytes behind four zero bytes.
void MakeNonce(const uint8_t* header, uint8_t (&nonce)[CHACHA_POLY1305_NONCE_SIZE])
{
    std::memset(nonce, 0, sizeof(nonce));
    std::memcpy(nonce + 4, header, 8);
}
}

LinkCipher::LinkCipher(const SecretKey& sendKey, const SecretKey& receiveKey)
    : m_SendKey(sendKey), m_ReceiveKey(receiveKey)
{
    static_assert(CHACHA_POLY1305_DIGEST_SIZE == 16 && CHACHA_POLY1305_KEY_SIZE == kKeySize);
}

void LinkCipher::Seal(const uint8_t* plain, size_t length, uint8_t* sealed, uint8_t stream)
{
    const uint64_t counter = m_SendCounters[stream]++ & kCounterMask;
    // Stream 2 with counter 5 gives the header bytes 02 00 00 00 00 00 00 05.
    const uint64_t header = (uint64_t(stream) << kCounterBits) | counter;
    for (int i = 0; i < 8; ++i)
        sealed[i] = static_cast<uint8_t>(header >> (56 - 8 * i));
    uint8_t nonce[CHACHA_POLY1305_NONCE_SIZE];
    MakeNonce(sealed, nonce);
    chacha_poly1305_ctx context;
    chacha_poly1305_set_key(&context, m_SendKey.data());
    chacha_poly1305_set_nonce(&context, nonce);
    chacha_poly1305_encrypt(&context, length, sealed + 8, plain);
    chacha_poly1305_digest(&context, CHACHA_POLY1305_DIGEST_SIZE, sealed + 8 + length);
}

bool LinkCipher::Open(const uint8_t* sealed, size_t length, uint8_t* plain, uint8_t channel)
{
    if (length < kOverhead)
        return false;
    const uint8_t stream = sealed[0];
    if (SealStreamChannel(stream) != channel)
        return false;
    uint64_t counter = 0;
    for (int i = 1; i < 8; ++i)
        counter = (counter << 8) | sealed[i];
    const auto found = std::find_if(m_Windows.begin(), m_Windows.end(),
                                    [stream](const ReceiveWindow& window) { return window.stream == stream; });
    // A stream without a window yet has received nothing, so each of its counters counts as fresh.
    if (found != m_Windows.end() && !found->IsFresh(counter))
        return false;
    const size_t plainLength = length - kOverhead;
    uint8_t nonce[CHACHA_POLY1305_NONCE_SIZE];
    MakeNonce(sealed, nonce);
    chacha_poly1305_ctx context;
    chacha_poly1305_set_key(&context, m_ReceiveKey.data());
    chacha_poly1305_set_nonce(&context, nonce);
    chacha_poly1305_decrypt(&context, plainLength, plain, sealed + 8);
    uint8_t tag[CHACHA_POLY1305_DIGEST_SIZE];
    chacha_poly1305_digest(&context, sizeof(tag), tag);
    // The header needs no tag of its own: a changed stream or counter changes the nonce, and the
    // tag no longer matches.
    if (!memeql_sec(tag, sealed + 8 + plainLength, sizeof(tag)))
        return false;
    // Marked only once the tag matches; otherwise a forged high counter would push the window past
    // genuine packets. A stream's window is also first made here.
    WindowOf(stream).MarkReceived(counter);
    return true;
}

LinkCipher::ReceiveWindow& LinkCipher::WindowOf(uint8_t stream)
{
    for (ReceiveWindow& window : m_Windows)
        if (window.stream == stream)
            return window;
    ReceiveWindow& made = m_Windows.emplace_back();
    made.stream = stream;
    return made;
}

bool LinkCipher::ReceiveWindow::IsFresh(uint64_t counter) const
{
    if (!receivedAny || counter > highestReceived)
        return true;
    const uint64_t age = highestReceived - counter;
    if (age >= kReplayWindow)
        return false;
    return (bits[age / 64] & (uint64_t(1) << (age % 64))) == 0;
}

void LinkCipher::ReceiveWindow::MarkReceived(uint64_t counter)
{
    constexpr size_t kWords = kReplayWindow / 64;
    if (!receivedAny || counter > highestReceived)
    {
        const uint64_t shift = receivedAny ? counter - highestReceived : kReplayWindow;
        if (shift >= kReplayWindow)
            std::memset(bits, 0, sizeof(bits));
        else
        {
            const size_t words = static_cast<size_t>(shift / 64);
            const unsigned bitShift = static_cast<unsigned>(shift % 64);
            // Ages the bitmap in place, from the top word down, because each word reads lower ones
            // that must still hold their old values. From highest 100 to counter 170 the shift is
            // 70: one word and 6 bits, so bit 0 moves to bit 70, which again stands for counter
            // 100.
            for (size_t i = kWords; i-- > 0;)
            {
                uint64_t value = i >= words ? bits[i - words] << bitShift : 0;
                // Without the zero test the shift below would be by 64 bits, which is undefined.
                if (bitShift != 0 && i > words)
                    value |= bits[i - words - 1] >> (64 - bitShift);
                bits[i] = value;
            }
        }
        highestReceived = counter;
        receivedAny = true;
    }
    const uint64_t age = highestReceived - counter;
    bits[age / 64] |= uint64_t(1) << (age % 64);
}
}
