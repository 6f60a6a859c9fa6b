/*
 * Keeps the address ranges of live records in one ordered map behind a mutex, so that any address
 * can be tested against them.
 */
#include "Runtime/Mono/LiveRecordRegistry.h"

#include <cstdint>
#include <map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
// Record start to size, under the lock.
typedef std::map<uintptr_t, size_t, std::less<uintptr_t>, stl_allocator<std::pair<const uintptr_t, size_t>, kMemScriptManager>>
    LiveRecords;

struct Registry
{
    Mutex mutex;
    LiveRecords records;
};

Registry& GetRegistry()
{
    static Registry s_Registry;
    return s_Registry;
}
}

void RegisterLiveRecord(const void* record, size_t size)
{
    if (record == nullptr)
        return;
    Registry& registry = GetRegistry();
    const Mutex::AutoLock lock(registry.mutex);
    // An empty record counts as one byte, so its start address is still found. Registering the
    // same start again replaces the size.
    registry.records[reinterpret_cast<uintptr_t>(record)] = size > 0 ? size : 1;
}

void UnregisterLiveRecord(const void* record)
{
    Registry& registry = GetRegistry();
    const Mutex::AutoLock lock(registry.mutex);
    registry.records.erase(reinterpret_cast<uintptr_t>(record));
}

bool IsLiveRecordAddress(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    Registry& registry = GetRegistry();
    const Mutex::AutoLock lock(registry.mutex);
    // The nearest start at or below the address is the one before upper_bound. With records at 100
    // (size 40) and 200 (size 8), 139 gives 39 < 40 and is live, while 140 is not.
    auto after = registry.records.upper_bound(at);
    if (after == registry.records.begin())
        return false;
    const auto& [start, size] = *std::prev(after);
    return at - start < size;
}
