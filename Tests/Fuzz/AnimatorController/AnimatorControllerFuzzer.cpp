// Binary read of an animator controller from arbitrary bytes (damaged counts, records, blend
// trees, value stores, names and clip references, and stored sizes): it must never crash or
// take memory beyond what the bytes can hold; a block it keeps holds together (every index
// inside its array) and serves the bindings build; and what it kept reads back to the same
// bytes.
#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Controllers/AnimatorController.h"
#include "Runtime/Animation/Stored/ControllerConstantTransfer.h"
#include "Runtime/Animation/LegacyAnimationModule.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Tests/Fuzz/FuzzObjects.h"
#include "Tests/Support/SilentConsole.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeMemory();
    SilenceConsole();
    RunInitializeCallbacks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);

    AnimatorController* const controller = FuzzObjects::New<AnimatorController>();
    FuzzObjects::Read(*controller, bytes);
    if (const velmoro::ControllerConstant* block = controller->GetAsset())
    {
        if (CheckControllerConstant(*block) != nullptr)
            __builtin_trap();
    }
    controller->AwakeAfterLoad(kDidLoadFromDisk);
    (void)controller->StringFromID(0);

    FuzzObjects::CheckWrittenFormReadsBack(*controller);
    TAMSO_DELETE(controller, kMemBaseObject);
    return 0;
}
