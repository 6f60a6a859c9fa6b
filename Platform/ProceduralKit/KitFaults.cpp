/*
 * Keeps one fault flag and one call counter per operation, indexed by the enum value, so kOpCount
 * itself is out of range. KIT_CHECK reads the flag at the start of a linker call and
 * SucceedKitCall counts at its end, which leaves injected failures uncounted.
 */
#include "Platform/ProceduralKit/KitFaults.h"

#include <atomic>

#include "Platform/ProceduralKit/KitRecords.h"

namespace ProceduralKit
{
namespace
{
std::atomic<bool> s_Faults[kOpCount];
std::atomic<uint32_t> s_Calls[kOpCount];
}

void SetKitFault(KitOperation operation, bool fail)
{
    s_Faults[operation].store(fail);
}

void ClearKitFaults()
{
    for (std::atomic<bool>& fault : s_Faults)
        fault.store(false);
}

int CheckKitFault(KitOperation operation)
{
    return s_Faults[operation].load() ? kKitInjectedFault : kKitOK;
}

uint32_t GetKitCallCount(KitOperation operation)
{
    return s_Calls[operation].load();
}

void CountKitCall(KitOperation operation)
{
    s_Calls[operation].fetch_add(1);
}

int SucceedKitCall(KitOperation operation)
{
    CountKitCall(operation);
    return kKitOK;
}

void ClearKitCallCounts()
{
    for (std::atomic<uint32_t>& calls : s_Calls)
        calls.store(0);
}
}
