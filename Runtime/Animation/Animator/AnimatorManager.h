#pragma once

#include "Runtime/Animation/Animator/AnimatorRoundPlanner.h"
#include "Runtime/Utilities/dynamic_array.h"

class Animator;

// The registry of the Animators the player loop steps: one list of those that move with the
// fixed physics step and one of all others. Each list's passes hand it to
// AnimatorUpdate::UpdateAnimators with one of the two stages and the list's own planner of job
// rounds; a pass whose list is empty or whose delta time is exactly 0 does nothing. Animators add and remove
// themselves; each keeps its own index in each list (-1 outside it), and a removal moves the last Animator into the
// freed place. Main thread only.
class AnimatorManager
{
public:
    AnimatorManager() = default;
    AnimatorManager(const AnimatorManager&) = delete;
    AnimatorManager& operator=(const AnimatorManager&) = delete;

    // The physics list with the fixed delta time.
    void FixedControllerPass();
    void FixedEvaluationPass();
    // The normal list with the frame's delta time.
    void ControllerPass();
    void EvaluationPass();

    // Appends an enabled Animator of an active game object with a controller reference to the
    // list of its animate-physics setting; anything else is left out.
    void AddAnimator(Animator& animator);
    // Takes the Animator out of the lists it is in.
    void RemoveAnimator(Animator& animator);

    const dynamic_array<Animator*>& GetNormalList() const { return m_Animators; }
    const dynamic_array<Animator*>& GetPhysicsList() const { return m_FixedAnimators; }

private:
    dynamic_array<Animator*> m_Animators{kMemDynamicArray};
    dynamic_array<Animator*> m_FixedAnimators{kMemDynamicArray};
    AnimatorRoundPlanner m_Rounds;
    AnimatorRoundPlanner m_FixedRounds;
};

// Made and destroyed by the Animator class's initialize and cleanup callbacks. Creation fills
// the four animator hooks of the player loop; destruction leaves them, and they then return at
// once.
void CreateAnimatorManager();
void DestroyAnimatorManager();
AnimatorManager* GetAnimatorManager();
