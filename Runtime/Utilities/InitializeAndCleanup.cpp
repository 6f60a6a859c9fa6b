/*
 * Collects callback pairs in a fixed table, sorts it by order on demand, then walks it forwards
 * for start-up and backwards for clean-up. The table and its flags have no locking.
 */
#include "Runtime/Utilities/InitializeAndCleanup.h"

#include <algorithm>

#include "Runtime/Utilities/Log.h"

namespace
{
struct InitCleanupEntry
{
    int32_t order;
    InitCleanupCallback initialize;
    InitCleanupCallback cleanup;
};

// Filled during static initialization, so it must need no constructor of its own.
constexpr int kMaxInitCleanupEntries = 64;
constinit InitCleanupEntry s_Entries[kMaxInitCleanupEntries] = {};
constinit int s_EntryCount = 0;
// Cleared by each registration, so the next run sorts again.
constinit bool s_Sorted = false;

void SortEntries()
{
    if (s_Sorted)
        return;
    // The sort is not stable: entries with equal order may run in any sequence among themselves,
    // so dependent callbacks need different orders.
    std::sort(s_Entries, s_Entries + s_EntryCount,
              [](const InitCleanupEntry& a, const InitCleanupEntry& b) { return a.order < b.order; });
    s_Sorted = true;
}
}

RegisterInitCleanupCallbacks::RegisterInitCleanupCallbacks(InitCleanupCallback initialize, InitCleanupCallback cleanup,
                                                           int32_t order)
{
    // When all 64 slots are taken the pair is dropped after the error, and neither function will
    // run.
    if (s_EntryCount == kMaxInitCleanupEntries)
    {
        ErrorString("Too many start-up and clean-up registrations");
        return;
    }
    s_Entries[s_EntryCount++] = {order, initialize, cleanup};
    s_Sorted = false;
}

void RunInitializeCallbacks()
{
    SortEntries();
    for (int i = 0; i < s_EntryCount; ++i)
    {
        if (s_Entries[i].initialize != nullptr)
            s_Entries[i].initialize();
    }
}

void RunCleanupCallbacks()
{
    SortEntries();
    for (int i = s_EntryCount - 1; i >= 0; --i)
    {
        if (s_Entries[i].cleanup != nullptr)
            s_Entries[i].cleanup();
    }
}
