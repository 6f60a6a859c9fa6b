/*
 * Keeps a table of registered blocks by address and a running total of their sizes, both behind
 * one mutex. The table is created by the first registration, so until then unregistering has
 * nothing to do. Unregistering takes the size from the table entry, which is why its caller passes
 * only the address.
 */
#include <cstdio>
#include <functional>
#include <map>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"

namespace
{
struct TrackedAllocation
{
    size_t size;
    const void* owner;
    const char* file;
    int line;
};

typedef std::map<const void*, TrackedAllocation, std::less<const void*>,
                 stl_allocator<std::pair<const void* const, TrackedAllocation>, kMemMemoryProfiler>>
    TrackingTable;

Mutex s_TrackingMutex;
TrackingTable* s_TrackingTable = nullptr;
size_t s_TrackedSize = 0;
}

void RegisterAllocation(const void* ptr, size_t size, const void* owner, const char* file, int line)
{
    Mutex::AutoLock lock(s_TrackingMutex);
    if (s_TrackingTable == nullptr)
        s_TrackingTable = TAMSO_NEW(TrackingTable, kMemNewDelete)();
    // A block without an owner is recorded as its own owner. emplace leaves an existing entry
    // unchanged, so the message below can show where the address was first registered.
    const auto [entry, inserted] = s_TrackingTable->emplace(ptr, TrackedAllocation{size, owner != nullptr ? owner : ptr, file, line});
    if (!inserted)
    {
        const TrackedAllocation& existing = entry->second;
        char message[512];
        std::snprintf(message, sizeof(message), "allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                      ptr, existing.file, existing.line, static_cast<int>(existing.size), file, line, static_cast<int>(size));
        ErrorString(message);
    }
    s_TrackedSize += size;
}

void UnregisterAllocation(const void* ptr)
{
    if (ptr == nullptr)
        return;
    Mutex::AutoLock lock(s_TrackingMutex);
    if (s_TrackingTable == nullptr)
        return;
    const auto entry = s_TrackingTable->find(ptr);
    // An address that was never registered is ignored and leaves the total alone.
    if (entry == s_TrackingTable->end())
        return;
    s_TrackedSize -= entry->second.size;
    s_TrackingTable->erase(entry);
}

size_t GetRegisteredAllocationSize()
{
    Mutex::AutoLock lock(s_TrackingMutex);
    return s_TrackedSize;
}
