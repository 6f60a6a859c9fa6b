#include "Runtime/Animation/Animator/AnimatorMemory.h"

#include "Runtime/Animation/Animator/AnimatorMemoryPacking.h"
#include "Runtime/Animation/Eval/Controller/AnimatorRecords.h"

void AnimatorMemory::SetInstance(velmoro::AnimatorInstance* memory)
{
    instance = memory;
    controllerInstance = memory != nullptr ? memory->controllerInstance.Get() : nullptr;
}

// The tree's records stay in the chained allocator until the bindings go; from now on the stages
// work on the block.
void AnimatorMemory::Pack()
{
    if (contiguousSize != 0 || instance == nullptr)
        return;
    SetInstance(PackAnimatorMemory(*instance, allocator, contiguousSize));
}

void AnimatorMemory::Clear()
{
    avatarConstant = nullptr;
    instance = nullptr;
    input = nullptr;
    scratch = nullptr;
    result = nullptr;
    controllerInstance = nullptr;
    ikPose = nullptr;
    controllerScratch = nullptr;
    playbacks = nullptr;
    binding = nullptr;
    setBindings = nullptr;
    contiguousSize = 0;
    allocator.Reset();
}
