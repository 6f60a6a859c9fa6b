/*
 * Advances the legacy animation components from the player loop, and gives the networking layer
 * access to their states. The hook calls Update, which picks the fixed-step or the per-frame list
 * and advances its components to the current game time. The manager and the network provider are
 * process-wide objects: CreateAnimationManager must run before a component is added, and
 * DestroyAnimationManager disconnects the hook and the provider before freeing them.
 */
#include "Runtime/Animation/Legacy/AnimationManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The states of an Animation component for the networking layer.
class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int GetNetworkAnimationStateCount(Tamso::Component& animation) override
    {
        return static_cast<Animation&>(animation).GetStateCount();
    }

    void GetNetworkAnimationStates(Tamso::Component& component, NetworkAnimationState* records, int count) override
    {
        Animation& animation = static_cast<Animation&>(component);
        // States and records are matched by index alone, so both ends need the same states in the
        // same order. The smaller count limits the copy, and records beyond it are left as they
        // were.
        const int states = std::min(count, animation.GetStateCount());
        for (int i = 0; i < states; ++i)
        {
            const AnimationState& state = *animation.GetStateAtIndex(i);
            NetworkAnimationState& record = records[i];
            record = NetworkAnimationState{};
            record.enabled = state.IsEnabled() ? 1 : 0;
            record.weight = state.GetWeight();
            // Narrowed to float for the record: a time of 100000.01 becomes about 100000.0078.
            record.time = static_cast<float>(state.GetTime());
        }
    }

    void SetNetworkAnimationStates(Tamso::Component& component, const NetworkAnimationState* records, int count) override
    {
        Animation& animation = static_cast<Animation&>(component);
        const int states = std::min(count, animation.GetStateCount());
        for (int i = 0; i < states; ++i)
        {
            const NetworkAnimationState& record = records[i];
            // A record from the wire that is no number is left out.
            if (!std::isfinite(record.weight) || !std::isfinite(record.time))
                continue;
            AnimationState& state = *animation.GetStateAtIndex(i);
            // Only the lowest bit counts: 3 enables the state, 2 disables it.
            state.SetEnabled((record.enabled & 1) != 0);
            state.SetWeight(record.weight);
            state.SetTime(record.time);
        }
    }
};

constinit OwnedPtr<AnimationManager, kMemAnimation> s_AnimationManager;
constinit OwnedPtr<AnimationStateNetworkProvider, kMemAnimation> s_NetworkProvider;

double CurrentGameTime()
{
    const TimeManager* const time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

bool InFixedStep()
{
    const TimeManager* const time = GetTimeManagerPtr();
    return time != nullptr && time->IsUsingFixedTimeStep();
}
}

void AnimationManager::Add(Animation& animation, bool animatePhysics)
{
    m_Lists[animatePhysics ? 1 : 0].PushBack(animation.GetManagerNode());
}

bool AnimationManager::IsListed(const Animation& animation, bool animatePhysics) const
{
    const List<Animation>& list = m_Lists[animatePhysics ? 1 : 0];
    for (List<Animation>::Node* node = list.Begin(); node != list.End(); node = node->GetNext())
    {
        if (node->GetOwner() == &animation)
            return true;
    }
    return false;
}

void AnimationManager::Update()
{
    const double time = CurrentGameTime();
    List<Animation>& list = m_Lists[InFixedStep() ? 1 : 0];
    List<Animation> pending;
    // The whole list moves to pending, and each component goes back before its own update. The
    // order is kept, a component added by an update lands in list and not in pending, and an
    // update may take its own component off the list, since node is not read afterwards.
    pending.SpliceBack(list);
    while (List<Animation>::Node* const node = pending.Front())
    {
        list.PushBack(*node);
        node->GetOwner()->UpdateAnimation(time);
    }
}

void UpdateLegacyAnimations()
{
    if (s_AnimationManager != nullptr)
        s_AnimationManager->Update();
}

void CreateAnimationManager()
{
    s_AnimationManager = TAMSO_NEW_OWNED(AnimationManager, kMemAnimation)();
    s_NetworkProvider = TAMSO_NEW_OWNED(AnimationStateNetworkProvider, kMemAnimation)();
    // The registry gets a plain pointer while s_NetworkProvider keeps the ownership, so the
    // registration has to be cleared before the provider is destroyed.
    Seams::Set<IAnimationStateNetworkProvider>(s_NetworkProvider.get());
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.legacyAnimationUpdate = &UpdateLegacyAnimations;
}

void DestroyAnimationManager()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.legacyAnimationUpdate = nullptr;
    Seams::Set<IAnimationStateNetworkProvider>(nullptr);
    DestroyOwned(s_NetworkProvider);
    DestroyOwned(s_AnimationManager);
}

AnimationManager& GetAnimationManager()
{
    // Callers must come between CreateAnimationManager and DestroyAnimationManager, as the pointer
    // is dereferenced as it is.
    return *s_AnimationManager;
}
