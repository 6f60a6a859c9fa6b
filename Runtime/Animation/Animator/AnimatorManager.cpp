/*
 * Carries the player loop's four animator callbacks to the two Animator lists. Each hook is a
 * plain function that finds the manager through one file-wide pointer and calls a pass, which runs
 * one stage over one list. The controller and evaluation passes of a list share its round planner
 * and use the same kind of delta time. Adding and removing keep the index stored in each Animator
 * equal to its place in the list.
 */
#include "Runtime/Animation/Animator/AnimatorManager.h"

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/BaseClasses/PlayerLoopHooks.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
AnimatorManager* s_AnimatorManager = nullptr;

void FixedEvaluationHook()
{
    if (s_AnimatorManager != nullptr)
        s_AnimatorManager->FixedEvaluationPass();
}

void EvaluationHook()
{
    if (s_AnimatorManager != nullptr)
        s_AnimatorManager->EvaluationPass();
}

void ControllerHook()
{
    if (s_AnimatorManager != nullptr)
        s_AnimatorManager->ControllerPass();
}

void FixedControllerHook()
{
    if (s_AnimatorManager != nullptr)
        s_AnimatorManager->FixedControllerPass();
}

// The whole list goes out as one batch, straight from the array's storage.
void RunPass(const dynamic_array<Animator*>& animators, float deltaTime, AnimatorUpdate::UpdateStages stages,
             AnimatorRoundPlanner& rounds)
{
    if (animators.empty() || deltaTime == 0.0f)
        return;
    AnimatorUpdate::UpdateAnimators(animators.data(), static_cast<int>(animators.size()), deltaTime, stages, nullptr,
                                    &rounds);
}

void RemoveFromList(dynamic_array<Animator*>& animators, Animator& animator, int index,
                    void (Animator::*setIndex)(int))
{
    if (index < 0 || static_cast<size_t>(index) >= animators.size())
        return;
    // Removal takes constant time but changes the order: taking B out of A, B, C, D gives A, D, C.
    // The moved Animator gets its new index first and the removed one gets -1 last, which also
    // comes out right when both are the same.
    Animator* const last = animators.back();
    animators[index] = last;
    (last->*setIndex)(index);
    animators.pop_back();
    (animator.*setIndex)(-1);
}
}

void AnimatorManager::FixedControllerPass()
{
    RunPass(m_FixedAnimators, GetTimeManager().GetFixedDeltaTime(), AnimatorUpdate::kControllerStage, m_FixedRounds);
}

void AnimatorManager::FixedEvaluationPass()
{
    RunPass(m_FixedAnimators, GetTimeManager().GetFixedDeltaTime(), AnimatorUpdate::kEvaluationStage, m_FixedRounds);
}

void AnimatorManager::ControllerPass()
{
    RunPass(m_Animators, GetTimeManager().GetDeltaTime(), AnimatorUpdate::kControllerStage, m_Rounds);
}

void AnimatorManager::EvaluationPass()
{
    RunPass(m_Animators, GetTimeManager().GetDeltaTime(), AnimatorUpdate::kEvaluationStage, m_Rounds);
}

void AnimatorManager::AddAnimator(Animator& animator)
{
    const Tamso::GameObject* const gameObject = animator.GetGameObject();
    if (!animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActive() || !animator.HasController())
        return;
    if (animator.GetAnimatePhysics())
    {
        // The index is the size before the append, so it has to be taken first.
        animator.SetFixedListIndex(static_cast<int>(m_FixedAnimators.size()));
        m_FixedAnimators.push_back(&animator);
    }
    else
    {
        animator.SetNormalListIndex(static_cast<int>(m_Animators.size()));
        m_Animators.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    // Both lists are tried by stored index and not by the animate-physics setting, which may have
    // changed since the Animator was added. An index of -1 makes the call do nothing.
    RemoveFromList(m_Animators, animator, animator.GetNormalListIndex(), &Animator::SetNormalListIndex);
    RemoveFromList(m_FixedAnimators, animator, animator.GetFixedListIndex(), &Animator::SetFixedListIndex);
}

void CreateAnimatorManager()
{
    s_AnimatorManager = TAMSO_NEW_ALIGNED(AnimatorManager, kMemAnimation, 16)();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.animatorFixedPass2 = &FixedEvaluationHook;
    hooks.animatorUpdatePass2 = &EvaluationHook;
    hooks.animatorUpdatePass1 = &ControllerHook;
    hooks.animatorFixedPass1 = &FixedControllerHook;
}

void DestroyAnimatorManager()
{
    TAMSO_DELETE(s_AnimatorManager, kMemAnimation);
    s_AnimatorManager = nullptr;
}

AnimatorManager* GetAnimatorManager()
{
    return s_AnimatorManager;
}
