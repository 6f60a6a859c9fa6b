#pragma once

#include <cstddef>

#include "Runtime/Animation/Eval/Memory/ChainedAllocator.h"

struct AnimationSetBindings;
namespace velmoro
{
struct AnimatorEvalInput;
struct AnimatorInstance;
struct AnimatorResult;
struct AnimatorScratch;
struct AvatarConstant;
struct ClipPlaybackSet;
struct ControllerBinding;
struct ControllerInstance;
struct ControllerScratch;
struct HumanPose;
}

// What the parts of one Animator share: the evaluation records of its bindings, every one in
// the allocator and gone with it. The persistent memory (the instance with its controller
// instance) is a tree of records until it is packed into one block. The Animator owns it and
// hands it to each part it is made of.
struct AnimatorMemory
{
    explicit AnimatorMemory(uint32_t blockSize) : allocator(blockSize) {}

    // Bound: the controller's records are built and the stages can play.
    bool IsBound() const { return controllerInstance != nullptr; }
    // The persistent memory the stages use from now on; null leaves the Animator unbound.
    void SetInstance(velmoro::AnimatorInstance* memory);
    // Moves the persistent memory into one block once (nothing while it is one already).
    void Pack();
    // Forgets every record and gives the allocator's blocks back.
    void Clear();

    velmoro::memory::ChainedAllocator allocator;
    const velmoro::AvatarConstant* avatarConstant = nullptr;
    velmoro::AnimatorInstance* instance = nullptr;
    velmoro::AnimatorEvalInput* input = nullptr;
    velmoro::AnimatorScratch* scratch = nullptr;
    velmoro::AnimatorResult* result = nullptr;
    velmoro::ControllerInstance* controllerInstance = nullptr;
    velmoro::HumanPose* ikPose = nullptr; // the goals and look-at of the IK pass, with the memory
    velmoro::ControllerScratch* controllerScratch = nullptr;
    velmoro::ClipPlaybackSet* playbacks = nullptr;
    velmoro::ControllerBinding* binding = nullptr;
    const AnimationSetBindings* setBindings = nullptr;
    size_t contiguousSize = 0; // of the memory block; 0 while the memory is a tree
};
