#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The kit's cryptography over nettle: random bytes, X25519 keys, the password proof of the join
// and the session keys of a sealed link.
namespace NetKit
{
inline constexpr size_t kKeySize = 32;
inline constexpr size_t kJoinNonceSize = 32;
inline constexpr size_t kProofSize = 32;

typedef std::array<uint8_t, kKeySize> PublicKey;
typedef std::array<uint8_t, kKeySize> SecretKey;
typedef std::array<uint8_t, kJoinNonceSize> JoinNonce;
typedef std::array<uint8_t, kProofSize> PasswordProof;

struct KeyPair
{
    SecretKey secretKey = {};
    PublicKey publicKey = {};
};

// Bytes from the system's random source; false when it cannot give them.
bool FillRandom(void* data, size_t size);

// A fresh X25519 key pair; false when no random bytes could be had.
bool GenerateKeyPair(KeyPair& keys);
// The X25519 secret shared with the owner of the public key; false for a degenerate result (a
// public key of small order), which no honest peer sends.
bool ComputeSharedSecret(const SecretKey& secretKey, const PublicKey& publicKey, SecretKey& shared);

// What both sides of a join know once the challenge and the hello have crossed.
struct JoinTranscript
{
    JoinNonce connectorNonce = {};
    JoinNonce acceptorNonce = {};
    uint64_t connectorGuid = 0;
    uint64_t acceptorGuid = 0;
};

// HMAC-SHA256 keyed by the password over both nonces and both GUIDs: the password never travels.
PasswordProof ComputePasswordProof(const uint8_t* password, size_t passwordLength, const JoinTranscript& transcript);
// Compares in constant time.
bool ProofsEqual(const PasswordProof& a, const PasswordProof& b);

// The two keys of a sealed link, derived with HKDF-SHA256 from the shared secret and the join.
struct SessionKeys
{
    SecretKey connectorToAcceptor = {};
    SecretKey acceptorToConnector = {};
};
SessionKeys DeriveSessionKeys(const SecretKey& shared, const JoinTranscript& transcript);
}
