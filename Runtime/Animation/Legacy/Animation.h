#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Animation/Legacy/AnimationSampling.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Files/PPtr.h"

class AnimationClip;
class Renderer;

// How a play treats the other states: those of the played state's layer fade out, or all of
// them; Play alone also takes kPlayQueued (as PlayQueued with queue mode 0 and play mode 0).
// Any value with bit 4 counts as kStopAll in a cross-fade.
enum AnimationPlayMode : int
{
    kStopSameLayer = 0,
    kPlayQueued = 1,
    kStopAll = 4
};

// When a queued play starts: once the playing states are about to finish, or at once.
enum AnimationQueueMode : int
{
    kCompleteOthers = 0,
    kPlayNow = 2
};

// Whether the component animates while no renderer of its hierarchy is visible.
enum AnimationCullingType : int
{
    kAlwaysAnimate = 0,
    kBasedOnRenderers = 1
};

// The legacy animation component: one state per clip of its list, played, cross-faded, blended
// and queued by scripts, advanced by the animation manager once per frame (or per fixed step
// when it animates physics) and written into its own hierarchy. Main thread only.
class Animation final : public Behaviour
{
    TAMSO_OBJECT_CLASS(Animation, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    // A queued play that waits for the playing states.
    struct QueuedAnimation
    {
        int playMode;
        float fadeLength;  // seconds
        AnimationState* state;
    };
    typedef ListNode<Animation> ManagerNode;

    Animation(MemLabelId label, ObjectCreationMode mode);
    ~Animation() override;

    // The states' clip-modified callback, the manager and the former field names.
    static void InitializeClass();
    static void CleanupClass();

    // The culling renderers again; plays the default clip (play mode 4) when asked to play
    // automatically on a wake-up of awake mode 1, 4 or 8 of an active game object in a playing
    // game world.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // Any operation but 1 stops everything and lets the bound curves go.
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- settings ----
    AnimationClip* GetClip() const;
    void SetClip(AnimationClip* clip);
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    AnimationWrapMode GetWrapMode() const { return static_cast<AnimationWrapMode>(m_WrapMode); }
    // Also the wrap mode of every existing state.
    void SetWrapMode(AnimationWrapMode wrapMode);
    bool GetAnimatePhysics() const { return m_Set.animatePhysics; }
    // Moves the component to the end of the manager list of its new kind.
    void SetAnimatePhysics(bool animatePhysics);
    AnimationCullingType GetCullingType() const { return static_cast<AnimationCullingType>(m_CullingType); }
    // 2 and 3 are stored as 1; any other number is stored as it is.
    void SetCullingType(AnimationCullingType type);
    bool GetAnimateOnlyIfVisible() const { return m_CullingType == kBasedOnRenderers; }
    void SetAnimateOnlyIfVisible(bool onlyIfVisible) { SetCullingType(onlyIfVisible ? kBasedOnRenderers : kAlwaysAnimate); }

    // ---- playing ----
    // Any state enabled.
    bool IsPlaying() const;
    // The state of that name, or a clone of it, is enabled.
    bool IsPlaying(const char* name);
    // Play mode 1 queues the state; others cross-fade to it at once. False when no state has
    // the name.
    bool Play(const char* name, AnimationPlayMode playMode);
    // Fades the state in over the length (0.001 s or less: at once) and the others of its layer
    // (all, play mode 4) out; drops queued plays of those layers.
    void CrossFade(const char* name, float fadeLength, AnimationPlayMode playMode);
    // Fades only this state's weight to the target.
    void Blend(const char* name, float targetWeight, float fadeLength);
    // A clone of the state ("<name> - Queued Clone") that plays once the playing states end
    // (queue mode 0), or at once; null when no state has the name.
    AnimationState* CrossFadeQueued(const char* name, float fadeLength, AnimationQueueMode queueMode,
                                    AnimationPlayMode playMode);
    AnimationState* PlayQueued(const char* name, AnimationQueueMode queueMode, AnimationPlayMode playMode)
    {
        return CrossFadeQueued(name, 0.0f, queueMode, playMode);
    }
    // Every state stops; the queue empties.
    void Stop();
    // The states of that name and their clones stop; their queued plays go.
    void Stop(const char* name);
    void Rewind();
    void Rewind(const char* name);
    // Applies the current states once; time stands.
    void Sample();
    // Plays the state of the default clip; false, with a message, when no state plays it.
    bool PlayDefaultAnimation(AnimationPlayMode playMode);
    // The states of the layer keep their normalised times equal from now on.
    void SyncLayer(int layer);

    // ---- clips and states ----
    // Adds the clip under the name (a copy unless it is the whole clip under its own name), or
    // the part between the frames with a loop frame when asked; replaces a clip of that name
    // and its state.
    void AddClip(AnimationClip& clip, const char* name, int firstFrame, int lastFrame, bool addLoopFrame);
    void AddClip(AnimationClip& clip, const char* name);
    void RemoveClip(AnimationClip& clip);
    void RemoveClip(const char* name);
    int GetClipCount() const { return static_cast<int>(m_Animations.size()); }
    // The first state of that name, or null; the states are built first.
    AnimationState* GetState(const char* name);
    // In the list's current order; the index is checked by the caller.
    AnimationState* GetStateAtIndex(int index);
    int GetStateCount();
    // One state per legacy clip of the list, when none exists yet.
    void BuildAnimationStates();

    // ---- the manager's side ----
    // Advances every enabled state to the game time, starts queued plays and applies the result.
    void UpdateAnimation(double time);
    // A culling renderer became visible or invisible; a component that joins the manager list
    // by it catches up at once.
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    ManagerNode& GetManagerNode() { return m_ManagerNode; }
    const AnimationStateSet& GetStateSet() const { return m_Set; }
    const AnimationVector<QueuedAnimation>& GetQueue() const { return m_Queue; }
    const dynamic_array<Renderer*>& GetCullingRenderers() const { return m_CullingRenderers; }

private:
    typedef std::set<int, std::less<int>, stl_allocator<int, kMemAnimation>> SyncedLayers;

    bool GameObjectIsActive() const;
    AnimationState& AddState(AnimationClip& clip, const char* name, double time);
    bool Contains(const AnimationState& state) const;
    void CrossFadeState(AnimationState& state, float fadeLength, int playMode, bool clearQueue);
    void BlendState(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueState(AnimationState& state, float fadeLength, int queueMode, int playMode);
    // Starts the queued plays that are due; true when one started.
    bool ProcessQueue();
    // Seconds until the enabled states (of the layer, or all) reach their ends; never negative,
    // infinite while one of them loops.
    float RemainingTime(bool allLayers, int layer) const;
    void SynchronizeLayer(int layer);
    void SampleStates();
    void DestroyState(size_t index);
    void DropQueuedClonesOf(const AnimationState& state);
    void LogNotFound(const char* name) const;

    void CollectCullingRenderers();
    void ReleaseCullingRenderers();
    void RecomputeVisibility();
    static void RendererEvent(void* userData, Object* renderer, ObjectEventType eventType);

    PPtr<AnimationClip> m_Animation;
    AnimationVector<PPtr<AnimationClip>> m_Animations;
    int32_t m_WrapMode = kWrapDefault;
    bool m_PlayAutomatically = true;
    bool m_Visible = false;
    int32_t m_CullingType = kAlwaysAnimate;
    dynamic_array<Renderer*> m_CullingRenderers{kMemAnimation};
    AnimationStateSet m_Set;
    ManagerNode m_ManagerNode;
    SyncedLayers m_SyncedLayers;
    AnimationVector<QueuedAnimation> m_Queue;
};
