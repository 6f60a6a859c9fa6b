#pragma once

#include "Runtime/Mono/ScriptingHandles.h"
#include "Runtime/Scene/IntrusiveList.h"

class MonoBehaviour;
class Object;
namespace Tamso
{
class Component;
}

// What script components use of the subsystems built above the scripting host: the render and
// GUI managers' lists, camera image filters, the audio module, the immediate-mode GUI state and
// the physics modules' collision records. Each subsystem installs its hooks; a hook left null
// means the subsystem is absent and the script component skips that step.
struct ScriptComponentHooks
{
    // The render manager's OnRenderObject list and the GUI manager's OnGUI list; the component
    // unlinks its node itself.
    void (*addToRenderObjectList)(ListNode<MonoBehaviour>& node);
    void (*addToGUIList)(ListNode<MonoBehaviour>& node);

    // A camera's image filters: the filter is called with (component, source, destination).
    typedef void (*ImageFilter)(Object* component, Object* source, Object* destination);
    void (*addImageFilter)(Tamso::Component& camera, Object& component, ImageFilter filter, bool transformsToLDR, bool opaque);
    void (*removeImageFilter)(Tamso::Component& camera, Object& component, ImageFilter filter);

    // The audio module's script filter for OnAudioFilterRead, and its DSP: the one it has, or
    // one made when it has none (after an audio restart released it).
    void* (*createAudioFilter)(MonoBehaviour& behaviour);
    void (*destroyAudioFilter)(void* filter);
    void* (*getAudioFilterDSP)(void* filter);
    void* (*getOrCreateAudioFilterDSP)(void* filter);
    void (*setDSPBypass)(void* dsp, bool bypass);

    // The immediate-mode GUI state: a component's own control-ID state, and the GUI pass around
    // its OnGUI. The begin hook opens the clip stack and makes the component's state current,
    // returning the state it replaced; the end hooks close the pass (the clip stack checked for
    // balance, or emptied after an exception) and give the replaced state back.
    void* (*createGUIState)();
    void (*destroyGUIState)(void* state);
    void* (*beginGUIState)(void* componentState);
    void (*endGUIState)(void* savedState);
    void (*endGUIStateThroughException)(void* savedState);
    int (*currentEventType)();
};

void SetScriptComponentHooks(const ScriptComponentHooks& hooks);
const ScriptComponentHooks& GetScriptComponentHooks();
