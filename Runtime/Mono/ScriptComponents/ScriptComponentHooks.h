#pragma once

#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Utilities/Seam.h"

class MonoBehaviour;
class Object;
struct ObjectGUIState;
namespace Tamso
{
class Component;
}

// What script components use of the subsystems built above the scripting host: each subsystem
// registers its interface when it starts (as a physics world takes its contact listener), and
// removes it with null when it stops. An interface not registered means the subsystem is absent,
// and the component skips that step. The audio module's part, the script filters of
// OnAudioFilterRead, is its module interface IAudio (Runtime/BaseClasses/ModuleInterfaces.h).

// The render manager's OnRenderObject list; the component unlinks its node itself.
class IScriptRenderObjectList
{
public:
    virtual void AddToRenderObjectList(ListNode<MonoBehaviour>& node) = 0;

protected:
    ~IScriptRenderObjectList() = default;
};
template<> Seam<IScriptRenderObjectList> Seams::Slot<IScriptRenderObjectList>;

// A camera's image filters: the filter is called with (component, source, destination).
class IScriptImageFilters
{
public:
    typedef void (*ImageFilter)(Object* component, Object* source, Object* destination);

    virtual void AddImageFilter(Tamso::Component& camera, Object& component, ImageFilter filter, bool transformsToLDR,
                                bool opaque) = 0;
    virtual void RemoveImageFilter(Tamso::Component& camera, Object& component, ImageFilter filter) = 0;

protected:
    ~IScriptImageFilters() = default;
};
template<> Seam<IScriptImageFilters> Seams::Slot<IScriptImageFilters>;

// The immediate-mode GUI: the GUI manager's OnGUI list (the component unlinks its node itself), a
// component's own control-ID state, which the component owns, and the GUI pass around its OnGUI.
// BeginGUIPass opens the clip stack and makes the component's state current, returning the state
// it replaced; the end calls close the pass (the clip stack checked for balance, or emptied after
// an exception) and give the replaced state back.
class IScriptGUI
{
public:
    virtual void AddToGUIList(ListNode<MonoBehaviour>& node) = 0;
    virtual ObjectGUIState* CreateGUIState() = 0;
    virtual void DestroyGUIState(ObjectGUIState* state) = 0;
    virtual ObjectGUIState* BeginGUIPass(ObjectGUIState* componentState) = 0;
    virtual void EndGUIPass(ObjectGUIState* savedState) = 0;
    virtual void EndGUIPassThroughException(ObjectGUIState* savedState) = 0;
    // The type of the event the pass is handling.
    virtual int GetCurrentEventType() const = 0;

protected:
    ~IScriptGUI() = default;
};
template<> Seam<IScriptGUI> Seams::Slot<IScriptGUI>;

