#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Scene/UserList.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"
#include "Runtime/Utilities/EngineString.h"

class AnimationClip;
struct AnimationSetBindings;
struct MessageIdentifier;

namespace velmoro
{
struct ControllerConstant;
}

typedef dynamic_array<PPtr<AnimationClip>> AnimationClipList;

// What an Animator plays: a compiled controller block, the animation set bindings every
// animator of it shares, and its clips. Two dependency lists carry change notifications:
// clips reach the controller through its clip list ("OnDidModifyMotion"), the controller
// reaches its users (Animators, override controllers) through its user list
// ("OnDidModifyAnimatorController").
class RuntimeAnimatorController : public NamedObject
{
    TAMSO_OBJECT_CLASS(RuntimeAnimatorController, NamedObject)

public:
    RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode);
    // Tells every user "OnDidModifyAnimatorController" first, then unlinks both lists.
    ~RuntimeAnimatorController() override;

    // The stored form is the named part's.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // The compiled block, or null.
    virtual const velmoro::ControllerConstant* GetAsset() const = 0;
    // The bindings built for the controller's clips, or null; an Animator binds only to these.
    virtual const AnimationSetBindings* GetAnimationSetBindings() const = 0;
    // The clips in the order of the block's clip indices (clip index i is element i).
    virtual AnimationClipList GetAnimationClips() const = 0;
    // The string registered for a name ID; "" when there is none.
    virtual EngineString StringFromID(uint32_t id) const = 0;
    // Rebuilds the clip list: one two-way link with each clip of GetAnimationClipsToRegister
    // that resolves, in order (a clip listed twice is linked twice).
    virtual void RegisterAnimationClipUsers();
    // The clips whose changes must reach the controller.
    virtual AnimationClipList GetAnimationClipsToRegister() const = 0;

    void SendMessageToUsers(const MessageIdentifier& message) { m_Users.SendMessage(message); }
    // Animators and override controllers link themselves here.
    UserList& GetUserList() { return m_Users; }
    const UserList& GetClipDependencies() const { return m_ClipDependencies; }

private:
    UserList m_Users;
    UserList m_ClipDependencies;
};
