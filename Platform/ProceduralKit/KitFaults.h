#pragma once

#include <cstdint>

// Fault injection and call counts, for the tests of the kit's callers: any operation can be
// made to fail on request, and the link calls are counted.
namespace ProceduralKit
{
enum KitOperation
{
    kOpCreateRendererContext,
    kOpSetRendererCallback,
    kOpHandleInit,
    kOpDescribeInput,
    kOpDescribeOutput,
    kOpSetHardwareLimits,
    kOpPushInputValue,
    kOpPushOutputs,
    kOpRun,
    kOpEndBatch,
    kOpGrabOutput,
    kOpCreateLinkerContext,
    kOpSetLinkerCallback,
    kOpCreateLinkerHandle,
    kOpPushAssemblyMemory,
    kOpShuffleOutputs,
    kOpSetConstantInput,
    kOpSelectOutputs,
    kOpLink,
    kOpCount
};

// Makes every later call of the operation fail (or succeed again).
void SetKitFault(KitOperation operation, bool fail);
void ClearKitFaults();
// kKitInjectedFault when the operation is set to fail, else kKitOK.
int CheckKitFault(KitOperation operation);

// Successful calls of the operation since the counters were cleared.
uint32_t GetKitCallCount(KitOperation operation);
void CountKitCall(KitOperation operation);
void ClearKitCallCounts();
// Counts a successful call of the operation and returns kKitOK.
int SucceedKitCall(KitOperation operation);
}

// Returns the injected fault of the operation from the calling function, if one is set.
#define KIT_CHECK(operation)                                               \
    do                                                                     \
    {                                                                      \
        if (const int fault = ProceduralKit::CheckKitFault(operation))     \
            return fault;                                                  \
    } while (false)
