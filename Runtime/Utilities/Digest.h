#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// Message digests of a byte range, computed in one call on any thread.
enum DigestKind
{
    kDigestMD5,  // 16 bytes (RFC 1321)
    kDigestSHA1  // 20 bytes (FIPS 180)
};

enum { kMaxDigestSize = 20 };

// The digest's size in bytes.
size_t GetDigestSize(DigestKind kind);
// Writes the GetDigestSize(kind) bytes of the digest of [bytes, bytes + length) to digest.
void ComputeDigest(DigestKind kind, const void* bytes, size_t length, uint8_t* digest);

// The SHA-1 digest as exactly 40 lowercase hexadecimal characters, two per byte in digest order.
EngineString ComputeSHA1Hex(const void* bytes, size_t length);
