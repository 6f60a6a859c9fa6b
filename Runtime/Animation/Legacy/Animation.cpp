/*
 * Plays legacy animation clips on one component: m_Animations lists the clips, and m_Set holds the
 * states that play them, built the first time they are needed. Play, cross-fade and queue calls
 * only change weights, enabled flags and m_Queue. UpdateAnimation then synchronises layers,
 * advances the enabled states, starts due queued plays and samples the result into the transform
 * hierarchy. m_Queue holds raw pointers into m_Set.states, so a state's queue entries must go
 * before the state does. In a playing game world, visibility, the enabled flag, the active game
 * object and the presence of states decide whether the component sits in the manager's list.
 */
#include "Runtime/Animation/Legacy/Animation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Legacy/AnimationManager.h"
#include "Runtime/Animation/Clips/CurveKeyUtilities.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/SerializedStateCopy.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr TransferMetaFlags kSettingFlags = 0x800;
// Fades of this length or shorter are applied at once instead of over time.
constexpr float kInstantFade = 0.001f;
// The weight a state carries while its final pose is applied after it has ended; its real weight
// is put back afterwards.
constexpr float kFinalSampleWeight = 0.0001001f;
// At or below this weight sum a layer is not synchronised, which keeps the division by the sum
// away from zero.
constexpr float kSmallestSyncWeight = 0.0001f;
// The suffix keeps a clone from matching its source's name: GetState("Walk") passes over "Walk -
// Queued Clone".
constexpr char kQueuedCloneSuffix[] = " - Queued Clone";

bool IsLegacyClip(const AnimationClip& clip)
{
    return clip.GetAnimationType() == AnimationClip::kLegacy;
}

// Loading and SetCullingType both store through this. A number other than 0 to 3 is kept and
// equals neither enum value, so no renderers are collected for it and AddToManager still asks for
// m_Visible.
int StoredCullingType(int type)
{
    return type == 2 || type == 3 ? kBasedOnRenderers : type;
}
}

bool Animation::GameObjectIsActive() const
{
    const Tamso::GameObject* const gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

Animation::Animation(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_ManagerNode(this)
{
}

Animation::~Animation()
{
    // The renderers hold this object as callback data, so they must let go of it before it dies.
    ReleaseCullingRenderers();
    // The queue points at states owned by m_Set, so it is emptied before they are released.
    m_Queue.clear();
    m_Set.states.clear();
    m_Set.FreeBoundCurves();
    m_ManagerNode.RemoveFromList();
}

template<class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kSettingFlags);
    transfer.Transfer(m_Animations, "m_Animations", kSettingFlags);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kSettingFlags);
    transfer.Transfer(m_Set.animatePhysics, "m_AnimatePhysics");
    // Pads after the bool settings so that the 32-bit culling type starts aligned; moving or
    // removing it changes the serialized layout.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::IsReading())
        m_CullingType = StoredCullingType(m_CullingType);
}

IMPLEMENT_OBJECT_SERIALIZE(Animation)

void Animation::InitializeClass()
{
    CreateAnimationManager();
    // Data saved under the first name is read into the field that Transfer now calls
    // m_AnimatePhysics.
    RegisterFieldRenaming("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRenaming("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    DestroyAnimationManager();
}

// ---- wake-up and the manager ----

void Animation::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // Waking can happen more than once, so earlier registrations are dropped first. Without states
    // there is nothing to cull yet, and BuildAnimationStates collects the renderers later.
    ReleaseCullingRenderers();
    if (m_CullingType == kBasedOnRenderers && !m_Set.states.empty())
        CollectCullingRenderers();
    const bool wakes = (awakeMode & (kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad)) != 0;
    // PlayDefaultAnimation builds the states itself, which also puts the component in the
    // manager's list when it qualifies.
    if (m_PlayAutomatically && wakes && GameObjectIsActive() && IsGameWorldPlaying())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    if (operation == kDeactivateKeepingState)
        return;
    // Stop comes before the bound curves are freed; the dirty flag then records that they have to
    // be bound again.
    Stop();
    m_Set.FreeBoundCurves();
    m_Set.dirty |= AnimationStateSet::kDirtyBoundCurves;
}

// Also serves as a re-check: the node is unlinked first, so a component that no longer qualifies
// simply stays out of the list. SetVisible relies on this to drop a component that has become
// invisible.
void Animation::AddToManager()
{
    m_ManagerNode.RemoveFromList();
    if (IsGameWorldPlaying())
    {
        const bool visible = m_Visible || m_CullingType == kAlwaysAnimate;
        if (GetEnabled() && visible && GameObjectIsActive() && !m_Set.states.empty())
            GetAnimationManager().Add(*this, m_Set.animatePhysics);
        return;
    }
    // Outside a playing world, neither visibility, the enabled flag nor existing states matter,
    // and the physics list is not used.
    if (GameObjectIsActive())
        GetAnimationManager().Add(*this, false);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

// ---- settings ----

AnimationClip* Animation::GetClip() const
{
    return m_Animation;
}

void Animation::SetClip(AnimationClip* clip)
{
    m_Animation = clip;
}

// Overrides the wrap mode that existing states took from their clips. A state added later again
// prefers its clip's own mode, see AddState.
void Animation::SetWrapMode(AnimationWrapMode wrapMode)
{
    m_WrapMode = wrapMode;
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
        state->SetWrapMode(wrapMode);
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_Set.animatePhysics = animatePhysics;
    // A component outside the list needs no move; the next AddToManager reads the new flag.
    if (m_ManagerNode.IsInList())
        GetAnimationManager().Add(*this, animatePhysics);
}

void Animation::SetCullingType(AnimationCullingType type)
{
    // Undoes what the old type had set up before the new one is stored: list membership for
    // kAlwaysAnimate, renderer callbacks for kBasedOnRenderers.
    if (m_CullingType == kAlwaysAnimate)
        RemoveFromManager();
    else if (m_CullingType == kBasedOnRenderers)
        ReleaseCullingRenderers();
    m_CullingType = StoredCullingType(type);
    // Collecting ends in SetVisible, which settles list membership for the renderer-based type.
    // The always-animating type has no such path and has to be added here.
    if (m_CullingType == kBasedOnRenderers && !m_Set.states.empty())
        CollectCullingRenderers();
    else if (m_CullingType == kAlwaysAnimate && !m_ManagerNode.IsInList())
        AddToManager();
}

// ---- culling ----

void Animation::CollectCullingRenderers()
{
    ReleaseCullingRenderers();
    Transform* const root = GetGameObject() != nullptr ? GetGameObject()->GetTransform() : nullptr;
    if (root == nullptr)
        return;
    dynamic_array<Transform*> pending(kMemTempAlloc);
    pending.push_back(root);
    while (!pending.empty())
    {
        Transform* const transform = pending.back();
        pending.pop_back();
        // Children are pushed last to first so that the first child is popped next, which gives a
        // parent-first, depth-first order.
        for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
        {
            if (Transform* const child = transform->GetChild(i))
                pending.push_back(child);
        }
        Tamso::GameObject* const gameObject = transform->GetGameObject();
        Renderer* const renderer =
            gameObject != nullptr ? static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(ClassID(Renderer))) : nullptr;
        if (renderer == nullptr)
            continue;
        m_CullingRenderers.push_back(renderer);
        renderer->AddEvent(&RendererEvent, this);
    }
    RecomputeVisibility();
}

void Animation::ReleaseCullingRenderers()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEvent(&RendererEvent, this);
    m_CullingRenderers.clear();
}

// Visible means that at least one collected renderer is in view; with none collected the component
// counts as invisible.
void Animation::RecomputeVisibility()
{
    bool visible = false;
    for (const Renderer* renderer : m_CullingRenderers)
        visible = visible || renderer->IsVisibleInScene();
    SetVisible(visible);
}

void Animation::RendererEvent(void* userData, Object* renderer, ObjectEventType eventType)
{
    Animation& animation = *static_cast<Animation*>(userData);
    switch (eventType)
    {
    case kObjectEventBecameVisible:
        // One visible renderer is enough, so no scan is needed. Losing one does need a scan,
        // because another may still be in view.
        animation.SetVisible(true);
        break;
    case kObjectEventBecameInvisible:
        animation.RecomputeVisibility();
        break;
    case kObjectEventDestroyed:
    {
        dynamic_array<Renderer*>& renderers = animation.m_CullingRenderers;
        // A destroyed renderer must leave the list before visibility is recomputed, or it would be
        // queried again. The last entry takes its place, so the order of the list is not kept.
        const auto found = std::find(renderers.begin(), renderers.end(), static_cast<Renderer*>(renderer));
        if (found != renderers.end())
        {
            *found = renderers.back();
            renderers.pop_back();
        }
        animation.RecomputeVisibility();
        break;
    }
    default:
        break;
    }
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsGameWorldPlaying())
        return;
    // Read before AddToManager, which always unlinks the node first. Only a component that was out
    // of the list and is now in it updates here, so it shows the current pose instead of one from
    // before it was culled.
    const bool wasListed = m_ManagerNode.IsInList();
    AddToManager();
    if (m_ManagerNode.IsInList() && !wasListed)
        UpdateAnimation(GetAnimationGameTime());
}

// ---- states ----

AnimationState& Animation::AddState(AnimationClip& clip, const char* name, double time)
{
    m_Set.states.push_back(TAMSO_NEW_OWNED(AnimationState, kMemAnimation)());
    AnimationState& state = *m_Set.states.back();
    // The clip's own wrap mode wins; the component's mode only fills in for kWrapDefault.
    state.InitState(&clip, name, time, clip.GetWrapMode() != kWrapDefault ? clip.GetWrapMode() : GetWrapMode(), false);
    m_Set.dirty |= AnimationStateSet::kDirtyBoundCurves | AnimationStateSet::kDirtyOrder;
    return state;
}

void Animation::BuildAnimationStates()
{
    // Builds only from an empty state list. Once states exist, AddClip and RemoveClip keep them in
    // step with m_Animations, so this may be called freely before a lookup.
    if (!m_Set.states.empty() || m_Animations.empty())
        return;
    m_Set.states.reserve(m_Animations.size());
    const double time = GetAnimationGameTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* const clip = reference;
        if (clip == nullptr)
            continue;
        if (!IsLegacyClip(*clip))
        {
            WarningStringObject(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                                             clip->GetName(), GetName()).c_str(),
                                this);
            continue;
        }
        AddState(*clip, clip->GetName(), time);
    }
    // Both this and AddToManager must follow the loop, since a playing component without states is
    // kept out of the manager's list.
    if (m_CullingType == kBasedOnRenderers)
        CollectCullingRenderers();
    m_Set.dirty |= AnimationStateSet::kDirtyBoundCurves;
    AddToManager();
}

bool Animation::Contains(const AnimationState& state) const
{
    // Compares addresses, not names: two clones queued from one source carry the same name.
    for (const AnimationStateSet::StatePtr& own : m_Set.states)
    {
        if (own.get() == &state)
            return true;
    }
    return false;
}

AnimationState* Animation::GetState(const char* name)
{
    BuildAnimationStates();
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        if (state->GetName() == name)
            return state.get();
    }
    return nullptr;
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    return m_Set.states[static_cast<size_t>(index)].get();
}

int Animation::GetStateCount()
{
    BuildAnimationStates();
    return static_cast<int>(m_Set.states.size());
}

// Every removal of a single state goes through here. Later states move down by one, so a caller's
// loop must either run backwards, stop, or leave its index where it is.
void Animation::DestroyState(size_t index)
{
    AnimationState* const state = m_Set.states[index].get();
    // Entries waiting for this state go first, while the pointer is still valid; ProcessQueue
    // would otherwise start a state that no longer exists.
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(), [state](const QueuedAnimation& queued) { return queued.state == state; }),
                  m_Queue.end());
    m_Set.states.erase(m_Set.states.begin() + static_cast<std::ptrdiff_t>(index));
    m_Set.dirty |= AnimationStateSet::kDirtyOrder;
    m_Set.ClearActiveStates();
}

void Animation::LogNotFound(const char* name) const
{
    ErrorStringObject(FormatString("The animation state %s could not be played because it couldn't be found!\nPlease attach an "
                                   "animation clip with the name '%s' or call this function only for existing animations.",
                                   name, name).c_str(),
                      this);
}

// ---- playing ----

bool Animation::IsPlaying() const
{
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        if (state->IsEnabled())
            return true;
    }
    return false;
}

bool Animation::IsPlaying(const char* name)
{
    BuildAnimationStates();
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        // A clone also answers to its source's name, so "Walk" counts as playing while only its
        // queued clone runs.
        if (state->IsEnabled() && (state->GetName() == name || (state->IsClone() && state->GetParentName() == name)))
            return true;
    }
    return false;
}

void Animation::CrossFadeState(AnimationState& target, float fadeLength, int playMode, bool clearQueue)
{
    // Tests a bit rather than equality, so mode 5 also covers all layers, while mode 1
    // (kPlayQueued) passed to CrossFade acts like kStopSameLayer.
    const bool allLayers = (playMode & kStopAll) != 0;
    bool found = false;
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        if (!allLayers && state->GetLayer() != target.GetLayer())
            continue;
        if (state.get() == &target)
        {
            found = true;
            state->SetEnabled(true);
            // With a fade of 0.3 the target's weight moves to 1 and the others' to 0 over 0.3
            // seconds. With 0, as Play passes, the target gets full weight now and the others stop
            // with weight 0.
            if (fadeLength > kInstantFade)
                state->FadeTo(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > kInstantFade)
        {
            state->FadeTo(0.0f, fadeLength, true);
        }
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    if (clearQueue)
    {
        // Dropped clones are only marked here; UpdateAnimation destroys marked states when it
        // reaches them. The index moves on only when nothing was erased.
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState& clone = *m_Queue[i].state;
            if (allLayers || clone.GetLayer() == target.GetLayer())
            {
                clone.Stop();
                clone.MarkForDestruction();
                m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
            {
                ++i;
            }
        }
    }
    // The target always passes the layer test against itself, so this is reached only for a state
    // that is not in m_Set.
    if (!found)
    {
        ErrorStringObject(FormatString("The animation state %s could not be played because it is not attached to the animation "
                                       "component!\nYou have to provide an animation state that is attached to the same animation "
                                       "component.",
                                       target.GetName().c_str()).c_str(),
                          this);
    }
}

bool Animation::Play(const char* name, AnimationPlayMode playMode)
{
    if (playMode == kPlayQueued)
        return PlayQueued(name, kCompleteOthers, kStopSameLayer) != nullptr;
    AnimationState* const state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return false;
    }
    // A zero length is below kInstantFade, so this switches at once; queued plays of the affected
    // layers are dropped as well.
    CrossFadeState(*state, 0.0f, playMode, true);
    return true;
}

void Animation::CrossFade(const char* name, float fadeLength, AnimationPlayMode playMode)
{
    AnimationState* const state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return;
    }
    CrossFadeState(*state, fadeLength, playMode, true);
}

// Leaves the other states and the queue alone, so several blended states can run side by side.
void Animation::BlendState(AnimationState& state, float targetWeight, float fadeLength)
{
    state.SetEnabled(true);
    state.FadeTo(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

void Animation::Blend(const char* name, float targetWeight, float fadeLength)
{
    AnimationState* const state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return;
    }
    BlendState(*state, targetWeight, fadeLength);
}

AnimationState* Animation::QueueState(AnimationState& source, float fadeLength, int queueMode, int playMode)
{
    if (!Contains(source))
    {
        ErrorStringObject(FormatString("The animation state %s could not be played because it is not attached to the animation "
                                       "component!\nYou have to provide an animation state that is attached to the same animation "
                                       "component.",
                                       source.GetName().c_str()).c_str(),
                          this);
        return nullptr;
    }
    const EngineString name = source.GetName() + kQueuedCloneSuffix;
    // May reallocate the vector, but the states are held by pointer, so the reference to source
    // stays valid.
    m_Set.states.push_back(TAMSO_NEW_OWNED(AnimationState, kMemAnimation)());
    AnimationState& clone = *m_Set.states.back();
    clone.InitState(source.GetClip(), name.c_str(), GetAnimationGameTime(), source.GetWrapMode(), true);
    // IsPlaying(name) and Stop(name) find the clone through this parent name.
    clone.SetParentName(source.GetName().c_str());
    clone.SetLayer(source.GetLayer());
    // The clone plays the source's clip curves: the bound curves stay as they are.
    clone.GetCurves() = source.GetCurves();
    // Throws away the change flags that setting up the clone left behind. UpdateAnimation would
    // otherwise merge them into m_Set.dirty, although the copied curves need no new binding.
    clone.TakeDirtyMask();
    clone.SetAutoDestroy(true);
    m_Set.dirty |= AnimationStateSet::kDirtyOrder;
    // A waiting clone is already in m_Set.states; the queue entry only records when and how to
    // start it.
    if (queueMode == kCompleteOthers)
        m_Queue.push_back(QueuedAnimation{playMode, fadeLength, &clone});
    else
        CrossFadeState(clone, fadeLength, playMode, true);
    return &clone;
}

AnimationState* Animation::CrossFadeQueued(const char* name, float fadeLength, AnimationQueueMode queueMode,
                                           AnimationPlayMode playMode)
{
    AnimationState* const state = GetState(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return nullptr;
    }
    return QueueState(*state, fadeLength, queueMode, playMode);
}

float Animation::RemainingTime(bool allLayers, int layer) const
{
    // Starting from zero keeps the result from going negative. It also means that with no enabled
    // state the result is 0, so a queued play with any non-negative fade is due at once.
    float remaining = 0.0f;
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        if (!state->IsEnabled() || (!allLayers && state->GetLayer() != layer))
            continue;
        // No finite fade length reaches infinity, so a queued play waits until the looping state
        // is stopped or disabled.
        if (!WrapModeStopsAtEnd(state->GetWrapMode()))
            return std::numeric_limits<float>::infinity();
        remaining = std::max(remaining, static_cast<float>(state->GetStopTime() - state->GetTime()));
    }
    return remaining;
}

// A queued play starts early enough for its fade to overlap the end of the current states: with a
// fade of 0.3 it starts once 0.3 or less remains. The started clone is then enabled and counts in
// RemainingTime, so a second entry for the same layer normally waits for it in turn.
bool Animation::ProcessQueue()
{
    bool started = false;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because the entry is erased before its values are used.
        const QueuedAnimation queued = m_Queue[i];
        // The queue compares the play mode with 4; a cross-fade tests the bit.
        if (queued.fadeLength >= RemainingTime(queued.playMode == kStopAll, queued.state->GetLayer()))
        {
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            // Passing true for the last argument would delete the other plays still waiting behind
            // this one.
            CrossFadeState(*queued.state, queued.fadeLength, queued.playMode, false);
            started = true;
        }
        else
        {
            ++i;
        }
    }
    return started;
}

void Animation::Stop()
{
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
        state->Stop();
    m_Queue.clear();
}

void Animation::Stop(const char* name)
{
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        // A clone is matched by its parent's name only, not by its own suffixed name.
        if (state->IsClone() ? state->GetParentName() == name : state->GetName() == name)
            state->Stop();
    }
    // QueueState is the only place that fills the queue and it adds only clones, so comparing the
    // parent name is enough.
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [name](const QueuedAnimation& queued) { return queued.state->GetParentName() == name; }),
                  m_Queue.end());
}

void Animation::Rewind()
{
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
        state->SetTime(0.0);
}

void Animation::Rewind(const char* name)
{
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        if (state->GetName() == name)
        {
            state->SetTime(0.0);
            // Only the first state of that name is rewound, unlike Stop(name), which goes through
            // them all.
            return;
        }
    }
}

void Animation::SampleStates()
{
    Tamso::GameObject* const gameObject = GetGameObject();
    SampleAnimation(m_Set, gameObject != nullptr ? gameObject->GetTransform() : nullptr);
}

void Animation::Sample()
{
    bool contributes = false;
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        // Taken from every state, contributing or not, so that changes made since the last update
        // reach m_Set.dirty before sampling.
        m_Set.dirty |= state->TakeDirtyMask();
        contributes = contributes || IsContributingState(*state);
    }
    if (contributes)
        SampleStates();
}

bool Animation::PlayDefaultAnimation(AnimationPlayMode playMode)
{
    AnimationClip* const clip = m_Animation;
    if (clip == nullptr)
        return false;
    BuildAnimationStates();
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        // Matches the clip object, not its name. AddClip stores a copy when the name or range
        // differs, and a state playing such a copy is not found through the original clip.
        if (state->GetClip() != clip)
            continue;
        if (playMode == kPlayQueued)
            QueueState(*state, 0.0f, kCompleteOthers, kStopSameLayer);
        else
            CrossFadeState(*state, 0.0f, playMode, true);
        return true;
    }
    LogStringObject("Default clip could not be found in attached animations list.", this);
    return false;
}

void Animation::SyncLayer(int layer)
{
    m_SyncedLayers.insert(layer);
}

// Gives the enabled states of a layer one weighted average of normalised speed and time. Example:
// lengths 2 and 1, speeds 1, weights 0.75 and 0.25, times 1.0 and 0.25 average to speed 0.625 and
// time 0.4375. The first state gets effective speed 1.25 and time 0.875, the second 0.625 and
// 0.4375.
void Animation::SynchronizeLayer(int layer)
{
    float total = 0.0f;
    float normalizedSpeed = 0.0f;
    float normalizedTime = 0.0f;
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        // A negative weight counts as zero, so it cannot pull the average outside the states' own
        // values or cancel the sum.
        const float weight = std::max(state->GetWeight(), 0.0f);
        total += weight;
        normalizedSpeed += state->GetSpeed() / state->GetLength() * weight;
        normalizedTime += static_cast<float>(state->GetTime() / state->GetLength()) * weight;
    }
    if (total <= kSmallestSyncWeight)
        return;
    for (const AnimationStateSet::StatePtr& state : m_Set.states)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        state->SetEffectiveSpeed(state->GetLength() * normalizedSpeed / total);
        state->SetTime(state->GetLength() * normalizedTime / total);
    }
}

// The order matters: layers are aligned before their states advance, the queue is checked after
// states that ended have been disabled, and sampling comes last so that it includes the plays just
// started.
void Animation::UpdateAnimation(double time)
{
    for (const int layer : m_SyncedLayers)
        SynchronizeLayer(layer);
    bool needsSample = false;
    dynamic_array<AnimationState*> stopped(kMemTempAlloc);
    // The index moves on only past a state that is still in its place; after a removal the next
    // state already sits at the same index.
    for (size_t i = 0; i < m_Set.states.size();)
    {
        AnimationState& state = *m_Set.states[i];
        if (state.IsEnabled() && state.UpdateState(time, *this) && !state.IsMarkedForDestruction())
            stopped.push_back(&state);
        // An event callback may have changed the list.
        if (i >= m_Set.states.size() || m_Set.states[i].get() != &state)
            continue;
        needsSample = needsSample || IsContributingState(state);
        m_Set.dirty |= state.TakeDirtyMask();
        if (state.IsMarkedForDestruction())
        {
            // The pointer must leave this list before DestroyState releases the state, or the
            // final sample below would use it.
            stopped.erase(std::remove(stopped.begin(), stopped.end(), &state), stopped.end());
            DestroyState(i);
            continue;
        }
        ++i;
    }
    // ProcessQueue stands on the left so that it runs even when a sample is already needed.
    needsSample = ProcessQueue() || needsSample;
    if (!stopped.empty())
    {
        // A state that reached its end is applied once more at its final time.
        for (AnimationState* state : stopped)
        {
            // Called before and after the sample: the first call exchanges in the final time, the
            // second restores what was there. The weight and enabled flag are likewise changed
            // only for this one sample.
            state->SwapStoppedWrappedTime();
            state->SetSavedWeight(state->GetWeight());
            state->SetWeight(kFinalSampleWeight);
            state->SetFlag(AnimationState::kEnabled, true);
        }
        // Samples the whole set, so states still playing are covered too and no second sample is
        // needed.
        SampleStates();
        for (AnimationState* state : stopped)
        {
            state->SwapStoppedWrappedTime();
            state->SetWeight(state->GetSavedWeight());
            state->SetFlag(AnimationState::kEnabled, false);
        }
    }
    else if (needsSample)
    {
        SampleStates();
    }
}

// ---- clips ----

void Animation::AddClip(AnimationClip& clip, const char* name)
{
    // The two extreme frame numbers mean "no range", which the other overload recognises as the
    // whole clip.
    AddClip(clip, name, INT_MIN, INT_MAX, false);
}

void Animation::AddClip(AnimationClip& source, const char* name, int firstFrame, int lastFrame, bool addLoopFrame)
{
    if (!IsLegacyClip(source))
    {
        WarningStringObject(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                                         source.GetName(), GetName()).c_str(),
                            this);
        return;
    }
    AnimationClip* clip = &source;
    const bool wholeClip = firstFrame == INT_MIN && lastFrame == INT_MAX && !addLoopFrame;
    // The caller's clip is used directly only when it is added whole under its own name. Otherwise
    // a copy is made, since renaming or cutting would alter the source clip.
    if (!wholeClip || std::strcmp(name, source.GetName()) != 0)
    {
        clip = static_cast<AnimationClip*>(Object::Produce(ClassID(AnimationClip), 0, kMemAnimation, kCreateObjectDefault));
        CopySerializedState(source, *clip);
        clip->SetName(name);
        if (!wholeClip)
        {
            // The copied state brought in all curves, so they are cleared before the requested
            // range is filled in.
            clip->ClearCurves();
            const float rate = source.GetSampleRate();
            // Frames become seconds through the source's sample rate: at a rate of 30, frames 15
            // to 45 cover 0.5 to 1.5.
            CopyCurvesInRange(source, *clip, static_cast<float>(firstFrame) / rate, static_cast<float>(lastFrame) / rate, addLoopFrame);
        }
        clip->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }
    bool replaced = false;
    for (PPtr<AnimationClip>& entry : m_Animations)
    {
        AnimationClip* const present = entry;
        if (present != nullptr && std::strcmp(present->GetName(), name) == 0)
        {
            // Replaced in place, so the clip keeps its position in the list.
            entry = clip;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(PPtr<AnimationClip>(clip));
    // With no states yet, BuildAnimationStates will create this one from the list.
    if (m_Set.states.empty())
        return;
    m_Set.dirty |= AnimationStateSet::kDirtyBoundCurves;
    for (size_t i = 0; i < m_Set.states.size(); ++i)
    {
        if (m_Set.states[i]->GetName() == name)
        {
            // The old state has to go first, because GetState returns the first match and would
            // keep finding it.
            DestroyState(i);
            break;
        }
    }
    AddState(*clip, name, GetAnimationGameTime());
}

void Animation::RemoveClip(AnimationClip& clip)
{
    bool removed = false;
    // Runs backwards so that erasing does not shift entries still to be visited; duplicates of the
    // clip are removed as well.
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        if (static_cast<AnimationClip*>(m_Animations[i]) == &clip)
        {
            m_Animations.erase(m_Animations.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    for (size_t i = m_Set.states.size(); i-- > 0;)
    {
        // Queued clones share their source's clip, so they are destroyed here too, along with
        // their queue entries.
        if (m_Set.states[i]->GetClip() == &clip)
            DestroyState(i);
    }
    m_Set.dirty |= AnimationStateSet::kDirtyBoundCurves;
}

void Animation::RemoveClip(const char* name)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        const AnimationClip* const clip = m_Animations[i];
        if (clip != nullptr && std::strcmp(clip->GetName(), name) == 0)
        {
            m_Animations.erase(m_Animations.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    for (size_t i = m_Set.states.size(); i-- > 0;)
    {
        // Matches the state's own name, so "Walk" does not match "Walk - Queued Clone"; the
        // overload taking a clip compares clips instead.
        if (m_Set.states[i]->GetName() == name)
            DestroyState(i);
    }
    m_Set.dirty |= AnimationStateSet::kDirtyBoundCurves;
}
