/*
 * Reads the memory manager's totals for scripts and answers profiler settings with an error.
 */
#include "Bindings/Core/ProfilerCalls.h"

#include <algorithm>
#include <limits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

uint32_t SaturatedMemoryCount(size_t bytes)
{
    // The limit is applied before narrowing: 5,000,000,000 bytes give 4,294,967,295, where a plain
    // cast would wrap to 705,032,704.
    return static_cast<uint32_t>(std::min<size_t>(bytes, std::numeric_limits<uint32_t>::max()));
}

ScriptMemoryTotals ReadScriptMemoryTotals()
{
    const MemoryManager& manager = GetMemoryManager();
    ScriptMemoryTotals totals;
    totals.allocated = SaturatedMemoryCount(manager.GetTotalAllocatedMemory());
    totals.reserved = SaturatedMemoryCount(manager.GetTotalReservedMemory());
    // The comparison guards the unsigned subtraction: 100 reserved and 120 allocated give 0
    // instead of wrapping.
    totals.unusedReserved = totals.reserved > totals.allocated ? totals.reserved - totals.allocated : 0;
    return totals;
}

void RefuseProfilerSetting()
{
    ErrorString(kProfilerUnsupportedMessage);
}
