#pragma once

#include "Runtime/Scene/IntrusiveList.h"

class Animation;

// The legacy animation components due to advance: list 0 once per frame, list 1 (components that
// animate physics) in every fixed step, both from the player loop's legacy animation hooks. A
// component sits in at most one list. One process-wide object, made with the Animation class;
// it also registers the network provider of the components' states. Main thread only.
class AnimationManager
{
public:
    AnimationManager() = default;
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

    // Appends the component to the end of list 1 (animatePhysics) or 0, out of any list first.
    void Add(Animation& animation, bool animatePhysics);
    // Every component of the list for the current step (fixed or frame), in order, advanced to
    // the game time. One removed during the pass is skipped; one added waits for the next pass.
    void Update();

    bool IsListed(const Animation& animation, bool animatePhysics) const;

private:
    List<Animation> m_Lists[2];
};

// The hook of both legacy animation slots of the player loop.
void UpdateLegacyAnimations();

void CreateAnimationManager();
void DestroyAnimationManager();
AnimationManager& GetAnimationManager();
