/*
 * Links a controller to its clips on request, and at destruction sends its users a last message
 * before undoing the links on both sides.
 */
#include "Runtime/Animation/Controllers/RuntimeAnimatorController.h"

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Scene/EngineMessages.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Users(this), m_ClipDependencies(this)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    // The derived part is already destroyed here, so a subclass whose data users need during this
    // message must send it from its own destructor.
    m_Users.SendMessage(kOnDidModifyAnimatorController);
    m_ClipDependencies.Clear();
    m_Users.Clear();
}

void RuntimeAnimatorController::RegisterAnimationClipUsers()
{
    const AnimationClipList clips = GetAnimationClipsToRegister();
    // Dropping the old links first keeps repeated calls from piling up links to the same clips.
    m_ClipDependencies.Clear();
    m_ClipDependencies.Reserve(clips.size());
    for (const PPtr<AnimationClip>& reference : clips)
    {
        if (AnimationClip* const clip = reference)
            clip->LinkUser(m_ClipDependencies);
    }
}
