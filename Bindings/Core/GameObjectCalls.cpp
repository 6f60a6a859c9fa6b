/*
 * Creates, finds and samples animation on game objects for scripts, handing the work to scene and
 * animation functions and adapting their arguments and results. Two retired animation calls only
 * log an error.
 */
#include "Bindings/Core/GameObjectCalls.h"

#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectScripting.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"

using Tamso::GameObject;

void CreateGameObjectForWrapper(ScriptingObjectPtr wrapper, const ScriptingStringArg& name)
{
    // A null name is passed on as null, which keeps it distinct from an empty one.
    GameObject& gameObject = CreateGameObjectFromScript(name.IsNull() ? nullptr : name.c_str());
    BindScriptingWrapper(wrapper, &gameObject);
}

GameObject* FindActiveGameObject(const char* path)
{
    Transform* const transform = FindActiveTransformByPath(path);
    // A search without a match gives a null transform, which must not be asked for its game
    // object.
    return transform != nullptr ? transform->GetGameObject() : nullptr;
}

dynamic_array<GameObject*> FindGameObjectsOfTag(uint16_t tag)
{
    dynamic_array<GameObject*> found(kMemTempAlloc);
    FindGameObjectsWithTag(tag, found);
    return found;
}

void SampleClipOnGameObject(GameObject& gameObject, AnimationClip* clip, float time)
{
    if (clip != nullptr)
        SampleAnimation(gameObject, *clip, time, clip->GetWrapMode());
}

void LogPlayAnimationUnsupported(GameObject& gameObject, AnimationClip*)
{
    // The instance ID ties the error to this game object; the clip is ignored.
    ErrorStringWithID("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();", gameObject.GetInstanceID());
}

void LogStopAnimationUnsupported(GameObject& gameObject)
{
    ErrorStringWithID("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();", gameObject.GetInstanceID());
}
