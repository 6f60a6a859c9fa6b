/*
 * Puts observable objects into the scene and the preload queue, so that tests can read from one
 * record what the player called and when. The classes must be registered first; a probe then
 * produces its two behaviours by class ID and schedules one delayed call for each frame phase.
 * From there the behaviour managers, the message system and the delayed-call manager drive the
 * code, and each callback adds its own entry. Optional hooks let a test act in the middle of an
 * update or a quit.
 */
#include "PlayerTestBehaviours.h"

#include "PlayerTestDoubles.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/EngineMessages.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TagManager.h"
#include "Runtime/Settings/TimeManager.h"

namespace
{
constexpr int kFramePhases[] = {kDelayedCallFixedStep, kDelayedCallAfterUpdate, kDelayedCallFrameStart,
                                kDelayedCallEndOfFrame};

// A call scheduled during a pass never runs in that pass, so scheduling itself again makes
// the call run once in every later pass of its phase.
void RecordDelayedCall(Object* owner, void* mode)
{
    // The phase number itself travels in the user-data pointer, so one function serves all the
    // phases: 4 comes back as 4 and is recorded as "DelayedCalls(4)". The step through intptr_t
    // matches the pointer's width before narrowing to int.
    const int phase = static_cast<int>(reinterpret_cast<intptr_t>(mode));
    Record("DelayedCalls(" + std::to_string(phase) + ")");
    ScheduleDelayedCall(&RecordDelayedCall, PPtr<Object>(owner), 0.0F, mode, 0.0F, nullptr, phase);
}

template<class T>
T& AddNewComponent(Tamso::GameObject& gameObject)
{
    // The cast holds only if the class registered under T::kClassID is T itself, so
    // SupplyPlayerTestClasses has to run before a probe is built.
    T& component = *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AddComponentInternal(&component);
    return component;
}
}

RecordingBehaviour::RecordingBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

void RecordingBehaviour::InitializeClass()
{
    // The pause message is registered with a bool parameter because its handler reads the data
    // with GetBool; the quit handler ignores its data.
    RegisterMessageCallback(kClassID, kOnApplicationPause,
                            &ForwardMessage<RecordingBehaviour, &RecordingBehaviour::OnApplicationPause>, kMessageParamBool);
    RegisterMessageCallback(kClassID, kOnApplicationQuit,
                            &ForwardMessage<RecordingBehaviour, &RecordingBehaviour::OnApplicationQuit>);
}

void RecordingBehaviour::Update()
{
    // Recorded before the hook runs, so entries caused by onUpdate come after "Update".
    Record("Update");
    if (onUpdate)
        onUpdate();
}

void RecordingBehaviour::FixedUpdate()
{
    Record("FixedUpdate");
}

void RecordingBehaviour::LateUpdate()
{
    Record("LateUpdate");
}

void RecordingBehaviour::AddToManager()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, 0);
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, 0);
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, 0);
}

void RecordingBehaviour::RemoveFromManager()
{
    // Takes out the same three nodes that AddToManager put in; one left behind would keep a
    // manager pointing at a removed behaviour.
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
}

void RecordingBehaviour::OnApplicationPause(MessageData& data)
{
    Record(data.GetBool() ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
}

void RecordingBehaviour::OnApplicationQuit(MessageData&)
{
    // Recorded before the hook, so the message shows in the record even when onQuit cancels the
    // quit.
    Record("OnApplicationQuit");
    if (onQuit)
        onQuit();
}

UpdateManagerBehaviour::UpdateManagerBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode), m_Node(this)
{
}

void UpdateManagerBehaviour::Update()
{
    // Named apart from the "Update" of RecordingBehaviour, since both override the same method and
    // differ in the manager that calls it.
    Record("UpdateManager");
}

void UpdateManagerBehaviour::AddToManager()
{
    GetUpdateManager().AddBehaviour(m_Node, 0);
}

void UpdateManagerBehaviour::RemoveFromManager()
{
    GetUpdateManager().RemoveBehaviour(m_Node);
}

void SupplyPlayerTestClasses()
{
    RegisterInputManagerClass();
    RegisterTimeManagerClass();
    RegisterBuildSettingsClass();
    RegisterQualitySettingsClass();
    RegisterPlayerSettingsClass();
    RegisterTagManagerClass();
    // InitializeClass is passed along so that the message callbacks get registered;
    // UpdateManagerBehaviour handles no messages and needs none.
    RegisterClassImplementation<RecordingBehaviour>(&RecordingBehaviour::InitializeClass);
    RegisterClassImplementation<UpdateManagerBehaviour>();
}

PlayerProbe::PlayerProbe()
    : m_GameObject(&CreateGameObject("Player Probe", "Transform", nullptr)),
      m_Behaviour(&AddNewComponent<RecordingBehaviour>(*m_GameObject))
{
    AddNewComponent<UpdateManagerBehaviour>(*m_GameObject);
    for (const int phase : kFramePhases)
        ScheduleDelayedCall(&RecordDelayedCall, PPtr<Object>(m_GameObject), 0.0F,
                            reinterpret_cast<void*>(static_cast<intptr_t>(phase)), 0.0F, nullptr, phase);
}

PlayerProbe::~PlayerProbe()
{
    // The behaviours are components of this game object and go with it, so m_Behaviour is not
    // destroyed separately.
    DestroyObjectWithChecks(m_GameObject, false);
}

RecordingLoadOperation::~RecordingLoadOperation()
{
    Record("preload.Released");
}

void RecordingLoadOperation::IntegrateMainThread()
{
    Record("preload.Integrate");
    Complete(1.0f);
}

RecordingLoadOperation* QueueRecordingLoad(bool mustComplete)
{
    // Until the caller releases its reference, the destructor cannot run, and "preload.Released"
    // stays out of the record even after the queue has let go.
    RecordingLoadOperation* operation = TAMSO_NEW(RecordingLoadOperation, kMemAsyncOperation)(mustComplete);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
