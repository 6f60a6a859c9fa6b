#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/ScriptComponents/MonoScriptCache.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Files/PPtr.h"

class AudioCustomFilter;
class MonoScript;
struct Coroutine;
struct MessageData;
struct ObjectGUIState;
namespace AudioKit
{
class DSP;
}

// The component that carries a script (class 114): it ties one native component to one managed
// instance of a script class (the component's managed wrapper), keeps the slots of the script's
// shared method cache and turns the engine's life events into script calls. The same class
// carries scriptable objects, which have no game object.
//
// A component without a script, or with an invalid one, has no managed instance, and then every
// script entry point does nothing. Awake runs once, when the component first becomes usable;
// OnEnable and OnDisable at each entry into and exit from the managers; Start once, deferred to
// the next delayed-call pass or the first per-frame call.
class MonoBehaviour : public Behaviour
{
    TAMSO_OBJECT_CLASS(MonoBehaviour, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef ListNode<MonoBehaviour> ScriptNode;
    typedef List<Coroutine> CoroutineList;

    MonoBehaviour(MemLabelId label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    // Class callbacks: the engine-message handler, the call by name of script invokes, the
    // scripts' execution order for loading and the field renaming of older skins.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    void ResetFromContext() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool IsScriptInstance() const override { return true; }
    uint32_t GetMessageMask() override;
    // OnDisable of a scriptable object and OnDestroy; a second call is refused with an error.
    void WillDestroyComponent() override;
    // Stops every coroutine, then leaves the managers.
    void Deactivate(DeactivateOperation operation) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The GUI pass of one event: OnGUI between the managed GUI utility's begin and end. True
    // when the event was used.
    virtual bool DoGUI(int layoutMode, int skinMode);

    // The script and its managed instance. A new script reference rebuilds the instance; the
    // given managed object is bound as it is, without constructor.
    bool SetScript(PPtr<MonoScript> script, ScriptingObjectPtr instance = nullptr);
    PPtr<MonoScript> GetScript() const { return m_Script; }
    void RebuildScriptInstance(ScriptingObjectPtr instance);
    void ReleaseScriptInstance();
    // Reset, then awake as created from code.
    void ResetAndAwake();
    ScriptingObjectPtr GetInstance() const { return GetCachedScriptingObject(); }
    ScriptingClassPtr GetClass() const;
    // Where size bytes at address lie in the managed instance: their offset from the instance's
    // start, -1 when they lie outside it or there is no instance.
    int GetInstanceFieldOffset(const void* address, size_t size) const;
    int GetScriptType() const;
    EngineString GetScriptClassName() const;
    EngineString GetScriptFullClassName() const;
    // From the cache's method map; null without managed instance.
    ScriptingMethod* FindMethod(const char* name) const;
    // A fixed slot or kScriptMethodSlotCount + message index; null without managed instance.
    ScriptingMethod* GetMethod(int slot) const { return m_Methods != nullptr ? m_Methods[slot] : nullptr; }
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }
    // Whether the component is still the one registered under the ID it had before a script
    // call: a script may destroy it, and then nothing of it may be read, not even through a
    // member call; hence a static taking the bare pointer.
    static bool IsAlive(const MonoBehaviour* behaviour, int instanceID);

    // Calls into the script.
    // True when the method raised nothing (an exception is logged).
    bool CallMethodNoArgs(ScriptingMethod* method);
    // A parameterless method of that name in the class or its bases; false when there is none.
    bool CallMethodByName(const char* name);
    // The method with the one optional argument of a message sent by name, converted to its
    // parameter type; the exception goes to the out parameter.
    ScriptingObjectPtr CallMethodWithArgument(ScriptingMethod* method, ScriptingObjectPtr argument,
                                              ScriptingObjectPtr* exception);
    // The same, logging an exception; a returned enumerator starts a coroutine.
    Coroutine* InvokeMethodOrCoroutine(ScriptingMethod* method, ScriptingObjectPtr argument);
    // Update, LateUpdate or FixedUpdate after the deferred Start.
    void CallUpdateMethod(int slot);
    void CallOnRenderObject();
    // The camera's image filter: OnRenderImage with the two textures' wrappers.
    static void RenderImageFilter(Object* component, Object* source, Object* destination);
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    // Created on first use; null without the GUI subsystem.
    ObjectGUIState* GetGUIState();

    // The engine-message handler of class 114: the method in the message's slot.
    static void HandleNotifyMessage(Object* component, int messageIndex, MessageData& data);
    static bool CanHandleNotifyMessage(Object* component, int messageIndex, MessageData& data);

    // Coroutines.
    Coroutine* StartCoroutineFromReturnValue(ScriptingMethod* method, ScriptingObjectPtr returned);
    // The managed StartCoroutine with an enumerator: the managed Coroutine or null.
    ScriptingObjectPtr StartCoroutineFromEnumerator(ScriptingObjectPtr enumerator);
    Coroutine* StartCoroutineByName(const char* name, ScriptingObjectPtr argument);
    ScriptingObjectPtr StartCoroutineManaged(const char* name, ScriptingObjectPtr argument);
    // Ends every coroutine of that method that waits on a delayed call or a download, then stops
    // the oldest remaining one of that name.
    void StopCoroutineByName(const char* name);
    void StopAllCoroutines();
    CoroutineList& GetCoroutines() { return m_ActiveCoroutines; }

    // The script audio filter of OnAudioFilterRead.
    AudioKit::DSP* GetOrCreateFilterDSP();
    AudioKit::DSP* GetFilterDSP() const;
    void SetFilterBypass(bool bypass);

    // The managed System.Type array of the components the script class requires, or null.
    ScriptingArrayPtr GetRequiredComponents() const;
    // Before unused assets are unloaded: OnDisable of a scriptable object. True when the instance
    // still exists.
    bool WillUnloadScriptableObject();

    ScriptNode& GetGUINode() { return m_GUINode; }
    ScriptNode& GetRenderNode() { return m_RenderNode; }

private:
    void CreateScriptInstance(ScriptingObjectPtr instance);
    // The audio kit's mixer thread reads the script instance and its methods while it mixes the
    // unit of OnAudioFilterRead: the unit goes before either changes, and its release waits for a
    // block being mixed.
    void ReleaseAudioFilter();
    // False when Awake destroyed this component.
    bool CallAwake();
    // CallMethodNoArgs for the life events; false when the method destroyed this component, which
    // nothing may read then. raised, when given, says whether the method raised.
    bool CallSurviving(ScriptingMethod* method, bool* raised = nullptr);
    // Main and Start, once. False when they destroyed this component; the ID is looked up only
    // on the call that runs them, not on every later one.
    bool RunDelayedStart();
    static void CallDelayedStart(Object* component, void* userData);
    void AddToBehaviourManagers();
    void AddImageFilterToCamera();
    void RemoveImageFilterFromCamera();
    Tamso::Component* GetCamera() const;
    bool IsGameObjectActive() const;
    bool IsScriptableObjectType() const;
    // OnDisable, then OnDisableINTERNAL while the instance exists; false when it died.
    bool CallDisableMethods();

    PPtr<MonoScript> m_Script;
    EngineString m_Name;
    MonoScriptCache* m_ScriptCache = nullptr;
    ScriptingMethod* const* m_Methods = nullptr;
    CoroutineList m_ActiveCoroutines;
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedUpdateNode{this};
    BehaviourListNode m_LateUpdateNode{this};
    ScriptNode m_GUINode{this};
    ScriptNode m_RenderNode{this};
    ObjectGUIState* m_GUIState = nullptr;
    bool m_DidAwake = false;
    bool m_DidStart = false;
    bool m_UseGUILayout = true;
    bool m_IsDestroying = false;
    AudioCustomFilter* m_AudioFilter = nullptr;
};

// The required-component types a script class declares, from the managed attribute helper.
ScriptingArrayPtr GetRequiredComponentsOfScriptClass(ScriptingClassPtr klass);

// Every loaded script component lets go of its managed instance (before an assembly reload).
void ReleaseAllScriptInstances();

// Supplies the script classes (text asset, script asset, script component) to the engine's
// class list.
void RegisterScriptClasses();
