#pragma once

#include <cstdint>
#include <string_view>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Tamso
{
class Component;
class GameObject;
}
class Transform;

// Hand-written bodies of the internal calls of Bindings/Component.bindings,
// Bindings/GameObject.bindings and Bindings/Transform.bindings. Main thread.

// The game object a component is attached to; a detached one raises TamsoEngine.TamsoException.
Tamso::GameObject& GameObjectOfComponent(Tamso::Component& component);

// The child at the index; an index outside the children raises TamsoEngine.TamsoException
// "Transform child out of bounds".
Transform* ChildOfTransform(Transform& transform, int index);
Matrix4x4f WorldToLocalMatrix(const Transform& transform);
Matrix4x4f LocalToWorldMatrix(const Transform& transform);
// Turns the transform to look along the way to the world position with the up vector; without a
// usable up vector, the turn from the forward axis to that way; at the position itself nothing.
void LookAtWorldPosition(Transform& transform, const Vector3f& worldPosition, const Vector3f& worldUp);
// Makes each child a root in turn, keeping its world pose; stops at the first child the engine
// refuses to detach.
void DetachChildrenOfTransform(Transform& transform);

// The tag number of a name; a name that is no tag raises TamsoEngine.TamsoException
// "Tag: %s is not defined!".
uint16_t TagOfName(const char* name);
// The name of a tag number; a number without a name raises TamsoEngine.TamsoException
// "GameObject has undefined tag!".
const char* TagName(uint16_t tag);
// The tag name is checked first, so an undefined one raises even on a detached component.
bool ComponentHasTag(Tamso::Component& component, const char* tag);

// Creates the game object a managed GameObject constructor asks for and binds the wrapper to it.
void CreateGameObjectForWrapper(ScriptingObjectPtr wrapper, const ScriptingStringArg& name);
// The active game object at the name or path, or null.
Tamso::GameObject* FindActiveGameObject(const char* path);
// Every active game object with the tag, in the order of the active list.
dynamic_array<Tamso::GameObject*> FindGameObjectsOfTag(uint16_t tag);
// The old animation calls of game objects only log that they are gone.
void LogPlayAnimationUnsupported(Tamso::GameObject& gameObject, ScriptingObjectPtr clip);
void LogStopAnimationUnsupported(Tamso::GameObject& gameObject);
