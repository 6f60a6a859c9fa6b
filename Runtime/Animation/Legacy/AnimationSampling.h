#pragma once

#include <cstdint>

#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Animation/Bindings/AnimationBinder.h"
#include "Runtime/Animation/Legacy/AnimationState.h"

class Transform;

// The states of one Animation component with what sampling keeps of them: the bound curves of
// every clip curve of the states, the cache of the states that contribute, the topmost animated
// transforms and their channels, and what must be rebuilt before the next sample. The component
// owns one; sampling writes the blended values into the hierarchy below the component.
struct AnimationStateSet
{
    static constexpr int kActiveStateCapacity = 32;
    // What the next sample must redo first.
    enum : uint32_t
    {
        kDirtyBoundCurves = AnimationState::kDirtyBoundCurves,
        kDirtyOrder = AnimationState::kDirtyOrder
    };

    typedef OwnedPtr<AnimationState, kMemAnimation> StatePtr;
    typedef AnimationVector<StatePtr> States;

    States states;
    AnimationBoundCurves boundCurves{kMemAnimation};
    // Up to 32 states of the normal blend in list order; -1 count: not usable.
    AnimationState* activeStates[kActiveStateCapacity] = {};
    int activeStateCount = 0;
    uint32_t dirty = 0;
    AnimatedTransforms affectedRoots{kMemAnimation};
    uint32_t affectedMask = 0; // AnimatedChannelMask
    // The notifications of the animated transforms tell physics the move is animated.
    bool animatePhysics = false;

    void ClearActiveStates();
    // The bound curves go (a target disappeared, or the component was deactivated); the next
    // sample binds them again.
    void FreeBoundCurves();
};

// Whether a state takes part in sampling: it has a clip, is enabled and weighs above 0.0001.
bool IsContributingState(const AnimationState& state);

// Samples every contributing state at its wrapped time and writes the blended values through
// the bound curves, rebuilding the bound curves (against the hierarchy below root) and the state
// order first where they are dirty or a bound target is gone; then tells the animated transforms.
void SampleAnimation(AnimationStateSet& set, Transform* root);

// The steps of sampling, for the component that owns the set.
// Binds the curves of every state's clip below root and gives each state its clip curves.
void RebuildBoundCurves(AnimationStateSet& set, Transform* root);
// Highest layer first, and within a layer by name descending.
void SortAnimationStates(AnimationStateSet& set);
