/*
 * Reads the monotonic clock in milliseconds and derives a number that tells one boot's clock from
 * another's.
 */
#include "Platform/NetKit/NetClock.h"

#include <cstdio>
#include <ctime>

namespace NetKit
{
NetTime GetNetTime()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345678901 ns give 12345; the fraction of a millisecond is cut off.
    return static_cast<NetTime>(now.tv_sec) * 1000u + static_cast<NetTime>(now.tv_nsec) / 1000000u;
}

namespace
{
// FNV-1a over the boot identifier's text: the monotonic clock starts again with every boot.
uint64_t ReadClockIdentity()
{
    FILE* file = std::fopen("/proc/sys/kernel/random/boot_id", "r");
    if (file == nullptr)
        return 0;
    char text[64];
    const size_t length = std::fread(text, 1, sizeof(text), file);
    std::fclose(file);
    if (length == 0)
        return 0;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<uint8_t>(text[i])) * 1099511628211ull;
    // Zero is kept for an unknown clock, so a hash of zero becomes 1.
    return hash == 0 ? 1 : hash;
}
}

uint64_t GetClockIdentity()
{
    // Read once per process; a failed read is kept too.
    static const uint64_t identity = ReadClockIdentity();
    return identity;
}
}
