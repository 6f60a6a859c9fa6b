#include "Platform/NetKit/LinkCipher.h"

#include <nettle/chacha-poly1305.h>
#include <nettle/memops.h>

#include <cstring>

namespace NetKit
{
namespace
{
void MakeNonce(uint64_t counter, uint8_t (&nonce)[CHACHA_POLY1305_NONCE_SIZE])
{
    std::memset(nonce, 0, sizeof(nonce));
    for (int i = 0; i < 8; ++i)
        nonce[4 + i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
}
}

LinkCipher::LinkCipher(const SecretKey& sendKey, const SecretKey& receiveKey)
    : m_SendKey(sendKey), m_ReceiveKey(receiveKey)
{
    static_assert(CHACHA_POLY1305_DIGEST_SIZE == 16 && CHACHA_POLY1305_KEY_SIZE == kKeySize);
}

void LinkCipher::Seal(const uint8_t* plain, size_t length, uint8_t* sealed)
{
    const uint64_t counter = m_SendCounter++;
    uint8_t* at = sealed;
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<uint8_t>(counter >> (56 - 8 * i));
    uint8_t nonce[CHACHA_POLY1305_NONCE_SIZE];
    MakeNonce(counter, nonce);
    chacha_poly1305_ctx context;
    chacha_poly1305_set_key(&context, m_SendKey.data());
    chacha_poly1305_set_nonce(&context, nonce);
    chacha_poly1305_encrypt(&context, length, at + 8, plain);
    chacha_poly1305_digest(&context, CHACHA_POLY1305_DIGEST_SIZE, at + 8 + length);
}

bool LinkCipher::Open(const uint8_t* sealed, size_t length, uint8_t* plain)
{
    if (length < kOverhead)
        return false;
    uint64_t counter = 0;
    for (int i = 0; i < 8; ++i)
        counter = (counter << 8) | sealed[i];
    if (!IsFresh(counter))
        return false;
    const size_t plainLength = length - kOverhead;
    uint8_t nonce[CHACHA_POLY1305_NONCE_SIZE];
    MakeNonce(counter, nonce);
    chacha_poly1305_ctx context;
    chacha_poly1305_set_key(&context, m_ReceiveKey.data());
    chacha_poly1305_set_nonce(&context, nonce);
    chacha_poly1305_decrypt(&context, plainLength, plain, sealed + 8);
    uint8_t tag[CHACHA_POLY1305_DIGEST_SIZE];
    chacha_poly1305_digest(&context, sizeof(tag), tag);
    if (!memeql_sec(tag, sealed + 8 + plainLength, sizeof(tag)))
        return false;
    MarkReceived(counter);
    return true;
}

bool LinkCipher::IsFresh(uint64_t counter) const
{
    if (!m_ReceivedAny || counter > m_HighestReceived)
        return true;
    const uint64_t age = m_HighestReceived - counter;
    if (age >= kReplayWindow)
        return false;
    return (m_Window[age / 64] & (uint64_t(1) << (age % 64))) == 0;
}

void LinkCipher::MarkReceived(uint64_t counter)
{
    constexpr size_t kWords = kReplayWindow / 64;
    if (!m_ReceivedAny || counter > m_HighestReceived)
    {
        const uint64_t shift = m_ReceivedAny ? counter - m_HighestReceived : kReplayWindow;
        if (shift >= kReplayWindow)
            std::memset(m_Window, 0, sizeof(m_Window));
        else
        {
            const size_t words = static_cast<size_t>(shift / 64);
            const unsigned bits = static_cast<unsigned>(shift % 64);
            for (size_t i = kWords; i-- > 0;)
            {
                uint64_t value = i >= words ? m_Window[i - words] << bits : 0;
                if (bits != 0 && i > words)
                    value |= m_Window[i - words - 1] >> (64 - bits);
                m_Window[i] = value;
            }
        }
        m_HighestReceived = counter;
        m_ReceivedAny = true;
    }
    const uint64_t age = m_HighestReceived - counter;
    m_Window[age / 64] |= uint64_t(1) << (age % 64);
}
}
