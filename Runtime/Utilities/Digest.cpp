/*
 * Computes MD5 or SHA-1 in one pass through nettle's init, update and digest steps, with the
 * context on the stack; the hexadecimal form builds on the raw one.
 */
#include "Runtime/Utilities/Digest.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>

#include "Runtime/Utilities/Word.h"

size_t GetDigestSize(DigestKind kind)
{
    // Any kind other than MD5 counts as SHA-1, matching the branch in ComputeDigest, so size and
    // output agree.
    return kind == kDigestMD5 ? MD5_DIGEST_SIZE : SHA1_DIGEST_SIZE;
}

void ComputeDigest(DigestKind kind, const void* bytes, size_t length, uint8_t* digest)
{
    // For an empty range the caller's pointer is ignored.
    const uint8_t* data = length != 0 ? static_cast<const uint8_t*>(bytes) : nullptr;
    if (kind == kDigestMD5)
    {
        md5_ctx context;
        md5_init(&context);
        md5_update(&context, length, data);
        md5_digest(&context, MD5_DIGEST_SIZE, digest);
    }
    else
    {
        sha1_ctx context;
        sha1_init(&context);
        sha1_update(&context, length, data);
        sha1_digest(&context, SHA1_DIGEST_SIZE, digest);
    }
}

EngineString ComputeSHA1Hex(const void* bytes, size_t length)
{
    uint8_t digest[kMaxDigestSize];
    ComputeDigest(kDigestSHA1, bytes, length, digest);
    return BytesToHexString(digest, GetDigestSize(kDigestSHA1));
}
