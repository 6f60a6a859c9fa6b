#pragma once

#include <cstddef>
#include <cstdint>

// The native halves of the profiler calls. This build has no profiler: it reports itself absent,
// its requests do nothing, and only the memory manager's totals are real.

inline constexpr const char* kProfilerUnsupportedMessage = "Profiler is not supported in this build";

// The memory manager's totals in bytes, read together: unused is reserved minus allocated of the
// same reading. Each is a 32-bit count and stops at the largest one instead of wrapping.
struct ScriptMemoryTotals
{
    uint32_t allocated = 0;
    uint32_t reserved = 0;
    uint32_t unusedReserved = 0;
};
ScriptMemoryTotals ReadScriptMemoryTotals();
// The 32-bit count of a byte total: the largest count for a larger total.
uint32_t SaturatedMemoryCount(size_t bytes);

void RefuseProfilerSetting();
inline void IgnoreProfilerRequest() {}
