#pragma once

#include "Runtime/Animation/Eval/Memory/VelmoroAllocator.h"
#include "Runtime/Animation/Controllers/RuntimeAnimatorController.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"

// One replacement of a source controller's clip; pairs are matched by the original clip.
struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip; // may be null or name a clip that is gone

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};
// Two instance IDs in memory: a resource image holds the pairs in this very form.
static_assert(sizeof(AnimationClipOverride) == 8, "two instance IDs");

// Plays another controller's state machines (any RuntimeAnimatorController, another override
// controller included) with some of its clips replaced. It forwards the source's compiled block
// and names, hands out the source's clip list with the replacements applied (same length and
// order, so the block's clip indices stay valid) and builds its own animation set bindings from
// that list on first use.
//
// A change of the source, of a pair, of the source controller or of one of the clips tells the
// users ("OnDidModifyAnimatorController") first and only then frees the bindings, so no Animator
// keeps a pointer into freed bindings. A source that would lead back to this controller is
// refused with an error. Without a source, or with a source that has no block, there are no
// bindings; the pairs stay for a source assigned later.
class AnimatorOverrideController final : public RuntimeAnimatorController
{
    TAMSO_OBJECT_CLASS(AnimatorOverrideController, RuntimeAnimatorController)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef dynamic_array<AnimationClipOverride> ClipOverrides;

    // No source, no pairs, no bindings.
    AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    // The handlers of source and clip changes.
    static void InitializeClass();

    // Links to the source when it resolves, then tells the users.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    const velmoro::ControllerConstant* GetAsset() const override;
    // Built on first use; null without a source or without its block.
    const AnimationSetBindings* GetAnimationSetBindings() const override;
    AnimationClipList GetAnimationClips() const override;
    EngineString StringFromID(uint32_t id) const override;
    AnimationClipList GetAnimationClipsToRegister() const override { return GetOverrideClips(); }

    // Nothing for the source already set, and an error (the old source stays) for one whose
    // chain of sources leads back here.
    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const { return m_Controller; }

    // The source's clips; empty without a source.
    AnimationClipList GetOriginalClips() const;
    // Per original clip: its pair's override as stored (even null), else the original.
    AnimationClipList GetOverrideClips() const;
    // The first original clip that resolves with exactly this name; null when none.
    AnimationClip* FindOriginalClipByName(const char* name) const;
    // The pair of the named original clip: with `returnEffectiveClip` its override when that
    // resolves, else the original; without, the override as stored. Null without a pair.
    AnimationClip* GetClipByName(const char* name, bool returnEffectiveClip) const;
    // Sets or adds the pair of the named original clip (null allowed) and tells the users; a name
    // no original clip has changes nothing.
    void SetClipByName(const char* name, AnimationClip* clip);
    // The same through the original clip's name; nothing for a clip that does not resolve.
    AnimationClip* GetClip(AnimationClip* originalClip, bool returnEffectiveClip) const;
    void SetClip(AnimationClip* originalClip, AnimationClip* overrideClip);

    const ClipOverrides& GetClipOverrides() const { return m_Clips; }

    // Rebuilds the bindings from the source's block and the overridden clip list.
    void BuildAnimationSetBindings() const;
    void ClearAnimationSetBindings() const;
    // Tells the users, then frees the bindings: the change handlers and every change go through it.
    void NotifyUsersAndClearBindings();

private:
    const AnimationClipOverride* FindOverride(int originalInstanceID) const;
    bool WouldMakeCycle(const RuntimeAnimatorController* controller) const;

    PPtr<RuntimeAnimatorController> m_Controller;
    ClipOverrides m_Clips{kMemAnimation};
    // The allocator owns the bindings.
    mutable velmoro::memory::VelmoroAllocator m_Allocator;
    mutable AnimationSetBindings* m_AnimationSetBindings = nullptr;
    UserListNode m_ControllerUserNode;
};
