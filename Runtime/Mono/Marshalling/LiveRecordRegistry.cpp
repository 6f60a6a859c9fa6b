#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"

#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Threads/Mutex.h"

namespace
{
struct LiveRecord
{
    size_t size = 1;
    int holds = 0;
};

// Record start to its extent and holds, under the lock.
typedef std::map<uintptr_t, LiveRecord, std::less<uintptr_t>, stl_allocator<std::pair<const uintptr_t, LiveRecord>, kMemScriptManager>>
    LiveRecords;
typedef std::set<uintptr_t, std::less<uintptr_t>, stl_allocator<uintptr_t, kMemScriptManager>> OfferedRecords;

struct Registry
{
    Mutex mutex;
    LiveRecords records;
    OfferedRecords offered;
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
    LiveRecord& live = registry.records[reinterpret_cast<uintptr_t>(record)];
    live.size = size > 0 ? size : 1;
    ++live.holds;
}

bool UnregisterLiveRecord(const void* record)
{
    Registry& registry = GetRegistry();
    const Mutex::AutoLock lock(registry.mutex);
    const auto found = registry.records.find(reinterpret_cast<uintptr_t>(record));
    if (found == registry.records.end())
        return false;
    if (--found->second.holds == 0)
        registry.records.erase(found);
    return true;
}

bool IsLiveRecordAddress(const void* address)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    Registry& registry = GetRegistry();
    const Mutex::AutoLock lock(registry.mutex);
    auto after = registry.records.upper_bound(at);
    if (after == registry.records.begin())
        return false;
    const auto& [start, live] = *std::prev(after);
    return at - start < live.size;
}

void OfferLiveRecord(const void* record)
{
    if (record == nullptr)
        return;
    Registry& registry = GetRegistry();
    const Mutex::AutoLock lock(registry.mutex);
    registry.offered.insert(reinterpret_cast<uintptr_t>(record));
}

bool ClaimOfferedRecord(const void* record)
{
    Registry& registry = GetRegistry();
    const Mutex::AutoLock lock(registry.mutex);
    return registry.offered.erase(reinterpret_cast<uintptr_t>(record)) != 0;
}

void* CheckedRecordAddress(void* address)
{
    if (kCheckLiveRecords && address != nullptr && !IsLiveRecordAddress(address))
        RaiseNullExceptionEmpty();
    return address;
}
