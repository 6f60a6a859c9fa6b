/*
 * Puts a source controller's block and names through unchanged while swapping some of its clips.
 * Block, name and clip queries go to the source on each call, and the clip list is then patched
 * from the pairs in m_Clips. Bindings are made from that patched list on first request and cached.
 * Loading, the setters that change something and messages from the source or the linked clips all
 * end in NotifyUsersAndClearBindings, which empties the cache so that the next request rebuilds
 * it.
 */
#include "Runtime/Animation/Controllers/AnimatorOverrideController.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Controllers/AnimationSetBindings.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Longer chains of override controllers than this are taken for a cycle.
constexpr int kMaxSourceChain = 1024;

// Both messages have the same effect, so a change climbs a chain of override controllers: each one
// passes it on to its own users as kOnDidModifyAnimatorController. The cast holds because the
// callback is registered for kClassID only.
void OnSourceOrClipModified(Object* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(receiver)->NotifyUsersAndClearBindings();
}

// The match is exact and case-sensitive; a null name matches no clip instead of reaching strcmp,
// which must not get null.
bool SameName(const AnimationClip& clip, const char* name)
{
    return name != nullptr && std::strcmp(clip.GetName(), name) == 0;
}
}

AnimatorOverrideController::AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(label), m_ControllerUserNode(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // Unlinked first, so the source no longer counts this object among its users while the rest is
    // torn down.
    m_ControllerUserNode.Clear();
    // The users let go of the bindings before they are freed; the base has nothing left to tell.
    SendMessageToUsers(kOnDidModifyAnimatorController);
    GetUserList().Clear();
    // The bindings live in m_Allocator, so they have to go while that member still exists.
    ClearAnimationSetBindings();
    m_Clips.clear_dealloc();
}

void AnimatorOverrideController::InitializeClass()
{
    // The first message comes from the source through m_ControllerUserNode, the second from the
    // clips linked by RegisterAnimationClipUsers.
    RegisterMessageCallback(kClassID, kOnDidModifyAnimatorController, &OnSourceOrClipModified);
    RegisterMessageCallback(kClassID, kOnDidModifyMotion, &OnSourceOrClipModified);
}

// A reader in resource-image mode finds (count, byte offset) of the pairs in the stream and the
// pairs are referred to in place in the image, in their in-memory form; reading ends the mode.
template<class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    // Compiled for this reader alone; the other transfer functions go straight to the plain array
    // transfer at the end.
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead>)
    {
        CachedReader& reader = transfer.GetCachedReader();
        if (reader.GetActiveResourceImage() != nullptr)
        {
            uint32_t count = 0;
            uint32_t offset = 0;
            transfer.TransferBasicData(count);
            transfer.TransferBasicData(offset);
            // Earlier pairs are dropped before the lookup, so a null result from the image leaves
            // an empty list and not stale pairs.
            m_Clips.clear_dealloc();
            const uint8_t* const source = reader.GetResourceImageData(offset, size_t(count) * sizeof(AnimationClipOverride));
            // Pairs can be used in place only at a suitably aligned address; at another address
            // they are copied into storage the array owns. A count of 3 covers 3 * 8 = 24 bytes
            // from the offset.
            if (source != nullptr && reinterpret_cast<uintptr_t>(source) % alignof(AnimationClipOverride) == 0)
            {
                AnimationClipOverride* const first = reinterpret_cast<AnimationClipOverride*>(const_cast<uint8_t*>(source));
                // The array now refers to the image's memory without owning it, so these pairs are
                // valid only as long as the image is.
                m_Clips.assign_external(first, first + count);
            }
            else if (source != nullptr)
            {
                // Construction can be skipped because the copy overwrites every byte of the new
                // elements.
                m_Clips.resize_uninitialized(count);
                std::memcpy(static_cast<void*>(m_Clips.data()), source, size_t(count) * sizeof(AnimationClipOverride));
            }
            reader.ClearActiveResourceImage();
            // In this mode the stream held only the count and offset, so the plain array transfer
            // below must not run.
            return;
        }
    }
    transfer.Transfer(m_Clips, "m_Clips");
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)

void AnimatorOverrideController::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    RuntimeAnimatorController* const source = m_Controller;
    // Stored data can hold a loop, and it has to be broken before anything follows the sources:
    // GetAsset, GetAnimationClips and StringFromID recurse from source to source and would never
    // return.
    if (source != nullptr && WouldMakeCycle(source))
    {
        ErrorStringObject("AnimatorOverrideController: the source controller leads back to this controller; it is not used", this);
        m_Controller = PPtr<RuntimeAnimatorController>();
    }
    else if (source != nullptr)
    {
        // A reference that does not resolve stays stored but gets no link, so no change message
        // arrives through the node.
        m_ControllerUserNode.TargetList(source->GetUserList());
    }
    NotifyUsersAndClearBindings();
}

const velmoro::ControllerConstant* AnimatorOverrideController::GetAsset() const
{
    const RuntimeAnimatorController* const source = m_Controller;
    return source != nullptr ? source->GetAsset() : nullptr;
}

const AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings() const
{
    // Without a block the build leaves this null, so every later call tries again and picks up a
    // block as soon as there is one.
    if (m_AnimationSetBindings == nullptr)
        BuildAnimationSetBindings();
    return m_AnimationSetBindings;
}

// Gives the clips really played: a pair whose override does not resolve falls back to its
// original. With originals A, B, C and pairs A to X and B to null, the result is X, B, C, while
// GetOverrideClips gives X, null, C.
AnimationClipList AnimatorOverrideController::GetAnimationClips() const
{
    AnimationClipList clips = GetOriginalClips();
    for (PPtr<AnimationClip>& clip : clips)
    {
        // Pairs are matched by instance ID, so the original need not resolve for its pair to be
        // found.
        const AnimationClipOverride* const pair = FindOverride(clip.GetInstanceID());
        if (pair == nullptr)
            continue;
        const AnimationClip* const replacement = pair->m_OverrideClip;
        clip = replacement != nullptr ? pair->m_OverrideClip : pair->m_OriginalClip;
    }
    return clips;
}

EngineString AnimatorOverrideController::StringFromID(uint32_t id) const
{
    const RuntimeAnimatorController* const source = m_Controller;
    return source != nullptr ? source->StringFromID(id) : EngineString();
}

void AnimatorOverrideController::SetController(RuntimeAnimatorController* controller)
{
    // IDs are compared, not pointers, so passing null still clears a stored source that no longer
    // resolves.
    const int id = controller != nullptr ? controller->GetInstanceID() : 0;
    if (id == m_Controller.GetInstanceID())
        return;
    // Tested before anything changes, so a refusal leaves the old link, source and bindings as
    // they were.
    if (controller != nullptr && WouldMakeCycle(controller))
    {
        ErrorStringObject("AnimatorOverrideController: the source controller leads back to this controller; the source is not changed", this);
        return;
    }
    m_ControllerUserNode.Clear();
    m_Controller.SetInstanceID(id);
    if (controller != nullptr)
        m_ControllerUserNode.TargetList(controller->GetUserList());
    NotifyUsersAndClearBindings();
}

// Follows the sources upwards. If B already has A as its source, A.SetController(B) visits B at
// step 0 and A at step 1, which is this object, so it is refused. The step limit ends a walk
// caught in a loop that does not contain this object; 1024 controllers pass, one more counts as a
// cycle.
bool AnimatorOverrideController::WouldMakeCycle(const RuntimeAnimatorController* controller) const
{
    for (int step = 0; controller != nullptr; ++step)
    {
        if (controller == this || step == kMaxSourceChain)
            return true;
        // Another kind of controller has no source to follow, so the chain ends here without a
        // cycle.
        if (controller->GetClassID() != kClassID)
            return false;
        controller = static_cast<const AnimatorOverrideController*>(controller)->m_Controller;
    }
    return false;
}

AnimationClipList AnimatorOverrideController::GetOriginalClips() const
{
    const RuntimeAnimatorController* const source = m_Controller;
    return source != nullptr ? source->GetAnimationClips() : AnimationClipList(kMemAnimation);
}

AnimationClipList AnimatorOverrideController::GetOverrideClips() const
{
    AnimationClipList clips = GetOriginalClips();
    for (PPtr<AnimationClip>& clip : clips)
    {
        if (const AnimationClipOverride* const pair = FindOverride(clip.GetInstanceID()))
            clip = pair->m_OverrideClip;
    }
    return clips;
}

// A linear search in which the first match wins. The pointer leads into m_Clips and is good only
// until that array changes.
const AnimationClipOverride* AnimatorOverrideController::FindOverride(int originalInstanceID) const
{
    for (const AnimationClipOverride& pair : m_Clips)
    {
        if (pair.m_OriginalClip.GetInstanceID() == originalInstanceID)
            return &pair;
    }
    return nullptr;
}

// Clips that do not resolve are skipped. When two originals share a name only the first can be
// reached, and the by-name getters and setters inherit that.
AnimationClip* AnimatorOverrideController::FindOriginalClipByName(const char* name) const
{
    const AnimationClipList originals = GetOriginalClips();
    for (const PPtr<AnimationClip>& reference : originals)
    {
        AnimationClip* const clip = reference;
        if (clip != nullptr && SameName(*clip, name))
            return clip;
    }
    return nullptr;
}

AnimationClip* AnimatorOverrideController::GetClipByName(const char* name, bool returnEffectiveClip) const
{
    const AnimationClip* const original = FindOriginalClipByName(name);
    if (original == nullptr)
        return nullptr;
    const AnimationClipOverride* const pair = FindOverride(original->GetInstanceID());
    if (pair == nullptr)
        return nullptr;
    AnimationClip* const replacement = pair->m_OverrideClip;
    // Without returnEffectiveClip, a null result can mean either no pair or an override that does
    // not resolve.
    if (!returnEffectiveClip || replacement != nullptr)
        return replacement;
    return pair->m_OriginalClip;
}

void AnimatorOverrideController::SetClipByName(const char* name, AnimationClip* clip)
{
    AnimationClip* const original = FindOriginalClipByName(name);
    if (original == nullptr)
        return;
    // Casting const away is fine because this method is not const and the pair belongs to its own
    // m_Clips.
    AnimationClipOverride* const pair = const_cast<AnimationClipOverride*>(FindOverride(original->GetInstanceID()));
    if (pair != nullptr)
    {
        pair->m_OverrideClip = PPtr<AnimationClip>(clip);
    }
    else
    {
        // A null clip adds a pair too; GetAnimationClips then still plays the original.
        AnimationClipOverride added;
        added.m_OriginalClip = PPtr<AnimationClip>(original);
        added.m_OverrideClip = PPtr<AnimationClip>(clip);
        m_Clips.push_back(added);
    }
    NotifyUsersAndClearBindings();
}

// Only the name of the given clip counts: a clip from elsewhere that shares an original's name
// reaches that original's pair.
AnimationClip* AnimatorOverrideController::GetClip(AnimationClip* originalClip, bool returnEffectiveClip) const
{
    const AnimationClip* const original = PPtr<AnimationClip>(originalClip);
    return original != nullptr ? GetClipByName(original->GetName(), returnEffectiveClip) : nullptr;
}

void AnimatorOverrideController::SetClip(AnimationClip* originalClip, AnimationClip* overrideClip)
{
    const AnimationClip* const original = PPtr<AnimationClip>(originalClip);
    if (original != nullptr)
        SetClipByName(original->GetName(), overrideClip);
}

// Without a source or its block nothing is built and the pairs stay as they are: they may lie
// in a loaded image, and a source assigned later still finds them.
void AnimatorOverrideController::BuildAnimationSetBindings() const
{
    // Comes before the early return, so bindings of a former source do not survive when there is
    // no block now.
    ClearAnimationSetBindings();
    const RuntimeAnimatorController* const source = m_Controller;
    const velmoro::ControllerConstant* const block = source != nullptr ? source->GetAsset() : nullptr;
    if (block == nullptr)
        return;
    // The const getter triggers the build, hence the cast. Links are renewed with each build, so a
    // later kOnDidModifyMotion from a linked clip frees the bindings made below.
    const_cast<AnimatorOverrideController*>(this)->RegisterAnimationClipUsers();
    const AnimationClipList clips = GetAnimationClips();
    m_AnimationSetBindings = CreateAnimationSetBindings(block, clips, m_Allocator);
}

void AnimatorOverrideController::ClearAnimationSetBindings() const
{
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_Allocator);
    // Null both requests a rebuild at the next GetAnimationSetBindings and keeps a second clear
    // from freeing the same bindings twice.
    m_AnimationSetBindings = nullptr;
}

// Nothing is rebuilt here: several changes in a row cost one build, made when bindings are next
// requested.
void AnimatorOverrideController::NotifyUsersAndClearBindings()
{
    SendMessageToUsers(kOnDidModifyAnimatorController);
    ClearAnimationSetBindings();
}
