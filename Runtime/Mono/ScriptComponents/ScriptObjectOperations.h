#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

class Object;
namespace Tamso
{
class GameObject;
}

// The native side of the scripts' Destroy, DestroyImmediate, UnloadAsset, FindObjectsOfType and
// GetComponent by name. Main thread.

// Destroy and DestroyObject: nothing for an unknown ID. With a delay of 0 or less a behaviour is
// disabled at once, and a game object's behaviours and those of its direct children; the object
// goes at the delayed-call pass after the delay.
void DestroyObjectFromScripting(int instanceID, float delay);
void DisableBehavioursOfGameObject(Tamso::GameObject& gameObject);
// DestroyImmediate, with the object model's checks.
void DestroyImmediateFromScripting(Object* object);
// Resources.UnloadAsset: unregistered and deleted without checks or Destroy messages; while a
// camera draws, when it is done.
void UnloadAssetFromScripting(Object* object);

// The objects FindAllObjectsOfType returns.
enum FindObjectsMode
{
    kFindIncludingAssets = 0,  // assets included
    kFindSceneObjects = 1,     // only live scene objects
    kFindAll = 2,              // also hide-flag-4 objects
};

// Every loaded object of the type, by ascending instance ID, as a managed array of the type, in a
// FindObjectsMode. Null, after an error, for a type without class or not derived from
// TamsoEngine.Object.
ScriptingArrayPtr FindAllObjectsOfType(ScriptingObjectPtr systemType, int mode);

// An engine component class by name (scripts then never searched), else a script class by name.
ScriptingObjectPtr GetComponentByNameFromScript(Tamso::GameObject& gameObject, const char* typeName);
