/*
 * Provides the join's cryptography with Nettle: random bytes, Curve25519 key pairs and shared
 * secrets, a password proof and the session keys. Proof and keys both depend on the transcript, so
 * the two sides must fill it by role, connector and acceptor, and not as own and other, or their
 * results differ. Key generation and key agreement work on a local result and set the output only
 * on success.
 */
#include "Platform/NetKit/KitCrypto.h"

#include <nettle/curve25519.h>
#include <nettle/hkdf.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace NetKit
{
namespace
{
// Distinct labels separate the proof from the session keys, though both use the same transcript.
// Both sides need identical text; the terminating zero is left out.
const char kProofLabel[] = "tamso netkit join proof";
const char kSessionLabel[] = "tamso netkit session keys";

// The transcript's bytes in a fixed order: both nonces, then both GUIDs big-endian.
size_t WriteTranscript(const JoinTranscript& transcript, uint8_t* out)
{
    uint8_t* at = out;
    std::memcpy(at, transcript.connectorNonce.data(), kJoinNonceSize);
    at += kJoinNonceSize;
    std::memcpy(at, transcript.acceptorNonce.data(), kJoinNonceSize);
    at += kJoinNonceSize;
    for (const uint64_t guid : {transcript.connectorGuid, transcript.acceptorGuid})
        for (int shift = 56; shift >= 0; shift -= 8)
            *at++ = static_cast<uint8_t>(guid >> shift);
    return static_cast<size_t>(at - out);
}

// The 16 is two GUIDs of 8 bytes. The buffers passed to WriteTranscript are sized by this, so it
// must follow any change there.
constexpr size_t kTranscriptSize = 2 * kJoinNonceSize + 16;
}

bool FillRandom(void* data, size_t size)
{
    uint8_t* at = static_cast<uint8_t*>(data);
    while (size > 0)
    {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on until the buffer is full.
        const ssize_t got = getrandom(at, size, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool GenerateKeyPair(KeyPair& keys)
{
    KeyPair made;
    if (!FillRandom(made.secretKey.data(), kKeySize))
        return false;
    // Puts the scalar into Curve25519's form: a multiple of 8, with bit 255 clear and bit 254 set.
    made.secretKey[0] &= 248;
    made.secretKey[31] &= 127;
    made.secretKey[31] |= 64;
    curve25519_mul_g(made.publicKey.data(), made.secretKey.data());
    keys = made;
    return true;
}

bool ComputeSharedSecret(const SecretKey& secretKey, const PublicKey& publicKey, SecretKey& shared)
{
    SecretKey result;
    curve25519_mul(result.data(), secretKey.data(), publicKey.data());
    const SecretKey zero = {};
    // A public key of low order gives an all-zero result whatever the secret key is, so such a
    // secret is refused.
    if (memeql_sec(result.data(), zero.data(), kKeySize))
        return false;
    shared = result;
    return true;
}

PasswordProof ComputePasswordProof(const uint8_t* password, size_t passwordLength, const JoinTranscript& transcript)
{
    uint8_t message[kTranscriptSize];
    const size_t length = WriteTranscript(transcript, message);
    hmac_sha256_ctx context;
    // The password is the HMAC key and the transcript the message, so a proof fits only these
    // nonces and GUIDs.
    hmac_sha256_set_key(&context, passwordLength, password);
    hmac_sha256_update(&context, sizeof(kProofLabel) - 1, reinterpret_cast<const uint8_t*>(kProofLabel));
    hmac_sha256_update(&context, length, message);
    PasswordProof proof;
    hmac_sha256_digest(&context, proof.size(), proof.data());
    return proof;
}

bool ProofsEqual(const PasswordProof& a, const PasswordProof& b)
{
    // The comparison takes the same time wherever the bytes differ, unlike memcmp.
    return memeql_sec(a.data(), b.data(), kProofSize) != 0;
}

SessionKeys DeriveSessionKeys(const SecretKey& shared, const JoinTranscript& transcript)
{
    uint8_t salt[2 * kJoinNonceSize];
    std::memcpy(salt, transcript.connectorNonce.data(), kJoinNonceSize);
    std::memcpy(salt + kJoinNonceSize, transcript.acceptorNonce.data(), kJoinNonceSize);
    uint8_t info[sizeof(kSessionLabel) - 1 + kTranscriptSize];
    std::memcpy(info, kSessionLabel, sizeof(kSessionLabel) - 1);
    const size_t infoLength = sizeof(kSessionLabel) - 1 + WriteTranscript(transcript, info + sizeof(kSessionLabel) - 1);

    hmac_sha256_ctx context;
    uint8_t pseudoRandomKey[SHA256_DIGEST_SIZE];
    hmac_sha256_set_key(&context, sizeof(salt), salt);
    // HKDF's first step condenses the shared secret under the nonces as salt; the casts fit the
    // typed HMAC functions to Nettle's generic callbacks.
    hkdf_extract(&context, reinterpret_cast<nettle_hash_update_func*>(&hmac_sha256_update),
                 reinterpret_cast<nettle_hash_digest_func*>(&hmac_sha256_digest), SHA256_DIGEST_SIZE, shared.size(),
                 shared.data(), pseudoRandomKey);
    uint8_t material[2 * kKeySize];
    // The context is keyed anew, since expansion runs under the extracted key and not the salt.
    hmac_sha256_set_key(&context, sizeof(pseudoRandomKey), pseudoRandomKey);
    hkdf_expand(&context, reinterpret_cast<nettle_hash_update_func*>(&hmac_sha256_update),
                reinterpret_cast<nettle_hash_digest_func*>(&hmac_sha256_digest), SHA256_DIGEST_SIZE, infoLength, info,
                sizeof(material), material);
    SessionKeys keys;
    // One key per direction, assigned by role, so that one side's sending key is the other's
    // receiving key.
    std::memcpy(keys.connectorToAcceptor.data(), material, kKeySize);
    std::memcpy(keys.acceptorToConnector.data(), material + kKeySize, kKeySize);
    return keys;
}
}
