#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Utilities/dynamic_array.h"

class AnimationClip;
namespace Tamso
{
class GameObject;
}

// Hand-written bodies of the internal calls of Bindings/Core/GameObject.bindings. Main thread.

// Creates the game object a managed GameObject constructor asks for and binds the wrapper to it.
void CreateGameObjectForWrapper(ScriptingObjectPtr wrapper, const ScriptingStringArg& name);
// The active game object at the name or path, or null.
Tamso::GameObject* FindActiveGameObject(const char* path);
// Every active game object with the tag, in the order of the active list.
dynamic_array<Tamso::GameObject*> FindGameObjectsOfTag(uint16_t tag);
// The legacy clip sampled onto the game object with the clip's wrap mode; nothing for null.
void SampleClipOnGameObject(Tamso::GameObject& gameObject, AnimationClip* clip, float time);
// The old animation calls of game objects only log that they are gone.
void LogPlayAnimationUnsupported(Tamso::GameObject& gameObject, AnimationClip* clip);
void LogStopAnimationUnsupported(Tamso::GameObject& gameObject);
