#pragma once

#include <functional>

#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageIdentifier.h"

// Scene objects through which the tests see what the player calls on the scene, each recording
// into the player's record (PlayerTestDoubles.h). Stand-ins are registered under the IDs of
// listed classes whose own code arrives later.

// Registered as LensFlare (123): what the player calls on scripts. It joins the FixedUpdate,
// Update and LateUpdate managers and records "FixedUpdate", "Update" and "LateUpdate"; it takes
// "OnApplicationPause" ("OnApplicationPause(true)" or "(false)") and "OnApplicationQuit".
// onUpdate runs inside Update, onQuit inside "OnApplicationQuit".
class RecordingBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = ClassID(LensFlare);
    RecordingBehaviour(MemLabelId label, ObjectCreationMode mode);
    int GetClassIDVirtual() const override { return kClassID; }
    static void InitializeClass();

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    std::function<void()> onUpdate;
    std::function<void()> onQuit;

private:
    void OnApplicationPause(MessageData& data);
    void OnApplicationQuit(MessageData& data);

    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
};

// Registered as HaloLayer (125): joins the UpdateManager and records "UpdateManager".
class UpdateManagerBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = ClassID(HaloLayer);
    UpdateManagerBehaviour(MemLabelId label, ObjectCreationMode mode);
    int GetClassIDVirtual() const override { return kClassID; }

    void Update() override;
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    BehaviourListNode m_Node;
};

// The classes of the managers the player reads (input, time and the settings) and the stand-ins.
void SupplyPlayerTestClasses();

// An active game object "Player Probe" with a recording behaviour and an update-manager
// behaviour, and one delayed call in each phase of the frame (modes 1, 2, 4 and 32) that
// records "DelayedCalls(<mode>)" and schedules itself again, so that it runs once in every pass
// of its phase. A delayed-call manager must be in its context slot. Destroyed with the holder.
class PlayerProbe
{
public:
    PlayerProbe();
    ~PlayerProbe();
    PlayerProbe(const PlayerProbe&) = delete;
    PlayerProbe& operator=(const PlayerProbe&) = delete;

    RecordingBehaviour& Behaviour() const { return *m_Behaviour; }

private:
    Tamso::GameObject* m_GameObject;
    RecordingBehaviour* m_Behaviour;
};

// A background-loading operation whose main-thread part records "preload.Integrate"; it records
// "preload.Released" when its last reference goes. One that must complete makes the next
// preload step finish it.
class RecordingLoadOperation : public PreloadManagerOperation
{
public:
    explicit RecordingLoadOperation(bool mustComplete) : m_MustComplete(mustComplete) {}
    ~RecordingLoadOperation() override;

    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
    bool MustCompleteNextFrame() override { return m_MustComplete; }

private:
    const bool m_MustComplete;
};

// A new recording operation, queued on the preload manager; the caller owns the returned reference.
RecordingLoadOperation* QueueRecordingLoad(bool mustComplete);
