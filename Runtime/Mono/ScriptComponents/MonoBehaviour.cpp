/*
 * Runs a script component: it creates the managed instance from the script reference, caches its
 * method table and calls the script's methods at the right moments. SetScript leads through
 * RebuildScriptInstance to CreateScriptInstance; AddToManager then joins the update lists and runs
 * Awake and OnEnable, and RemoveFromManager undoes this. Start runs once, from a delayed call or
 * ahead of the first update, whichever comes first. Script code can destroy the component or drop
 * its instance in any of these calls, so the code keeps checking for survival before it goes on.
 */
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"

#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptComponentHooks.h"
#include "Runtime/Mono/Invocation/ScriptDelayedCalls.h"
#include "Runtime/Mono/FieldTransfer/ScriptInstanceTransfer.h"
#include "Runtime/Mono/Invocation/ScriptInvokeScheduling.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/TextAsset.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/MessageHandler.h"
#include "Runtime/Serialize/Files/AwakeAfterLoadQueue.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TypeTrees/TypeTreeRenamings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
const TransferMetaFlags kNameFlags = 0x1;
// The deferred Start is due at once and runs at the next pass of the frame start, the fixed step
// or after Update.
const float kDelayedStartDelay = -10.0f;
const int kDelayedStartMode = kDelayedCallFixedStep | kDelayedCallAfterUpdate | kDelayedCallFrameStart;

class MethodByNameCall final : public IScriptMethodByNameCall
{
public:
    void CallMethodByName(Object& component, const char* methodName) override
    {
        static_cast<MonoBehaviour&>(component).CallMethodByName(methodName);
    }
};

int ExecutionOrderOfScript(Object& component)
{
    const MonoScript* script = static_cast<MonoBehaviour&>(component).GetScript();
    // A component without a script sorts with the default order 0.
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

class ScriptExecutionOrder final : public IScriptExecutionOrder
{
public:
    int GetExecutionOrder(Object& component) override { return ExecutionOrderOfScript(component); }
};

// Constant-initialized, so both objects are ready before any dynamic initialization;
// InitializeClass publishes their addresses and CleanupClass takes them back.
constinit ScriptExecutionOrder s_ScriptExecutionOrder;
constinit MethodByNameCall s_MethodByNameCall;
}

MonoBehaviour::MonoBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // Done before the lifetime lock is taken, since a filter script still running could be waiting
    // for that lock. The release inside ReleaseScriptInstance then finds no filter left.
    ReleaseAudioFilter();
    {
        ObjectLifetimeLock lock;
        ReleaseScriptInstance();
        StopAllCoroutines();
    }
    // The state can be destroyed only through the GUI subsystem that made it, so nothing is called
    // when that is no longer installed.
    if (IScriptGUI* gui = Seams::Get<IScriptGUI>(); m_GUIState != nullptr && gui != nullptr)
        gui->DestroyGUIState(m_GUIState);
}

// The engine data (the script reference and the name), then the serialized fields of the managed
// instance the script reference leaves the component with.
template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Transferred through a copy because SetScript compares the new reference with m_Script.
    // Reading straight into the member would make the two equal, and the instance would never be
    // rebuilt.
    PPtr<MonoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kNameFlags);
    transfer.Align();
    // Reading always goes through SetScript, so a reference that stays at 0 still logs its
    // warning. Other transfers call it only when they changed the copy.
    if constexpr (TransferFunction::IsReading())
        SetScript(script);
    else if (script.GetInstanceID() != m_Script.GetInstanceID())
        SetScript(script);
    // Must follow SetScript: the fields to transfer are those of the instance and class it leaves
    // behind.
    TransferScriptInstance(transfer, GetInstance(), GetClass());
}

IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

void MonoBehaviour::InitializeClass()
{
    RegisterAllMessagesCallback(kClassID, &MonoBehaviour::HandleNotifyMessage, &MonoBehaviour::CanHandleNotifyMessage);
    RegisterFieldRenaming("GUISkin", "customStyles", "m_CustomStyles");
    Seams::Set<IScriptMethodByNameCall>(&s_MethodByNameCall);
    Seams::Set<IScriptExecutionOrder>(&s_ScriptExecutionOrder);
    CreateMonoBehaviourPropertyBinding();
}

// Withdraws what InitializeClass installed, so no caller reaches these services after the class is
// gone.
void MonoBehaviour::CleanupClass()
{
    Seams::Set<IScriptMethodByNameCall>(nullptr);
    Seams::Set<IScriptExecutionOrder>(nullptr);
    DestroyMonoBehaviourPropertyBinding();
}

// A changed reference gives true even when it changes to none: going from ID 5 to 0 rebuilds and
// returns true. Only 0 compared with 0 logs the warning and returns false. An unchanged, non-zero
// reference does nothing.
bool MonoBehaviour::SetScript(PPtr<MonoScript> script, ScriptingObjectPtr instance)
{
    if (script.GetInstanceID() != m_Script.GetInstanceID())
    {
        m_Script = script;
        RebuildScriptInstance(instance);
        return true;
    }
    if (script.GetInstanceID() == 0)
    {
        TAMSO_LOG_ENTRY("The referenced script on this Behaviour is missing!", kScriptingWarning, GetInstanceID());
        return false;
    }
    return true;
}

void MonoBehaviour::RebuildScriptInstance(ScriptingObjectPtr instance)
{
    // The list memberships follow the old script's methods, so the component leaves its managers
    // while the old instance still exists and joins again with the new method table.
    const bool added = IsAddedToManager();
    if (added)
        RemoveFromManager();
    CreateScriptInstance(instance);
    // Asked again because OnDisable and the constructor may have run script code in between, which
    // can change the answer.
    if (added && IsAddedToManager())
        AddToManager();
}

// Replaces the current instance. On each early return the component stays without an instance and
// without a cache, a state the other methods test for with GetInstance().
void MonoBehaviour::CreateScriptInstance(ScriptingObjectPtr instance)
{
    ReleaseScriptInstance();

    Object* object = InstanceIDToObjectThreadSafe(m_Script.GetInstanceID());
    // The ID may name an object of another class, so the class is checked before the cast.
    MonoScript* script = object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), ClassID(MonoScript))
                             ? static_cast<MonoScript*>(object)
                             : nullptr;
    MonoScriptCache* cache = script != nullptr ? script->GetScriptCache() : nullptr;
    int scriptType = kScriptTypeScriptMissing;
    // No script asset counts as missing, an asset without a cache as not initialized, and
    // otherwise the cache tells the type. Past the validity test below, the cache is used without
    // a further null check.
    if (script != nullptr)
        scriptType = cache != nullptr ? cache->scriptType : kScriptTypeNotInitialized;

    if (!IsValidScriptType(scriptType))
    {
        const char* name = "";
        // An asset with an empty name is reported under its script class name.
        if (script != nullptr)
            name = script->GetName()[0] != '\0' ? script->GetName() : script->GetScriptClassName().c_str();
        TAMSO_LOG_ENTRY(FormatScriptTypeError(scriptType, name).c_str(), kScriptingWarning, GetInstanceID());
        return;
    }

    if (instance == nullptr)
    {
        instance = ScriptingObjectNew(cache->klass);
        if (instance == nullptr)
        {
            TAMSO_LOG_ENTRY(FormatString("The script behaviour '%s' could not be instantiated!",
                                             script->GetScriptClassName().c_str()).c_str(), kScriptingWarning, GetInstanceID());
            return;
        }
        RetainScriptCache(cache);
        m_ScriptCache = cache;
        // Bound before the constructor runs, so that code in the constructor can already reach
        // this component through its wrapper.
        BindScriptingWrapper(instance, this);
        ScriptingObjectPtr exception = nullptr;
        CallDefaultConstructor(instance, &exception);
        // An exception from the constructor is logged and the instance is kept; the component goes
        // on with it.
        if (exception != nullptr)
            LogScriptingException(exception, GetInstanceID(), "");
    }
    else
    {
        // A given instance is only bound: no constructor is called for it here.
        RetainScriptCache(cache);
        m_ScriptCache = cache;
        BindScriptingWrapper(instance, this);
    }
    // Points into the cache's own method array, so it is valid only while the cache is retained.
    // ReleaseScriptInstance clears it before it gives the cache back.
    m_Methods = m_ScriptCache->methods.data();
}

void MonoBehaviour::ReleaseAudioFilter()
{
    if (IAudio* audio = Seams::Get<IAudio>(); m_AudioFilter != nullptr && audio != nullptr)
        audio->DestroyAudioCustomFilter(m_AudioFilter);
    // Cleared even without an audio module, so later code never uses a filter whose owner is gone.
    m_AudioFilter = nullptr;
}

// Undoes CreateScriptInstance: the filter goes first because it calls into the script, then the
// wrapper link, the method table and the cache.
void MonoBehaviour::ReleaseScriptInstance()
{
    ReleaseAudioFilter();
    if (ScriptingObjectPtr instance = GetCachedScriptingObject())
    {
        // With ID 0 the old managed object can no longer be resolved to this component by a
        // lookup.
        ClearScriptingWrapperInstanceID(instance);
        SetCachedScriptingObject(nullptr);
    }
    m_Methods = nullptr;
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = nullptr;
}

void MonoBehaviour::ResetAndAwake()
{
    Reset();
    ResetFromContext();
    AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

ScriptingClassPtr MonoBehaviour::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

// Gives the offset of a field inside the managed instance, or -1 when the range does not lie fully
// within it. In an instance of 40 bytes, 8 bytes at offset 24 give 24, since 16 bytes remain,
// while 20 bytes at the same place give -1.
int MonoBehaviour::GetInstanceFieldOffset(const void* address, size_t size) const
{
    const ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr || address == nullptr)
        return -1;
    const char* const start = reinterpret_cast<const char*>(instance);
    const char* const field = static_cast<const char*>(address);
    const size_t instanceSize = GetScriptingObjectSize(instance);
    // The size is compared with the bytes that remain and not added to the offset, so a huge size
    // cannot wrap around and pass.
    if (field < start || static_cast<size_t>(field - start) >= instanceSize || size > instanceSize - static_cast<size_t>(field - start))
        return -1;
    return static_cast<int>(field - start);
}

int MonoBehaviour::GetScriptType() const
{
    // Without a cache the answer is the same whether the script is missing or just not loaded;
    // CreateScriptInstance tells these apart in its log entry.
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

EngineString MonoBehaviour::GetScriptClassName() const
{
    const MonoScript* script = m_Script;
    return script != nullptr ? script->GetScriptClassName() : EngineString();
}

EngineString MonoBehaviour::GetScriptFullClassName() const
{
    const MonoScript* script = m_Script;
    return script != nullptr ? script->GetScriptFullClassName() : EngineString();
}

ScriptingMethod* MonoBehaviour::FindMethod(const char* name) const
{
    // Both are needed: the cache knows the methods, but without an instance there is nothing to
    // call them on.
    return GetInstance() != nullptr && m_ScriptCache != nullptr ? m_ScriptCache->FindMethod(name) : nullptr;
}

bool MonoBehaviour::IsGameObjectActive() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

bool MonoBehaviour::IsScriptableObjectType() const
{
    const int scriptType = GetScriptType();
    return scriptType == kScriptTypeScriptableObjectDerived || scriptType == kScriptTypeEditorScriptableObjectDerived;
}

// Decides who calls Awake. An enabled component on an active game object leaves it to
// AddToManager; a disabled one on an active game object, or a scriptable object, gets it here.
void MonoBehaviour::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // The message mask depends on the methods of the script, which may have just been loaded.
    if (Tamso::GameObject* gameObject = GetGameObject())
        gameObject->UpdateMessageMask();
    if (GetInstance() == nullptr || (GetEnabled() && IsGameObjectActive()))
    {
        Super::AwakeAfterLoad(awakeMode);
        return;
    }
    if (!m_DidAwake)
    {
        const bool scriptable = IsScriptableObjectType();
        if (IsGameObjectActive() || scriptable)
        {
            CallAwake();
            if (GetInstance() == nullptr)
                return;
        }
        if (scriptable)
        {
            // A scriptable object gets OnEnable right after its first Awake, as it does not depend
            // on an active game object the way the call in AddToManager does.
            if (ScriptingMethod* onEnable = GetMethod(kOnEnableSlot))
                CallMethodNoArgs(onEnable);
            if (GetInstance() == nullptr)
                return;
        }
    }
    Super::AwakeAfterLoad(awakeMode);
}

void MonoBehaviour::ResetFromContext()
{
}

const char* MonoBehaviour::GetName() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    // The game object's name wins; m_Name counts only without one, as for a scriptable object.
    // SetName makes the same choice.
    return gameObject != nullptr ? gameObject->GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (Tamso::GameObject* gameObject = GetGameObject())
        gameObject->SetName(name);
    else
        m_Name = name;
}

// Returns false when Awake destroyed the component; the caller must then return without touching
// any member.
bool MonoBehaviour::CallAwake()
{
    // Set before the call, so that script code which activates this component again from within
    // Awake does not run Awake a second time.
    m_DidAwake = true;
    ScriptingMethod* awake = GetMethod(kAwakeSlot);
    if (awake == nullptr)
        return true;
    bool raised = false;
    if (!CallSurviving(awake, &raised))
        return false;
    // An Awake that threw leaves the component disabled, which callers see through GetEnabled().
    if (raised)
        SetEnabled(false);
    return true;
}

// Calls the method and tells whether this component still exists afterwards. The raised flag
// reports an exception, which is separate from survival: a method can throw and leave the
// component alive.
bool MonoBehaviour::CallSurviving(ScriptingMethod* method, bool* raised)
{
    // Copied to a local because the member cannot be read once the call has deleted the component.
    const int instanceID = GetInstanceID();
    const bool clean = CallMethodNoArgs(method);
    if (raised != nullptr)
        *raised = !clean;
    return IsAlive(this, instanceID);
}

bool MonoBehaviour::IsAlive(const MonoBehaviour* behaviour, int instanceID)
{
    // Compares addresses and reads nothing through the pointer, so it may be called with a
    // component that is already deleted.
    return Object::IDToPointer(instanceID) == static_cast<const Object*>(behaviour);
}

// Runs Main and then Start, each at most once in the component's life, and returns false when one
// of them destroyed it.
bool MonoBehaviour::RunDelayedStart()
{
    if (m_DidStart)
        return true;
    // Set first, so an update or a second delayed call that arrives while Start is running does
    // not start it again.
    m_DidStart = true;
    const int instanceID = GetInstanceID();
    if (ScriptingMethod* main = GetMethod(kCoroutineMainSlot))
    {
        // Either method may be a coroutine; then this returns after its first step and the rest
        // runs later.
        InvokeMethodOrCoroutine(main, nullptr);
        if (!IsAlive(this, instanceID))
            return false;
    }
    if (ScriptingMethod* start = GetMethod(kCoroutineStartSlot))
    {
        InvokeMethodOrCoroutine(start, nullptr);
        return IsAlive(this, instanceID);
    }
    return true;
}

// Has the plain function form that delayed calls need. The result is dropped because nothing of
// the component is used afterwards.
void MonoBehaviour::CallDelayedStart(Object* component, void*)
{
    static_cast<MonoBehaviour*>(component)->RunDelayedStart();
}

void MonoBehaviour::AddToManager()
{
    if (GetInstance() == nullptr)
        return;
    // Scheduled even if Start has already run, for example after disabling and enabling again;
    // RunDelayedStart then returns at once.
    if (GetMethod(kCoroutineStartSlot) != nullptr || GetMethod(kCoroutineMainSlot) != nullptr)
        ScheduleDelayedCall(&MonoBehaviour::CallDelayedStart, PPtr<Object>(this), kDelayedStartDelay, nullptr, 0.0f, nullptr,
                            kDelayedStartMode);
    // Joined before Awake and OnEnable, so a script that disables itself there is taken off the
    // lists by the ordinary RemoveFromManager.
    AddToBehaviourManagers();
    // Awake and OnEnable may destroy this component: nothing of it is read after they went.
    if (!m_DidAwake)
    {
        // Awake can destroy the component, drop its instance or disable it. In each case OnEnable
        // and the filters below must not follow.
        if (!CallAwake() || GetInstance() == nullptr || !GetEnabled())
            return;
    }
    ScriptingMethod* onEnable = GetMethod(kOnEnableSlot);
    if (onEnable != nullptr && IsGameObjectActive())
    {
        if (!CallSurviving(onEnable) || GetInstance() == nullptr || !GetEnabled())
            return;
    }
    AddImageFilterToCamera();
    // Comes last, once OnEnable has left the component enabled, and may create the audio filter on
    // the way.
    SetFilterBypass(false);
}

// Links a node only for a method the script has, so a script without Update costs nothing in the
// update pass. The render and GUI lists also need their subsystem to be installed.
void MonoBehaviour::AddToBehaviourManagers()
{
    const int executionOrder = ExecutionOrderOfScript(*this);
    if (GetMethod(kUpdateSlot) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    if (GetMethod(kFixedUpdateSlot) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
    if (GetMethod(kLateUpdateSlot) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
    if (IScriptRenderObjectList* list = Seams::Get<IScriptRenderObjectList>(); GetMethod(kRenderObjectSlot) != nullptr && list != nullptr)
        list->AddToRenderObjectList(m_RenderNode);
    if (IScriptGUI* gui = Seams::Get<IScriptGUI>(); GetMethod(kGUISlot) != nullptr && gui != nullptr)
        gui->AddToGUIList(m_GUINode);
}

Tamso::Component* MonoBehaviour::GetCamera() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? gameObject->QueryComponentDerivedFrom(ClassID(Camera)) : nullptr;
}

void MonoBehaviour::AddImageFilterToCamera()
{
    ScriptingMethod* renderImage = GetMethod(kRenderImageFilterSlot);
    // The camera is searched for only when the script has the method, which spares other scripts
    // the component query.
    Tamso::Component* camera = renderImage != nullptr ? GetCamera() : nullptr;
    IScriptImageFilters* const filters = Seams::Get<IScriptImageFilters>();
    if (camera == nullptr || filters == nullptr)
        return;
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    // The attribute classes may be absent from the loaded assemblies; the flag is then false.
    const bool transformsToLDR = common.imageEffectTransformsToLDR != nullptr &&
                                 ScriptingMethodHasAttribute(renderImage, common.imageEffectTransformsToLDR);
    const bool opaque = common.imageEffectOpaque != nullptr && ScriptingMethodHasAttribute(renderImage, common.imageEffectOpaque);
    filters->AddImageFilter(*camera, *this, &MonoBehaviour::RenderImageFilter, transformsToLDR, opaque);
}

void MonoBehaviour::RemoveImageFilterFromCamera()
{
    Tamso::Component* camera = GetMethod(kRenderImageFilterSlot) != nullptr ? GetCamera() : nullptr;
    // Names the same component and callback as the call that added the filter, since those
    // identify it.
    if (IScriptImageFilters* filters = Seams::Get<IScriptImageFilters>(); camera != nullptr && filters != nullptr)
        filters->RemoveImageFilter(*camera, *this, &MonoBehaviour::RenderImageFilter);
}

void MonoBehaviour::RemoveFromManager()
{
    // The nodes are unlinked before the instance is checked, so a component that lost its instance
    // still leaves the lists.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderNode.RemoveFromList();
    if (GetInstance() == nullptr)
        return;
    RemoveImageFilterFromCamera();
    // OnDisable is called only if Awake ran. On false the component may be deleted, so nothing
    // more of it is read.
    if (m_DidAwake && !CallDisableMethods())
        return;
    // The same condition as in AddToManager, so a Start still pending does not run while the
    // component is out of its managers. Adding it again schedules a new one.
    if (GetMethod(kCoroutineStartSlot) != nullptr || GetMethod(kCoroutineMainSlot) != nullptr)
        CancelScriptDelayedCalls(GetInstanceID(), &MonoBehaviour::CallDelayedStart, nullptr, nullptr);
    if (GetInstance() != nullptr)
        SetFilterBypass(true);
}

// Calls OnDisable and then its internal counterpart. True means that the component and its
// instance both survived; after false the caller must stop.
bool MonoBehaviour::CallDisableMethods()
{
    if (ScriptingMethod* onDisable = GetMethod(kOnDisableSlot); onDisable != nullptr && !CallSurviving(onDisable))
        return false;
    if (GetInstance() == nullptr)
        return false;
    if (ScriptingMethod* onDisableInternal = GetMethod(kOnDisableInternalSlot);
        onDisableInternal != nullptr && !CallSurviving(onDisableInternal))
        return false;
    return GetInstance() != nullptr;
}

void MonoBehaviour::Deactivate(DeactivateOperation operation)
{
    // Stopped before the base class goes on, so no coroutine of this component continues after
    // deactivation.
    StopAllCoroutines();
    Super::Deactivate(operation);
}

void MonoBehaviour::WillDestroyComponent()
{
    // An OnDestroy that destroys its own component again ends up here; without the flag it would
    // call itself without end.
    if (m_IsDestroying)
    {
        ErrorStringWithID("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour",
                          GetInstanceID());
        return;
    }
    m_IsDestroying = true;
    // Not called again once destruction began; released here, before the deletion that may hold
    // the object-lifetime lock a running filter script could wait for.
    ReleaseAudioFilter();
    // OnDestroy pairs with Awake: a component that never woke gets neither OnDisable nor OnDestroy
    // here.
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    // Scriptable objects got OnEnable in AwakeAfterLoad and not in AddToManager, so the matching
    // OnDisable comes from here, ahead of OnDestroy.
    if (IsScriptableObjectType() && !CallDisableMethods())
        return;
    if (ScriptingMethod* onDestroy = GetMethod(kOnDestroySlot))
        CallMethodNoArgs(onDestroy);
}

void MonoBehaviour::Update()
{
    CallUpdateMethod(kUpdateSlot);
}

void MonoBehaviour::FixedUpdate()
{
    CallUpdateMethod(kFixedUpdateSlot);
}

void MonoBehaviour::LateUpdate()
{
    CallUpdateMethod(kLateUpdateSlot);
}

void MonoBehaviour::CallUpdateMethod(int slot)
{
    // Makes sure that Start has run before the first update of any kind, even if the delayed call
    // is not due yet.
    if (!RunDelayedStart())
        return;
    ScriptingMethod* method = GetMethod(slot);
    // Checked after Start, which may have dropped the instance or deactivated the game object.
    if (GetInstance() != nullptr && method != nullptr && IsGameObjectActive())
        CallMethodNoArgs(method);
}

void MonoBehaviour::CallOnRenderObject()
{
    // Goes through the same path as the updates, so rendering can also be what triggers Start.
    CallUpdateMethod(kRenderObjectSlot);
}

ObjectGUIState* MonoBehaviour::GetGUIState()
{
    // Made on first use and kept until the destructor. Without a GUI subsystem it stays null and a
    // later call tries again.
    if (IScriptGUI* gui = Seams::Get<IScriptGUI>(); m_GUIState == nullptr && gui != nullptr)
        m_GUIState = gui->CreateGUIState();
    return m_GUIState;
}

AudioKit::DSP* MonoBehaviour::GetOrCreateFilterDSP()
{
    IAudio* const audio = Seams::Get<IAudio>();
    if (audio == nullptr)
        return nullptr;
    // A new filter needs the script's audio method and an active game object; one that exists
    // already is used in either case.
    if (m_AudioFilter == nullptr && GetMethod(kAudioFilterReadSlot) != nullptr && IsGameObjectActive())
        m_AudioFilter = audio->CreateAudioCustomFilter(*this);
    if (m_AudioFilter != nullptr)
        return audio->GetOrCreateDSPFromCustomFilter(m_AudioFilter);
    return GetFilterDSP();
}

AudioKit::DSP* MonoBehaviour::GetFilterDSP() const
{
    IAudio* const audio = Seams::Get<IAudio>();
    return m_AudioFilter != nullptr && audio != nullptr ? audio->GetDSPFromAudioCustomFilter(m_AudioFilter) : nullptr;
}

void MonoBehaviour::SetFilterBypass(bool bypass)
{
    // Null for scripts without an audio filter, for which this call has no effect.
    AudioKit::DSP* const dsp = GetOrCreateFilterDSP();
    if (IAudio* audio = Seams::Get<IAudio>(); dsp != nullptr && audio != nullptr)
        audio->SetBypassOnDSP(dsp, bypass);
}

ScriptingArrayPtr MonoBehaviour::GetRequiredComponents() const
{
    return GetRequiredComponentsOfScriptClass(GetClass());
}

bool MonoBehaviour::WillUnloadScriptableObject()
{
    if (m_Script.GetInstanceID() == 0 || GetInstance() == nullptr)
        return true;
    if (IsScriptableObjectType())
        CallDisableMethods();
    return GetInstance() != nullptr;
}

ScriptingArrayPtr GetRequiredComponentsOfScriptClass(ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* method = manager != nullptr ? manager->GetCommonClasses().getRequiredComponents : nullptr;
    // Needs both a class and the managed helper method; null tells the caller that there is no
    // list of required components.
    if (klass == nullptr || method == nullptr)
        return nullptr;
    void* arguments[] = {ScriptingClassToSystemType(klass)};
    return reinterpret_cast<ScriptingArrayPtr>(CallStaticScriptingMethod(method->monoMethod, arguments));
}

// Drops the managed side of the existing script components and leaves the native components alive,
// with their script references intact.
void ReleaseAllScriptInstances()
{
    dynamic_array<Object*> components(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(ClassID(MonoBehaviour), &components, false);
    for (Object* object : components)
    {
        // Objects that are not a MonoBehaviour after all are passed over.
        if (MonoBehaviour* component = dynamic_cast<MonoBehaviour*>(object))
            component->ReleaseScriptInstance();
    }
}

void RegisterScriptClasses()
{
    RegisterClassImplementation<TextAsset>();
    RegisterClassImplementation<MonoScript>();
    // This class also brings hooks for its set-up and clean-up, which install and withdraw the
    // services other code uses to call scripts by name and to read their execution order.
    RegisterClassImplementation<MonoBehaviour>(&MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass);
}
