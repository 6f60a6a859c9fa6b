#pragma once

#include <chrono>
#include <cstdint>

// The host's monotonic tick counter (nanoseconds) that draw and batching times are kept in.
inline int64_t GetHostTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
