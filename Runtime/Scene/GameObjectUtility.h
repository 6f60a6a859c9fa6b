#pragma once

#include <cstdarg>
#include <cstdint>

#include "Runtime/BaseClasses/HideFlags.h"
#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Scene/MessageIdentifier.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

class Behaviour;
class Object;
namespace Tamso
{
class Component;
class GameObject;
}

// Helpers over game objects shared by the player loop, level loading, physics, animation and
// the scripting API. Main thread only.

// A new active game object with the name and the components named by the null-terminated list
// (each added with the components it requires; one that cannot be added is logged and skipped):
//     CreateGameObject("Light", "Light", nullptr);
Tamso::GameObject& CreateGameObject(const char* name, const char* component, ...);
// The same with hide flags; it stays inactive unless activate is set.
Tamso::GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, HideFlags hideFlags,
                                                 const char* component, ...);
Tamso::GameObject& CreateGameObjectV(const char* name, bool activate, HideFlags hideFlags, const char* component,
                                     va_list rest);
// Adds by name first and then each further name up to the null; failures are logged.
void AddComponentsByName(Tamso::GameObject& gameObject, const char* first, ...);
void AddComponentsByNameV(Tamso::GameObject& gameObject, const char* first, va_list rest);

// Sends to every game object active when the call starts, by ascending instance ID; one that a
// receiver destroyed or deactivated meanwhile is skipped.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);

// Searched in the list of active tagged game objects: tag 0 ("Untagged") is never found.
Tamso::GameObject* FindGameObjectWithTag(uint16_t tag);
void FindGameObjectsWithTag(uint16_t tag, dynamic_array<Tamso::GameObject*>& result);
// The first enabled camera of the game objects tagged "MainCamera", or null.
Behaviour* FindMainCamera();

// Reset, reset from context, then awake with mode 0.
void ResetAndAwakeObject(Object& object);

// The first component derived from classID; for 114 the first script component whose managed
// instance's class is the script's class or derives from it.
Tamso::Component* QueryComponentByTypeOrScript(Tamso::GameObject& gameObject, int classID, Object* script);
// Components derived from classID of the game object and its descendants, pre-order; inactive
// game objects contribute only when includeInactive is set.
void GetComponentsInChildren(Tamso::GameObject& gameObject, bool includeInactive, int classID,
                             dynamic_array<Tamso::Component*>& result);
// From the game object up to its root, the first component of exactly classID.
Tamso::Component* FindComponentInParentsExactType(Tamso::GameObject& gameObject, int classID);

// "name (TamsoEngine.Class)", a script component's script class for 114, or "null".
EngineString ObjectToDebugString(Object* object);

// The tag names of the tag manager, which registers them with its tables; while none is
// registered every name is undefined.
class ITagNames
{
public:
    // The tag index of the name, or -1 for an unknown name.
    virtual int StringToTag(const char* name) = 0;

protected:
    ~ITagNames() = default;
};
template<> Seam<ITagNames> Seams::Slot<ITagNames>;
// The tag index of a managed string; an undefined tag raises "Tag: %s is not defined!" in the
// calling script.
int StringToTagOrRaise(ScriptingStringPtr name);

// Logs that opening the console file is not supported here.
void OpenConsoleFile();
